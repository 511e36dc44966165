// A mailbox written by areaexport opened in a real mail reader, mutt, on a
// real terminal: every message listed, one shown in UTF-8, no complaint,
// and a clean exit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/area_directory.h"
#include "base/testing/area_files.h"
#include "importer/import_test_support.h"
#include "tests/terminal/child_process.h"
#include "tests/terminal/scratch_directory.h"
#include "tests/terminal/tmux_session.h"

namespace mb::terminal_testing {
namespace {

// Index rows of number, sender and subject, in the order of the file.
constexpr const char* kMuttSettings =
    "set index_format=\"%4C %-16.16n %s\"\n"
    "set status_format=\"-- %f [Msgs:%m] --\"\n"
    "set sort=mailbox-order\n"
    "set charset=\"utf-8\"\n"
    "set folder=\".\"\n"
    "set help=no\n"
    "set quit=yes\n"
    "set move=no\n"
    "set pager_stop=yes\n";

std::string muttProgram() {
  for (const char* dir : {"/usr/bin/", "/usr/local/bin/"}) {
    if (std::filesystem::exists(std::string(dir) + "mutt")) return std::string(dir) + "mutt";
  }
  return "";
}

void writeArea(const ScratchDirectory& dir) {
  std::filesystem::create_directories(dir.path() / "MAIL" / "ECHO");
  AreaRecord area = importer::testing::areaRecord("ECHO", "MAIL\\ECHO", 9, 0, 4);
  dir.write(kAreaDirectoryName, testing::directoryBytes({area}));
  dir.write("MAIL/ECHO/1.MSG",
            "\"Marta Lindqvist\",\"All\",\"12 Mar 24  18:02:11\",\"Caf\x82 au lait\"\r\n"
            "Caf\x82 cr\x8a"
            "me \xab \xc9\xcd\xbb\r\n"
            "From the start\r\n"
            " * Origin: Node (1:2/3)\r\n");
  dir.write("MAIL/ECHO/2.MSG", "\"Tom\",\"Marta\",\"07-14-88  20:00:00\",\"Second\"\r\nHi.\r\n");
  dir.write("MAIL/ECHO/3.MSG", "\"Ann\",\"All\",\"13 Mar 24  07:15:00\",\"Third\"\r\n");
  dir.write(
      "MAIL/ECHO/4.MSG",
      "\"Jos\xC3\xA9 M\xC3\xBCller        \",\"\xE6\x9D\xB1\xE4\xBA\xAC\",\"14 Mar 24  09:00:00\","
      "\"Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
      "e \xE2\x80\x94 \xE2\x9C\x93\"\r\n"
      "\xE6\x9D\xB1\xE4\xBA\xAC na\xC3\xAFve \xE2\x80\x9Cquotes\xE2\x80\x9D\r\n");
}

TEST(MuttTest, OpensTheExportedMailboxAndShowsItsMessages) {
  if (std::string why = whyNoTerminalRun(); !why.empty()) GTEST_SKIP() << why;
  const std::string mutt = muttProgram();
  if (mutt.empty()) {
    // CI installs mutt; only a developer's machine may lack it.
    if (std::getenv("CI")) FAIL() << "mutt is not installed";
    GTEST_SKIP() << "mutt is not installed";
  }
  ScratchDirectory dir("mb-mutt");
  writeArea(dir);
  ChildResult exported = runChild({builtProgram("areaexport"), "ECHO"}, dir.path());
  ASSERT_EQ(exported.status, 0) << exported.errors;
  dir.write("echo.mbox", exported.output);
  dir.write("muttrc", kMuttSettings);
  dir.write("open.sh", "exec " + mutt + " -n -F muttrc -R -f echo.mbox\n");
  std::filesystem::permissions(dir.path() / "open.sh", std::filesystem::perms::owner_exec,
                               std::filesystem::perm_options::add);

  TmuxSession session((dir.path() / "open.sh").string(), dir.path(),
                      {{"LANG", "C.UTF-8"}, {"HOME", dir.path().string()}});
  ASSERT_TRUE(session.waitForText("[Msgs:4]"));
  std::string index = session.capture();
  EXPECT_NE(index.find("   1 Marta Lindqvist  Café au lait\n"), std::string::npos) << index;
  EXPECT_NE(index.find("   2 Tom              Second\n"), std::string::npos) << index;
  EXPECT_NE(index.find("   3 Ann              Third\n"), std::string::npos) << index;
  // A UTF-8 message: its encoded words read as the stored text.
  EXPECT_NE(index.find("   4 José Müller      Crème brûlée — ✓\n"), std::string::npos) << index;
  session.sendKeys({"Enter"});
  ASSERT_TRUE(session.waitForText("Café crème ½ ╔═╗"));
  std::string shown = session.capture();
  // mutt reads the older form of mbox: it shows the quote that keeps the
  // line from starting a message, where readers of the mboxrd form take
  // it off.
  EXPECT_NE(shown.find("\n>From the start\n"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("rror"), std::string::npos) << shown;
  session.sendKeys({"q"});
  ASSERT_TRUE(session.waitForText("[Msgs:4]"));
  session.sendKeys({"*", "Enter"});
  ASSERT_TRUE(session.waitForText("東京 naïve “quotes”"));
  shown = session.capture();
  EXPECT_NE(shown.find("From: José Müller"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Subject: Crème brûlée — ✓"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("rror"), std::string::npos) << shown;
  session.sendKeys({"q"});
  ASSERT_TRUE(session.waitForText("[Msgs:4]"));
  session.sendKeys({"q"});
  EXPECT_EQ(session.waitForExit(), 0);
}

}  // namespace
}  // namespace mb::terminal_testing
