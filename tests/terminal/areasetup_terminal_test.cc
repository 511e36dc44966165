// areasetup on an 80x25 terminal: a new directory, its first area, the
// list, and the end.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "base/testing/exit_status.h"
#include "tests/terminal/child_process.h"
#include "tests/terminal/scratch_directory.h"
#include "tests/terminal/tmux_session.h"

namespace mb::terminal_testing {
namespace {

// The questions of a new directory, and the answers that define its
// first area; the last question comes once that area is written.
const std::string kQuestions[] = {"KESTRA Area Identification >",
                                  "Directory for this Message Area >", "Message Area Description >",
                                  "Maximum Number of Messages >", "Area Number >"};
const std::string kFirstArea[] = {"ECHO1", "MAIL\\ECHO1", "First echo", "100"};
constexpr size_t kAnswers = std::size(kFirstArea);

// A run that ends before the first area is written leaves no MESSAGE.DAT,
// so that the next run, and every other program, finds none; once the
// area is written it stays.
void expectAreaDirectoryAfter(const ScratchDirectory& dir, size_t answered) {
  const std::filesystem::path file = dir.path() / "MESSAGE.DAT";
  if (answered < kAnswers) {
    EXPECT_FALSE(std::filesystem::exists(file)) << "ended at " << kQuestions[answered];
  } else {
    EXPECT_EQ(dir.read("MESSAGE.DAT").size(), 128u) << "ended at " << kQuestions[answered];
  }
}

TEST(AreaSetupTerminal, CtrlCAtEveryQuestionOfANewDirectory) {
  if (std::string why = whyNoTerminalRun(); !why.empty()) GTEST_SKIP() << why;
  for (size_t answered = 0; answered <= kAnswers; ++answered) {
    ScratchDirectory dir("mb-areasetup");
    {
      TmuxSession session(builtProgram("areasetup"), dir.path());
      for (size_t i = 0; i < answered; ++i) {
        ASSERT_TRUE(session.waitForText(kQuestions[i]));
        session.type(kFirstArea[i]);
        session.sendKeys({"Enter"});
      }
      ASSERT_TRUE(session.waitForText(kQuestions[answered]));
      session.sendKeys({"C-c"});
      EXPECT_EQ(session.waitForExit(), 130) << kQuestions[answered];
    }
    expectAreaDirectoryAfter(dir, answered);
  }
}

TEST(AreaSetupTerminal, TheEndOfInputAtEveryQuestionOfANewDirectory) {
  if (builtProgram("areasetup").empty()) GTEST_SKIP() << "MB_BIN_DIR names no built programs";
  for (size_t answered = 0; answered <= kAnswers; ++answered) {
    ScratchDirectory dir("mb-areasetup");
    std::string input;
    for (size_t i = 0; i < answered; ++i) input += kFirstArea[i] + "\n";
    ChildResult result = runChild({builtProgram("areasetup")}, dir.path(), input);
    EXPECT_EQ(result.status, mb::testing::kExitHangup) << kQuestions[answered];
    EXPECT_EQ(result.errors, "") << kQuestions[answered];
    expectAreaDirectoryAfter(dir, answered);
  }
}

// The directory starts out empty, so the program opens with the questions for a first area and
// shows the area list only after the fourth answer.
TEST(AreaSetupTerminal, DefinesTheFirstAreaOfANewDirectory) {
  if (std::string why = whyNoTerminalRun(); !why.empty()) GTEST_SKIP() << why;
  ScratchDirectory dir("mb-areasetup");
  {
    TmuxSession session(builtProgram("areasetup"), dir.path());
    ASSERT_TRUE(session.waitForText("KESTRA Area Identification >"));
    // Only the first question is waited for; the later answers are typed ahead and stay in the
    // terminal's input until the program reads them.
    session.type("ECHO1");
    session.sendKeys({"Enter"});
    session.type("MAIL\\ECHO1");
    session.sendKeys({"Enter"});
    session.type("First echo");
    session.sendKeys({"Enter"});
    session.type("100");
    session.sendKeys({"Enter"});
    ASSERT_TRUE(session.waitForText("Area Number >"));
    session.type("0");
    session.sendKeys({"Enter"});
    EXPECT_EQ(session.waitForExit(), 0);
    // Eight rows of list, prompt and exit line plus 17 empty ones make up the 25 rows; the
    // questions are no longer on the screen.
    EXPECT_EQ(session.capture(), "\n" + std::string(30, ' ') + "Available Message Areas\n\n\n" +
                                     " 1    First echo\n\nArea Number >0\n[exit 0]\n" +
                                     std::string(17, '\n'));
    EXPECT_EQ(session.modesAfter(), session.modesBefore());
  }
  const std::string record = dir.read("MESSAGE.DAT");
  ASSERT_EQ(record.size(), 128u);
  // The fields are 12, 32 and 48 bytes of blank-padded text, then four 16-bit numbers, low byte
  // first, which makes 100; the 28-byte stamp completes the 128. The typed directory is stored
  // with \@ added. The numbers need an explicit length because a zero byte would end the literal.
  EXPECT_EQ(record.substr(0, 100),
            "ECHO1       "                        // areaId
            "MAIL\\ECHO1\\@                    "  // areaDir
            "First echo" +
                std::string(38, ' ') +        // description
                std::string("\x64\x00", 2) +  // maxMessages 100
                std::string("\x00\x00", 2) +  // lastRead 0
                std::string("\x00\x00", 2) +  // lastMessage 0
                std::string("\x01\x00", 2));  // neverRead 1
  // The creation stamp is the local time of the run: MM-DD-YYYY HH:MM:SS.
  EXPECT_TRUE(
      std::regex_match(record.substr(100), std::regex(R"(\d\d-\d\d-\d{4} \d\d:\d\d:\d\d {9})")))
      << record.substr(100);
}

}  // namespace
}  // namespace mb::terminal_testing
