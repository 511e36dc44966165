// The built programs ended on a real terminal by SIGTERM and SIGHUP at a
// question, and by a failure report: the terminal is handed back as it
// was, with the cursor shown, no alternate screen and no scroll region.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <string>

#include "base/area_directory.h"
#include "base/testing/area_files.h"
#include "importer/import_test_support.h"
#include "tests/every_program.h"
#include "tests/terminal/scratch_directory.h"
#include "tests/terminal/tmux_session.h"

namespace mb::reliability {
namespace {

using terminal_testing::builtProgram;
using terminal_testing::ScratchDirectory;
using terminal_testing::TmuxSession;
using terminal_testing::whyNoTerminalRun;

struct TerminalEnd {
  const char* program;
  const char* waitsFor;  // the text on the pane when the program waits
  int signal;            // sent then; 0: the program ends by itself
  int status;
};

const TerminalEnd kEnds[] = {
    {"importer", "Enter your selection number >", SIGTERM, 128 + SIGTERM},
    {"loriket", "Area Number >", SIGHUP, 128 + SIGHUP},
    {"areasetup", "Area Number >", SIGTERM, 128 + SIGTERM},
    // Area 2 has no directory marker: the lister's report and the final
    // report.
    {"arealist", "Error 5  at pgm-ctr:", 0, 1},
    // Started without its area: the usage error, on standard error.
    {"areaexport", "areaexport: missing AREA", 0, 2},
    {"areasearch", "areasearch: missing TEXT", 0, 2},
};

// ECHO, and an area whose directory field lacks its "@"; a packet whose
// tag no area has.
void writeStore(const ScratchDirectory& dir) {
  AreaRecord echo = importer::testing::areaRecord("ECHO", "MAIL\\ECHO", 9);
  AreaRecord broken = importer::testing::areaRecord("CHAT", "MAIL\\CHAT", 9);
  broken.areaDir = "MAIL\\CHAT";
  dir.write(kAreaDirectoryName, testing::directoryBytes({echo, broken}));
  dir.write("MSGINPUT.DAT", importer::testing::Packet().message({.tag = "NONE"}).bytes());
}

// The program that the pane's shell runs.
pid_t programOf(TmuxSession& session) {
  std::string shell = session.paneFormat("#{pane_pid}");
  std::ifstream children("/proc/" + shell + "/task/" + shell + "/children");
  pid_t program = 0;
  children >> program;
  return program;
}

TEST(TerminalEndTest, SignalsAndReportsHandTheTerminalBack) {
  if (std::string why = whyNoTerminalRun(); !why.empty()) GTEST_SKIP() << why;
  for (const char* name : testing::kPrograms) {
    SCOPED_TRACE(name);
    const TerminalEnd* row = testing::rowOf<TerminalEnd>(kEnds, name, "kEnds");
    if (row == nullptr) continue;
    const TerminalEnd& end = *row;
    ScratchDirectory dir("mb-end");
    writeStore(dir);
    TmuxSession session(builtProgram(end.program), dir.path());
    ASSERT_TRUE(session.waitForText(end.waitsFor));
    if (end.signal != 0) {
      pid_t program = programOf(session);
      ASSERT_GT(program, 0);
      ASSERT_EQ(kill(program, end.signal), 0);
    }
    EXPECT_EQ(session.waitForExit(), end.status);
    EXPECT_EQ(session.modesAfter(), session.modesBefore());
    EXPECT_EQ(session.paneFormat("#{cursor_flag} #{alternate_on} #{scroll_region_upper}-"
                                 "#{scroll_region_lower}"),
              "1 0 0-24");
  }
}

}  // namespace
}  // namespace mb::reliability
