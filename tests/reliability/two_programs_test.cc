// Two programs at once: while one that changes the base runs, each
// program of the list started beside it is refused in one line that names
// it and changes nothing; once the first has ended, the next one runs.
// While the reader runs, the programs that only read run beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/area_directory.h"
#include "base/testing/area_files.h"
#include "base/testing/temp_directory.h"
#include "importer/import_test_support.h"
#include "tests/program_starts.h"
#include "tests/programs.h"
#include "tests/reliability/store_check.h"
#include "tests/terminal/child_process.h"
#include "tests/terminal/scratch_directory.h"
#include "tests/terminal/tmux_session.h"

namespace mb::reliability {
namespace {

using terminal_testing::builtProgram;
using terminal_testing::runChild;
using terminal_testing::ScratchDirectory;
using terminal_testing::TmuxSession;
using terminal_testing::whyNoTerminalRun;
using testing::commandOf;
using testing::kPrograms;

struct FirstProgram {
  const char* name;
  bool withStore;      // an area and a packet, or an empty directory
  const char* prompt;  // where the first program waits
  const char* answer;  // ends it
  int status;
};

const FirstProgram kFirstPrograms[] = {
    {"areasetup on a message base", true, "Area Number >", "0", 0},
    // The lock holds the MESSAGE.DAT that the start of the first one made.
    {"areasetup starting a new MESSAGE.DAT", false, "KESTRA Area Identification >", nullptr, 130},
};

void writeStore(const ScratchDirectory& dir) {
  std::filesystem::create_directories(dir.path() / "MAIL" / "ECHO");
  dir.write(kAreaDirectoryName,
            testing::directoryBytes({importer::testing::areaRecord("ECHO", "MAIL\\ECHO", 9)}));
  dir.write("MSGINPUT.DAT", importer::testing::Packet().message({.tag = "ECHO"}).bytes());
}

TEST(TwoProgramsTest, WhileOneRunsTheOthersAreRefusedAndChangeNothing) {
  if (std::string why = whyNoTerminalRun(); !why.empty()) GTEST_SKIP() << why;
  for (const FirstProgram& first : kFirstPrograms) {
    SCOPED_TRACE(first.name);
    ScratchDirectory dir("mb-two");
    if (first.withStore) writeStore(dir);
    TmuxSession running(builtProgram("areasetup"), dir.path());
    ASSERT_TRUE(running.waitForText(first.prompt));
    Snapshot held = testing::snapshotOf(dir.path());
    for (const char* program : kPrograms) {
      SCOPED_TRACE(program);
      auto second = runChild(commandOf(program), dir.path(), "1\n0\n");
      EXPECT_EQ(second.status, testing::startOf(program).refusedStatus);
      EXPECT_EQ(second.errors, std::string(program) + ": MESSAGE.DAT is in use by areasetup\n");
      EXPECT_EQ(second.output, "");
      EXPECT_EQ(testing::snapshotOf(dir.path()), held);
    }
    if (first.answer) {
      running.type(first.answer);
      running.sendKeys({"Enter"});
    } else {
      running.sendKeys({"C-c"});
    }
    EXPECT_EQ(running.waitForExit(), first.status);
    auto next = runChild({builtProgram("arealist")}, dir.path(), "\n");
    // The lock went with the first program: arealist runs, and without
    // a message base says what to do next.
    EXPECT_EQ(next.errors, first.withStore ? std::string()
                                           : "arealist: no message base in " + dir.path().string() +
                                                 "; define its areas with areasetup\n");
    EXPECT_EQ(next.status, first.withStore ? 0 : 1) << next.output;
  }
}

// Whether a program only reads the base, and so runs beside the reader.
bool onlyReads(std::string_view program) {
  return program == "arealist" || program == "areaexport" || program == "areasearch";
}

TEST(TwoProgramsTest, TheProgramsThatOnlyReadRunBesideTheReader) {
  if (std::string why = whyNoTerminalRun(); !why.empty()) GTEST_SKIP() << why;
  ScratchDirectory dir("mb-two");
  writeStore(dir);
  TmuxSession running(builtProgram("loriket"), dir.path());
  ASSERT_TRUE(running.waitForText("Area Number >"));
  Snapshot held = testing::snapshotOf(dir.path());
  for (const char* program : kPrograms) {
    SCOPED_TRACE(program);
    auto second = runChild(commandOf(program), dir.path(), "\n\n\n");
    if (onlyReads(program)) {
      EXPECT_EQ(second.errors.find("in use"), std::string::npos) << second.errors;
    } else {
      EXPECT_EQ(second.status, testing::startOf(program).refusedStatus);
      EXPECT_EQ(second.errors, std::string(program) + ": MESSAGE.DAT is in use by loriket\n");
      EXPECT_EQ(second.output, "");
    }
    EXPECT_EQ(testing::snapshotOf(dir.path()), held);
  }
  running.type("0");
  running.sendKeys({"Enter"});
  EXPECT_EQ(running.waitForExit(), 0);
}

}  // namespace
}  // namespace mb::reliability
