// areasetup on an 80x25 terminal: a new directory, its first area, the
// list, and the end.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tests/terminal/scratch_directory.h"
#include "tests/terminal/tmux_session.h"

namespace mb::terminal_testing {
namespace {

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
