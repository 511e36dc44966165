// The road of a message as a user walks it on an 80x25 terminal: an area
// defined, a packet of two messages filed, both read, one saved, and the
// end through the credits.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/terminal/scratch_directory.h"
#include "tests/terminal/tmux_session.h"

namespace mb::terminal_testing {
namespace {

// A message start line with the tag after "Area: " and the date in
// columns 42 to 61, then the sender, addressee and subject lines.
std::string packetMessage(const std::string& number, const std::string& from, const std::string& to,
                          const std::string& subject, const std::string& body) {
  // With a one-digit number this text is 31 characters long; resize adds 10 blanks, so the
  // 20-character date starts in column 42.
  std::string start = "Msg #: " + number + "     Area: ECHO1       ";
  start.resize(41, ' ');
  return start + "07-14-88  20:00:00  \r\n" + "From:  " + from + "\r\n" + "To:    " + to + "\r\n" +
         "Subj:  " + subject + "\r\n" + body + "\r\n * Origin: Test node (1:1/1)\r\n";
}

// A whole pane from its first rows; the rest are empty.
std::string pane(const std::vector<std::string>& rows) {
  std::string text;
  // Always 25 rows, each with its newline: six given rows are followed by 19 empty ones. Rows past
  // the 25th would be dropped.
  for (size_t row = 0; row < 25; ++row) text += (row < rows.size() ? rows[row] : "") + "\n";
  return text;
}

// Waiting for the prompt first keeps the answer from going to an earlier question. A failed ASSERT
// here leaves only this helper: the failure is recorded, nothing is typed, and the calling test
// goes on.
void answer(TmuxSession& session, const std::string& prompt, const std::string& text) {
  ASSERT_TRUE(session.waitForText(prompt));
  session.type(text);
  session.sendKeys({"Enter"});
}

// The three programs work in one directory, each on the files the one before it left. Each session
// has its own block and is waited for, so a program has ended before the next one needs the
// message base.
TEST(RoadOfAMessage, FromAreaSetupToTheCredits) {
  if (std::string why = whyNoTerminalRun(); !why.empty()) GTEST_SKIP() << why;
  ScratchDirectory dir("mb-road");
  std::filesystem::create_directories(dir.path() / "MAIL" / "ECHO1");

  {
    TmuxSession setup(builtProgram("areasetup"), dir.path());
    answer(setup, "KESTRA Area Identification >", "ECHO1");
    answer(setup, "Directory for this Message Area >", "MAIL\\ECHO1");
    answer(setup, "Message Area Description >", "Echo one");
    answer(setup, "Maximum Number of Messages >", "100");
    ASSERT_TRUE(setup.waitForText(" 1    Echo one\n\nArea Number >"));
    answer(setup, "Area Number >", "0");
    EXPECT_EQ(setup.waitForExit(), 0);
  }

  // The first line belongs to no message and turns up in neither filed one. The first sender is
  // padded to 20 characters and the second is not, to show that names are filed as they came.
  dir.write("MSGINPUT.DAT",
            "Captured tonight\r\n" +
                packetMessage("1", "Alice Cooper        ", "Jane Doe", "Welcome", "Hello there.") +
                packetMessage("2", "Bob Dylan", "All", "Second", "Line one."));
  {
    // MYNAME holds two names separated by a slash. Only message 1 is addressed to one of them, so
    // the list shows 1/1, area 1 and message 1, and leaves out the one to All. Both tags are
    // known, so no question comes up.
    TmuxSession import(builtProgram("importer"), dir.path(), {{"MYNAME", "Jane Doe/Editor"}});
    EXPECT_EQ(import.waitForExit(), 0);
    EXPECT_EQ(import.capture(),
              pane({"", "", "You Have New Messages Waiting", "", " 1/1", "[exit 0]"}));
  }
  EXPECT_EQ(dir.read("MAIL/ECHO1/1.MSG"),
            "\"Alice Cooper        \",\"Jane Doe\",\"07-14-88  20:00:00  \",\"Welcome\"\r\n"
            "Hello there.\r\n * Origin: Test node (1:1/1)\r\n");
  EXPECT_EQ(dir.read("MAIL/ECHO1/2.MSG"),
            "\"Bob Dylan\",\"All\",\"07-14-88  20:00:00  \",\"Second\"\r\n"
            "Line one.\r\n * Origin: Test node (1:1/1)\r\n");

  {
    TmuxSession reader(builtProgram("loriket"), dir.path());
    ASSERT_TRUE(reader.waitForText("Area Number >"));
    // The star marks the area while it has unread messages; it is gone when the list comes back
    // after both are read.
    EXPECT_EQ(reader.capture(), pane({std::string(35, ' ') + "LORIKET v1.12", "",
                                      std::string(30, ' ') + "Available Message Areas", "", "",
                                      "  *   1    Echo one", "", "Area Number >"}));
    answer(reader, "Area Number >", "1");
    ASSERT_TRUE(reader.waitForText("[ 0 ] Last Message is 2"));
    // An empty answer is Enter alone, which moves on to the next message.
    answer(reader, "N)ext  >", "");
    ASSERT_TRUE(reader.waitForText("Message # 1"));
    // The padding after the sender is not counted: 18 characters and 41 blanks, or 12 and 47, both
    // put the right-hand text in column 60.
    EXPECT_EQ(reader.capture(),
              pane({"From: Alice Cooper" + std::string(41, ' ') + "07-14-88  20:00:00",
                    "To: Jane Doe" + std::string(47, ' ') + "Message # 1", "Subject: Welcome", "",
                    "Hello there.", " * Origin: Test node (1:1/1)", "", "[ 1 ] Last Message is 2",
                    "", "Command:  H)elp  eXit  S)ave  P)rint  A)rea  #  N)ext  >"}));
    answer(reader, "N)ext  >", "S");
    answer(reader, "Enter Save File Name >", "SAVED.TXT");
    // The pattern joins the file name to the prompt below it, so the command line of the message
    // shown before cannot satisfy the wait.
    ASSERT_TRUE(reader.waitForText("SAVED.TXT\n\nCommand:"));
    reader.sendKeys({"Enter"});
    ASSERT_TRUE(reader.waitForText("Message # 2"));
    reader.sendKeys({"Enter"});
    // Enter on the last message brings this prompt, and Enter again returns to the area list.
    answer(reader, "End of Messages in this Area", "");
    ASSERT_TRUE(reader.waitForText("     1    Echo one"));  // no mark now
    answer(reader, "Area Number >", "0");
    EXPECT_EQ(reader.waitForExit(), 0);
    EXPECT_TRUE(reader.waitForText("Homegrown software from TAVO\n[exit 0]"));
    EXPECT_EQ(reader.modesAfter(), reader.modesBefore());
  }
  // The copy keeps stored widths: the description fills 48 characters and the sender keeps its
  // padding, while the unpadded addressee runs straight into "on".
  EXPECT_EQ(dir.read("SAVED.TXT"),
            "\r\n  * Copied from Area 1 , Echo one" + std::string(40, ' ') +
                "\r\n  * Originally From Alice Cooper        to Jane Doeon 07-14-88  20:00:00  \r\n"
                "  * Subject: Welcome\r\n\r\nHello there.\r\n * Origin: Test node (1:1/1)\r\n");
  const std::string record = dir.read("MESSAGE.DAT");
  ASSERT_EQ(record.size(), 128u);
  // Offset 94 follows 92 bytes of text and the two of maxMessages. The three numbers are lastRead
  // 2, lastMessage 2 and neverRead 0.
  EXPECT_EQ(record.substr(94, 6), std::string("\x02\x00\x02\x00\x00\x00", 6));  // read to 2
  // Only the 20-byte heading is compared, not the entries after it.
  EXPECT_EQ(dir.read("MESSAGE.LOG").substr(0, 20), "   DATE       TIME\r\n");
}

}  // namespace
}  // namespace mb::terminal_testing
