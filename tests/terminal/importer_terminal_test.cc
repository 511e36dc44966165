// importer on an 80x25 terminal: a packet with a known and an unknown
// area tag, a new area created at the question, and the new-mail list.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "base/area_directory.h"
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
  RecordBuffer bytes = r.encode();
  return std::string(bytes.begin(), bytes.end());
}

// A start line with the tag after "Area: " and the date in columns 42-61,
// the three header lines, one body line and the origin line.
std::string message(const std::string& tag, const std::string& to) {
  std::string start = "Msg #: 1  Area: " + tag;
  start.resize(41, ' ');
  return start + "03-12-24  18:02:11\r\n" + "From:  Marta\r\n" + "To:    " + to + "\r\n" +
         "Subj:  Bread\r\n" + "Rye first.\r\n" + " * Origin: Node (1:2/3)\r\n";
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(ImporterTerminal, FilesAPacketCreatingAnAreaAtTheQuestion) {
  const char* bin = std::getenv("MB_BIN_DIR");
  if (bin == nullptr) GTEST_SKIP() << "MB_BIN_DIR names no directory of built programs";
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  char directoryTemplate[] = "/tmp/mb-importer-XXXXXX";
  const std::filesystem::path directory = mkdtemp(directoryTemplate);
  std::filesystem::create_directories(directory / "MAIL" / "ECHO");
  std::ofstream(directory / "MESSAGE.DAT", std::ios::binary) << echoArea();
  std::ofstream(directory / "MSGINPUT.DAT", std::ios::binary)
      << "Captured tonight\r\n" + message("ECHO", "Demo User") + message("NEWS", "All") +
             message("NEWS", "Demo");
  {
    TmuxSession session((std::filesystem::path(bin) / "importer").string(), directory,
                        {{"MYNAME", "Demo User/Demo"}});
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
  EXPECT_EQ(readFile(directory / "MAIL" / "ECHO" / "1.MSG"),
            "\"Marta\",\"Demo User\",\"03-12-24  18:02:11\",\"Bread\"\r\nRye first.\r\n"
            " * Origin: Node (1:2/3)\r\n");
  EXPECT_TRUE(std::filesystem::exists(directory / "MAIL" / "NEWS" / "2.MSG"));
  const std::string areas = readFile(directory / "MESSAGE.DAT");
  ASSERT_EQ(areas.size(), 256u);
  EXPECT_EQ(areas.substr(128, 44), "NEWS        MAIL\\NEWS\\@" + std::string(21, ' '));
  EXPECT_EQ(readFile(directory / "MESSAGE.LOG").substr(0, 20), "   DATE       TIME\r\n");
  std::error_code ignored;
  std::filesystem::remove_all(directory, ignored);
}

}  // namespace
}  // namespace mb::terminal_testing
