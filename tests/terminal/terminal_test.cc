// The built programs as a person meets them: on an 80x25 terminal, two
// at once, and with pipes instead of a terminal.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "tests/terminal/child_process.h"
#include "tests/terminal/tmux_session.h"

namespace mb::terminal_testing {
namespace {

// The 25 rows of a pane, given its non-empty ones.
std::string paneOf(const std::map<int, std::string>& rows) {
  std::string pane;
  for (int row = 1; row <= 25; ++row) {
    auto it = rows.find(row);
    pane += (it == rows.end() ? "" : it->second) + "\n";
  }
  return pane;
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class TerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* bin = std::getenv("MB_BIN_DIR");
    if (bin == nullptr) GTEST_SKIP() << "MB_BIN_DIR names no directory of built programs";
    bin_ = bin;
    char directoryTemplate[] = "/tmp/mb-terminal-XXXXXX";
    directory_ = mkdtemp(directoryTemplate);
  }
  void TearDown() override {
    std::error_code ignored;
    if (!directory_.empty()) std::filesystem::remove_all(directory_, ignored);
  }

  std::string program(const std::string& name) const { return (bin_ / name).string(); }
  // The names in the working directory.
  std::set<std::string> files() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory_)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  std::filesystem::path bin_;
  std::filesystem::path directory_;
};

class TmuxTest : public TerminalTest {
 protected:
  void SetUp() override {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    TerminalTest::SetUp();
  }
};

const std::map<int, std::string> kNewDirectoryScreen = {
    {4, "MESSAGE.DAT NOT FOUND"},
    {5, "CREATING A NEW ONE"},
    {7, "ENTER DATA FOR AREA #1"},
    {10, "KESTRA Area Identification >"},
};

TEST_F(TmuxTest, CtrlCEndsAProgramAndRestoresTheTerminal) {
  TmuxSession session(program("areasetup"), directory_);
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
  EXPECT_EQ(readFile(directory_ / "MESSAGE.DAT"), "") << "the interrupted area is not written";
}

TEST_F(TmuxTest, ASecondProgramIsRefusedWhileOneRuns) {
  std::string existing(128, 'x');
  std::ofstream(directory_ / "MESSAGE.DAT", std::ios::binary) << existing;
  int held = open((directory_ / "MESSAGE.DAT").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);

  TmuxSession session(program("arealist"), directory_);
  EXPECT_EQ(session.waitForExit(), 1);
  EXPECT_EQ(session.capture(),
            paneOf({{1, "MESSAGE.DAT is in use by another program"}, {2, "[exit 1]"}}));
  EXPECT_EQ(session.modesAfter(), session.modesBefore());
  close(held);
  EXPECT_EQ(files(), std::set<std::string>{"MESSAGE.DAT"});
  EXPECT_EQ(readFile(directory_ / "MESSAGE.DAT"), existing);
}

// Without a terminal the keys come from standard input and the last
// screen is written as plain text at the end.
TEST_F(TerminalTest, RunsOnPipesAndWritesTheLastScreen) {
  ChildResult result = runChild({program("areasetup")}, directory_.string(),
                                "ECHO1\nMAIL\\ECHO1\nFirst area\n100\n0\n");
  EXPECT_EQ(result.status, 0) << result.errors;
  EXPECT_EQ(result.output, "\n" + std::string(30, ' ') +
                               "Available Message Areas\n\n\n"
                               " 1    First area\n"
                               "\n"
                               "Area Number >0\n");
  EXPECT_EQ(result.errors, "");
  EXPECT_EQ(readFile(directory_ / "MESSAGE.DAT").size(), 128u);
}

TEST_F(TerminalTest, EndsAtTheEndOfInput) {
  ChildResult result = runChild({program("areasetup")}, directory_.string(), "ECHO1\n");
  EXPECT_EQ(result.status, 128 + SIGHUP);
  EXPECT_EQ(result.output,
            "\n\n\nMESSAGE.DAT NOT FOUND\nCREATING A NEW ONE\n\nENTER DATA FOR AREA #1\n\n\n"
            "KESTRA Area Identification >ECHO1\n\n"
            "Directory for this Message Area >\n");
}

}  // namespace
}  // namespace mb::terminal_testing
