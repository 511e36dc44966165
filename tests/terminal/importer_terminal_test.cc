// importer on an 80x25 terminal: a packet with a known and an unknown
// area tag, a new area created at the question, and the new-mail list.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "base/area_directory.h"
#include "base/testing/area_files.h"
#include "tests/terminal/child_process.h"
#include "tests/terminal/scratch_directory.h"
#include "tests/terminal/tmux_session.h"

namespace mb::terminal_testing {
namespace {

std::string echoArea() {
  AreaRecord r;
  r.areaId = "ECHO";
  r.setDirectory("MAIL\\ECHO");
  r.description = "Echo area";
  r.maxMessages = 10;
  r.neverRead = 1;
  r.initialized = "07-14-1988 21:05:33";
  return testing::directoryBytes({r});
}

// A start line with the tag after "Area: " and the date in columns 42-61,
// the three header lines, one body line and the origin line.
std::string message(const std::string& tag, const std::string& to) {
  std::string start = "Msg #: 1  Area: " + tag;
  start.resize(41, ' ');
  return start + "03-12-24  18:02:11\r\n" + "From:  Marta\r\n" + "To:    " + to + "\r\n" +
         "Subj:  Bread\r\n" + "Rye first.\r\n" + " * Origin: Node (1:2/3)\r\n";
}

TEST(ImporterTerminal, FilesAPacketCreatingAnAreaAtTheQuestion) {
  if (std::string why = whyNoTerminalRun(); !why.empty()) GTEST_SKIP() << why;
  ScratchDirectory dir("mb-importer");
  std::filesystem::create_directories(dir.path() / "MAIL" / "ECHO");
  dir.write("MESSAGE.DAT", echoArea());
  dir.write("MSGINPUT.DAT", "Captured tonight\r\n" + message("ECHO", "Demo User") +
                                message("NEWS", "All") + message("NEWS", "Demo"));
  {
    TmuxSession session(builtProgram("importer"), dir.path(), {{"MYNAME", "Demo User/Demo"}});
    ASSERT_TRUE(session.waitForText("Enter your selection number >"));
    EXPECT_EQ(session.capture(),
              std::string("\n\n ERROR: Undefined Area\n") +
                  "Undefined Area ID = NEWS\n\n Possible actions are:\n\n" + std::string(19, ' ') +
                  " 1  Put Messages with this Id into an Existing Area\n" + std::string(19, ' ') +
                  " 2  Create a New area for this area\n" + std::string(19, ' ') +
                  " 3  Skip to Next Area (Messages Lost)\n" + "\nEnter your selection number >\n" +
                  std::string(13, '\n'));
    session.type("2");
    session.sendKeys({"Enter"});
    ASSERT_TRUE(session.waitForText("Directory for this Message Area >"));
    session.type("MAIL\\NEWS");
    session.sendKeys({"Enter"});
    ASSERT_TRUE(session.waitForText("Message Area Description >"));
    session.type("News");
    session.sendKeys({"Enter"});
    ASSERT_TRUE(session.waitForText("Maximum Number of Messages >"));
    session.type("5");
    session.sendKeys({"Enter"});
    EXPECT_EQ(session.waitForExit(), 0);
    // The shell goes on below the last row that shows anything.
    EXPECT_EQ(session.capture(), "\n\nYou Have New Messages Waiting\n\n 1/1     2/2\n[exit 0]\n" +
                                     std::string(19, '\n'));
    EXPECT_EQ(session.modesAfter(), session.modesBefore());
  }
  EXPECT_EQ(dir.read("MAIL/ECHO/1.MSG"),
            "\"Marta\",\"Demo User\",\"03-12-24  18:02:11\",\"Bread\"\r\nRye first.\r\n"
            " * Origin: Node (1:2/3)\r\n");
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "MAIL" / "NEWS" / "2.MSG"));
  const std::string areas = dir.read("MESSAGE.DAT");
  ASSERT_EQ(areas.size(), 256u);
  EXPECT_EQ(areas.substr(128, 44), "NEWS        MAIL\\NEWS\\@" + std::string(21, ' '));
  EXPECT_EQ(dir.read("MESSAGE.LOG").substr(0, 20), "   DATE       TIME\r\n");
}

// After the screen's report, one line on standard error says which file
// is missing where.
TEST(ImporterTerminal, WithoutAPacketItSaysWhereItLooked) {
  if (builtProgram("importer").empty()) GTEST_SKIP() << "MB_BIN_DIR names no built programs";
  ScratchDirectory dir("mb-importer");
  dir.write("MESSAGE.DAT", echoArea());
  ChildResult result = runChild({builtProgram("importer")}, dir.path(), "");
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.output.find("Unable to find MSGINPUT.DAT"), std::string::npos) << result.output;
  EXPECT_EQ(result.errors, "importer: no MSGINPUT.DAT in " +
                               std::filesystem::canonical(dir.path()).string() + "\n");
}

// Cut off at a question (here by the end of its input), it says how far
// it came and what finishes the packet.
TEST(ImporterTerminal, CutOffItSaysHowFarItCame) {
  if (builtProgram("importer").empty()) GTEST_SKIP() << "MB_BIN_DIR names no built programs";
  ScratchDirectory dir("mb-importer");
  dir.write("MESSAGE.DAT", echoArea());
  std::filesystem::create_directories(dir.path() / "MAIL" / "ECHO");
  dir.write("MSGINPUT.DAT",
            message("ECHO", "All") + message("NEWS", "All") + message("ECHO", "All"));
  ChildResult result = runChild({builtProgram("importer")}, dir.path(), "");
  EXPECT_EQ(result.status, 128 + SIGHUP);
  EXPECT_EQ(result.errors,
            "importer: interrupted after 1 of the packet's 3 messages; run importer again to "
            "finish\n");
}

}  // namespace
}  // namespace mb::terminal_testing
