// The built programs as a person meets them: on an 80x25 terminal, two
// at once, and with pipes instead of a terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <thread>

#include "base/testing/exit_status.h"
#include "tests/terminal/child_process.h"
#include "tests/terminal/scratch_directory.h"
#include "tests/terminal/tmux_session.h"

namespace mb::terminal_testing {
namespace {

// The rows of a pane, given its non-empty ones.
std::string paneOf(const std::map<int, std::string>& rows, int height = 25) {
  std::string pane;
  for (int row = 1; row <= height; ++row) {
    auto it = rows.find(row);
    pane += (it == rows.end() ? "" : it->second) + "\n";
  }
  return pane;
}

class TerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (builtProgram("areasetup").empty()) GTEST_SKIP() << "MB_BIN_DIR names no built programs";
  }

  // The names in the working directory.
  std::set<std::string> files() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  ScratchDirectory dir_{"mb-terminal"};
};

class TmuxTest : public TerminalTest {
 protected:
  void SetUp() override {
    if (std::string why = whyNoTerminalRun(); !why.empty()) GTEST_SKIP() << why;
  }
};

const std::map<int, std::string> kNewDirectoryScreen = {
    {4, "MESSAGE.DAT NOT FOUND"},
    {5, "CREATING A NEW ONE"},
    {7, "ENTER DATA FOR AREA #1"},
    {10, "KESTRA Area Identification >"},
};

TEST_F(TmuxTest, CtrlCEndsAProgramAndRestoresTheTerminal) {
  TmuxSession session(builtProgram("areasetup"), dir_.path());
  ASSERT_TRUE(session.waitForText("KESTRA Area Identification >"));
  EXPECT_EQ(session.capture(), paneOf(kNewDirectoryScreen));
  EXPECT_EQ(session.paneFormat("#{cursor_x},#{cursor_y}"), "28,9") << "waits after the prompt";

  session.sendKeys({"C-c"});
  EXPECT_EQ(session.waitForExit(), 130);
  auto ended = kNewDirectoryScreen;
  ended[11] = "[exit 130]";  // where the shell goes on: below the last screen
  EXPECT_EQ(session.capture(), paneOf(ended));
  EXPECT_EQ(session.modesAfter(), session.modesBefore());
  EXPECT_EQ(session.paneFormat("#{cursor_flag} #{alternate_on} #{scroll_region_upper}-"
                               "#{scroll_region_lower}"),
            "1 0 0-24")
      << "cursor shown, no alternate screen, no scroll region";
  EXPECT_EQ(files(), std::set<std::string>{}) << "the interrupted first area leaves no file";
}

// Keys typed while the notice stands would answer a question out of
// sight: they are thrown away.
TEST_F(TmuxTest, AWindowTooSmallShowsHowLargeItMustBeAndTakesNoKeys) {
  TmuxSession session(builtProgram("areasetup"), dir_.path());
  ASSERT_TRUE(session.waitForText("KESTRA Area Identification >"));
  session.resize(60, 20);
  EXPECT_TRUE(session.waitForPane(paneOf({{1, "The window must be at least"},
                                          {2, "80 columns by 25 rows;"},
                                          {3, "it is now 60 columns"},
                                          {4, "by 20 rows."}},
                                         20)));
  session.type("ECHO1");
  session.sendKeys({"Enter"});
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  session.resize(80, 25);
  EXPECT_TRUE(session.waitForPane(paneOf(kNewDirectoryScreen)));
  EXPECT_EQ(session.paneFormat("#{cursor_x},#{cursor_y}"), "28,9");
  session.type("ECHO1");
  session.sendKeys({"Enter"});
  EXPECT_TRUE(session.waitForText("Directory for this Message Area >"));
}

// The terminal may have cleared or reflowed the display: a change of the
// window's size and Ctrl-L draw the whole screen again.
TEST_F(TmuxTest, AChangeOfSizeAndCtrlLDrawTheWholeScreenAgain) {
  TmuxSession session(builtProgram("areasetup"), dir_.path());
  ASSERT_TRUE(session.waitForText("KESTRA Area Identification >"));
  const std::string spoiled = "\x1b[2J\x1b[5;1Hspoiled";
  session.writeToDisplay(spoiled);
  ASSERT_TRUE(session.waitForText("spoiled"));
  session.sendKeys({"C-l"});
  EXPECT_TRUE(session.waitForPane(paneOf(kNewDirectoryScreen)));
  session.writeToDisplay(spoiled);
  ASSERT_TRUE(session.waitForText("spoiled"));
  session.resize(90, 30);
  EXPECT_TRUE(session.waitForPane(paneOf(kNewDirectoryScreen, 30)));
  session.type("E");
  EXPECT_TRUE(session.waitForText("KESTRA Area Identification >E\n"))
      << "neither Ctrl-L nor the change was a key";
}

TEST_F(TmuxTest, ASecondProgramIsRefusedWhileOneRuns) {
  std::string existing(128, 'x');
  dir_.write("MESSAGE.DAT", existing);
  int held = open((dir_.path() / "MESSAGE.DAT").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);

  TmuxSession session(builtProgram("arealist"), dir_.path());
  EXPECT_EQ(session.waitForExit(), 1);
  EXPECT_EQ(session.capture(),
            paneOf({{1, "arealist: MESSAGE.DAT is in use by msgbase_tests"}, {2, "[exit 1]"}}));
  EXPECT_EQ(session.modesAfter(), session.modesBefore());
  close(held);
  EXPECT_EQ(files(), std::set<std::string>{"MESSAGE.DAT"});
  EXPECT_EQ(dir_.read("MESSAGE.DAT"), existing);
}

// Without a terminal the keys come from standard input and the last
// screen is written as plain text at the end.
TEST_F(TerminalTest, RunsOnPipesAndWritesTheLastScreen) {
  ChildResult result = runChild({builtProgram("areasetup")}, dir_.path(),
                                "ECHO1\nMAIL\\ECHO1\nFirst area\n100\n0\n");
  EXPECT_EQ(result.status, 0) << result.errors;
  EXPECT_EQ(result.output, "\n" + std::string(30, ' ') +
                               "Available Message Areas\n\n\n"
                               " 1    First area\n"
                               "\n"
                               "Area Number >0\n");
  EXPECT_EQ(result.errors, "");
  EXPECT_EQ(dir_.read("MESSAGE.DAT").size(), 128u);
}

TEST_F(TerminalTest, EndsAtTheEndOfInput) {
  ChildResult result = runChild({builtProgram("areasetup")}, dir_.path(), "ECHO1\n");
  EXPECT_EQ(result.status, mb::testing::kExitHangup);
  EXPECT_EQ(result.output,
            "\n\n\nMESSAGE.DAT NOT FOUND\nCREATING A NEW ONE\n\nENTER DATA FOR AREA #1\n\n\n"
            "KESTRA Area Identification >ECHO1\n\n"
            "Directory for this Message Area >\n");
}

// A start that fails leaves the directory as it was: the file made for the
// lock goes again, an empty one that was there stays.
TEST_F(TerminalTest, WithoutMessageDatTheDirectoryStaysAsItWas) {
  for (const char* program : {"importer", "loriket", "arealist"}) {
    for (bool emptyBefore : {false, true}) {
      if (emptyBefore) dir_.write("MESSAGE.DAT", "");
      ChildResult result = runChild({builtProgram(program)}, dir_.path());
      EXPECT_EQ(result.status, 1) << program;
      EXPECT_NE(result.output.find("Unable to find MESSAGE.DAT"), std::string::npos) << program;
      EXPECT_EQ(files(),
                emptyBefore ? std::set<std::string>{"MESSAGE.DAT"} : std::set<std::string>{})
          << program << (emptyBefore ? " with an empty MESSAGE.DAT" : "");
      std::filesystem::remove(dir_.path() / "MESSAGE.DAT");
    }
  }
}

}  // namespace
}  // namespace mb::terminal_testing
