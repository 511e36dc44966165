// loriket on an 80x25 terminal: an area chosen, its message read and
// saved, and the end through the credits.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <string>

#include "base/area_directory.h"
#include "base/testing/area_files.h"
#include "tests/terminal/child_process.h"
#include "tests/terminal/scratch_directory.h"
#include "tests/terminal/tmux_session.h"

namespace mb::terminal_testing {
namespace {

// One area holding one message.
AreaRecord writeOneMessage(const ScratchDirectory& dir) {
  AreaRecord area;
  area.areaId = "ECHO1";
  area.setDirectory("MAIL\\ECHO1");
  area.description = "General chat";
  area.maxMessages = 100;
  area.setNewAreaValues("07-14-1988 21:05:33");
  area.lastMessage = 1;
  dir.write("MESSAGE.DAT", testing::directoryBytes({area}));
  std::filesystem::create_directories(dir.path() / "MAIL" / "ECHO1");
  dir.write("MAIL/ECHO1/1.MSG",
            "\"Alice Cooper        \",\"Bob Dylan           \",\"07-13-88 10:02\",\"Hello\"\r\n"
            "First line\r\nSecond line\r\n");
  return area;
}

// loriket, started in the session, at its area menu taken into area 1 and
// up to the command prompt.
::testing::AssertionResult intoAreaOne(TmuxSession& session) {
  if (::testing::AssertionResult menu = session.waitForText("Area Number >"); !menu) return menu;
  session.sendKeys({"1", "Enter"});
  return session.waitForText("N)ext  >");
}

TEST(ReaderTerminal, ReadsAMessageSavesItAndExits) {
  if (std::string why = whyNoTerminalRun(); !why.empty()) GTEST_SKIP() << why;
  ScratchDirectory dir("mb-loriket");
  AreaRecord area = writeOneMessage(dir);
  {
    TmuxSession session(builtProgram("loriket"), dir.path());
    ASSERT_TRUE(intoAreaOne(session));
    session.type("N");
    session.sendKeys({"Enter"});
    ASSERT_TRUE(session.waitForText("Message # 1"));
    EXPECT_EQ(session.capture(),
              "From: Alice Cooper" + std::string(41, ' ') + "07-13-88 10:02\n" +
                  "To: Bob Dylan                                              Message # 1\n"
                  "Subject: Hello\n"
                  "\n"
                  "First line\n"
                  "Second line\n"
                  "\n"
                  "[ 1 ] Last Message is 1\n"
                  "\n"
                  "Command:  H)elp  eXit  S)ave  P)rint  A)rea  #  N)ext  >\n" +
                  std::string(15, '\n'));
    session.type("S");
    session.sendKeys({"Enter"});
    ASSERT_TRUE(session.waitForText("Enter Save File Name >"));
    session.type("COPY.TXT");
    session.sendKeys({"Enter"});
    ASSERT_TRUE(session.waitForText("COPY.TXT\n\nCommand:"));
    session.type("X");
    session.sendKeys({"Enter"});
    EXPECT_EQ(session.waitForExit(), 0);
    EXPECT_EQ(session.capture(),
              "\n\n              You've been using...\n\n" + std::string(34, ' ') +
                  "Homegrown software from TAVO\n[exit 0]\n" + std::string(19, '\n'));
    EXPECT_EQ(session.modesAfter(), session.modesBefore());
  }
  EXPECT_EQ(dir.read("COPY.TXT"),
            "\r\n"
            "  * Copied from Area 1 , General chat                                    \r\n"
            "  * Originally From Alice Cooper        to Bob Dylan           on 07-13-88 10:02\r\n"
            "  * Subject: Hello\r\n"
            "\r\n"
            "First line\r\n"
            "Second line\r\n");
  area.lastRead = 1;
  area.neverRead = 0;
  EXPECT_EQ(dir.read("MESSAGE.DAT"), testing::directoryBytes({area}));
}

// Keys typed with the last command and during the credits are no keys of
// the reader's: they reach the shell.
TEST(ReaderTerminal, KeysTypedAheadOfTheEndReachTheShell) {
  if (std::string why = whyNoTerminalRun(); !why.empty()) GTEST_SKIP() << why;
  ScratchDirectory dir("mb-loriket");
  writeOneMessage(dir);
  TmuxSession session(builtProgram("loriket"), dir.path());
  ASSERT_TRUE(intoAreaOne(session));
  session.sendKeys({"X", "Enter", "l", "s"});
  ASSERT_TRUE(session.waitForText("You've been using..."));
  session.type(" -l");
  session.sendKeys({"Enter"});
  EXPECT_EQ(session.waitForExit(), 0);
  EXPECT_EQ(session.typedAhead(), "ls -l\r");
}

// Keys typed while the program starts, before it asks the terminal where
// the cursor is, answer its first question.
TEST(ReaderTerminal, KeysTypedBeforeTheStartAnswerTheFirstQuestion) {
  if (std::string why = whyNoTerminalRun(); !why.empty()) GTEST_SKIP() << why;
  ScratchDirectory dir("mb-loriket");
  writeOneMessage(dir);
  // The reader starts half a second late, so that the keys are typed
  // ahead of it whatever the machine's speed.
  const std::filesystem::path late = dir.path() / "late-loriket";
  dir.write("late-loriket", "#!/bin/sh\nsleep 0.5\nexec '" + builtProgram("loriket") + "'\n");
  std::filesystem::permissions(late, std::filesystem::perms::owner_all);
  TmuxSession session(late.string(), dir.path());
  session.sendKeys({"1", "Enter"});
  EXPECT_TRUE(session.waitForText("[ 0 ] Last Message is 1"));
}

// The spooler's reason is told on the screen, and whole once the
// terminal is the shell's again.
TEST(ReaderTerminal, AFailedPrintTellsWhatTheCommandSaid) {
  if (builtProgram("loriket").empty()) GTEST_SKIP() << "MB_BIN_DIR names no built programs";
  ScratchDirectory dir("mb-loriket");
  writeOneMessage(dir);
  const std::string spooler =
      "|cat >/dev/null; echo 'lp: The printer or class does not exist.' >&2;"
      " echo 'lp: second line' >&2; exit 1";
  ChildResult result = runChild({"/usr/bin/env", "LPT1=" + spooler, builtProgram("loriket")},
                                dir.path(), "1\nN\nP\n");
  EXPECT_EQ(result.status, 128 + SIGHUP);  // the answers ran out at the prompt
  EXPECT_NE(result.output.find("Not printed: lp: The printer or class does not exist."),
            std::string::npos)
      << result.output;
  EXPECT_EQ(result.errors,
            "loriket: lp: The printer or class does not exist.\nloriket: lp: second line\n");
}

// Without a spooler the print is not made and the reading goes on: the
// prompt comes back, and the position is kept for the next run.
TEST(ReaderTerminal, APrintWithoutASpoolerLeavesTheReadingAsItWas) {
  if (std::string why = whyNoTerminalRun(); !why.empty()) GTEST_SKIP() << why;
  ScratchDirectory dir("mb-loriket");
  writeOneMessage(dir);
  std::filesystem::create_directories(dir.path() / "no-spooler");
  const std::map<std::string, std::string> noSpooler = {
      {"PATH", (dir.path() / "no-spooler").string()}};
  {
    TmuxSession session(builtProgram("loriket"), dir.path(), noSpooler);
    ASSERT_TRUE(intoAreaOne(session));
    session.sendKeys({"N", "Enter"});
    ASSERT_TRUE(session.waitForText("Message # 1"));
    session.sendKeys({"P", "Enter"});
    ASSERT_TRUE(
        session.waitForText("Not printed: no print spooler: lp is not installed\n\n"
                            "Command:  H)elp  eXit  S)ave  P)rint  A)rea  #  N)ext  >\n"));
    session.sendKeys({"X", "Enter"});
    EXPECT_EQ(session.waitForExit(), 0);
    EXPECT_NE(session.capture().find("loriket: no print spooler: lp is not installed\n[exit 0]"),
              std::string::npos)
        << session.capture();
  }
  TmuxSession next(builtProgram("loriket"), dir.path(), noSpooler);
  ASSERT_TRUE(intoAreaOne(next));
  EXPECT_TRUE(next.waitForText("[ 1 ] Last Message is 1"));
}

std::string times(const std::string& text, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += text;
  return out;
}

// A UTF-8 message on a terminal whose locale is UTF-8: the text column for
// column, a wide character that would start in column 80 on the next row,
// and a file name typed in UTF-8.
TEST(ReaderTerminal, AUtf8MessageShowsItsTextColumnForColumn) {
  if (std::string why = whyNoTerminalRun(); !why.empty()) GTEST_SKIP() << why;
  ScratchDirectory dir("mb-loriket");
  writeOneMessage(dir);
  const std::string wide = "\xE6\x9D\xB1";  // 東
  dir.write("MAIL/ECHO1/1.MSG", "\"Jos\xC3\xA9 M\xC3\xBCller         \",\"" + times(wide, 10) +
                                    "\",\"07-13-88 10:02\",\"Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
                                    "e \xE2\x80\x94 ok\"\r\n"
                                    "Cafe\xCC\x81\t|\r\na" +
                                    times(wide, 40) + "\r\n");
  TmuxSession session(builtProgram("loriket"), dir.path(), {{"LC_ALL", "C.UTF-8"}});
  ASSERT_TRUE(intoAreaOne(session));
  session.type("N");
  session.sendKeys({"Enter"});
  ASSERT_TRUE(session.waitForText("Message # 1"));
  EXPECT_EQ(session.capture(), "From: Jos\xC3\xA9 M\xC3\xBCller" + std::string(42, ' ') +
                                   "07-13-88 10:02\n" + "To: " + times(wide, 10) +
                                   std::string(35, ' ') + "Message # 1\n" +
                                   "Subject: Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
                                   "e \xE2\x80\x94 ok\n"
                                   "\n"
                                   "Cafe\xCC\x81    |\n"
                                   "\n"
                                   "a" +
                                   times(wide, 39) + "\n" + wide + "\n" +
                                   "\n"
                                   "[ 1 ] Last Message is 1\n"
                                   "\n"
                                   "Command:  H)elp  eXit  S)ave  P)rint  A)rea  #  N)ext  >\n" +
                                   std::string(13, '\n'));
  session.type("S");
  session.sendKeys({"Enter"});
  ASSERT_TRUE(session.waitForText("Enter Save File Name >"));
  session.type("cr\xC3\xA8mx");
  session.sendKeys({"BSpace"});
  session.type("e.txt");
  session.sendKeys({"Enter"});
  ASSERT_TRUE(session.waitForText("cr\xC3\xA8me.txt\n\nCommand:"));
  session.type("X");
  session.sendKeys({"Enter"});
  EXPECT_EQ(session.waitForExit(), 0);
  EXPECT_NE(dir.read("cr\xC3\xA8me.txt").find("a" + times(wide, 40) + "\r\n"), std::string::npos);
}

}  // namespace
}  // namespace mb::terminal_testing
