// arealist on an 80x25 terminal: four areas, the pause after the third,
// and the end.
#include <gtest/gtest.h>

#include <string>

#include "base/area_directory.h"
#include "base/testing/area_files.h"
#include "base/testing/either_set_areas.h"
#include "tests/terminal/scratch_directory.h"
#include "tests/terminal/tmux_session.h"

namespace mb::terminal_testing {
namespace {

std::string areaBytes(int area) {
  AreaRecord r;
  r.areaId = "AREA" + std::to_string(area);
  r.setDirectory("C:\\MSG\\AREA" + std::to_string(area));
  r.description = "Area number " + std::to_string(area);
  r.maxMessages = static_cast<int16_t>(100 * area);
  r.lastMessage = static_cast<int16_t>(area);
  r.lastRead = 0;
  r.neverRead = 1;
  r.initialized = "07-14-1988 21:05:33";
  return testing::directoryBytes({r});
}

// The seven rows of an area's block: two empty ones and five lines.
std::string block(int area) {
  const std::string n = std::to_string(area);
  return "\n\nArea # " + n + "    Area number " + n + "\n" + "Area Identification = AREA" + n +
         "            Message Directory = C:\\MSG\\AREA" + n + "\n" + "This area can hold up to " +
         n + "00  messages\n" + "The most current message is # " + n +
         " . The last one you read was # 0\n" + "This area was initialized 07-14-1988 21:05:33\n";
}

TEST(AreaListTerminal, ListsFourAreasWithAPauseAfterTheThird) {
  if (std::string why = whyNoTerminalRun(); !why.empty()) GTEST_SKIP() << why;
  ScratchDirectory dir("mb-arealist");
  dir.write("MESSAGE.DAT", areaBytes(1) + areaBytes(2) + areaBytes(3) + areaBytes(4));
  {
    TmuxSession session(builtProgram("arealist"), dir.path());
    ASSERT_TRUE(session.waitForText("More..."));
    // The blank line before the prompt has scrolled the empty first row off.
    EXPECT_EQ(session.capture(), std::string(30, ' ') + "Available Message Areas\n" + block(1) +
                                     block(2) + block(3) + "\nMore...\n\n");
    session.sendKeys({"Enter"});
    EXPECT_EQ(session.waitForExit(), 0);
    // Row 25 lies outside the scrolling rows and stays empty.
    EXPECT_EQ(session.capture(), block(2) + block(3) + "\nMore...\n" + block(4) + "[exit 0]\n\n");
    EXPECT_EQ(session.modesAfter(), session.modesBefore());
  }
}

// Areas of either character set under a UTF-8 locale: each field drawn in
// its own set, the tag in its 12 columns, and the path of ideographs too
// wide for the rest of its row on the next.
TEST(AreaListTerminal, TextsOfEitherSetShowColumnForColumn) {
  if (std::string why = whyNoTerminalRun(); !why.empty()) GTEST_SKIP() << why;
  ScratchDirectory dir("mb-arealist");
  dir.write("MESSAGE.DAT", testing::bytesOf(testing::eitherSetAreas()));
  TmuxSession session(builtProgram("arealist"), dir.path(), {{"LC_ALL", "C.UTF-8"}});
  ASSERT_TRUE(session.waitForText("More..."));
  // Block 3 takes a row more: the heading has scrolled off too.
  EXPECT_EQ(session.capture(), R"(

Area # 1    Café Müller ╔═╗ ░▒▓
Area Identification = MÜLLER           Message Directory = C:\MSG\CAFé
This area can hold up to 100  messages
The most current message is # 57 . The last one you read was # 40
This area was initialized 07-14-1988 21:05:33


Area # 2    Tech talk — café, Zoë, José
Area Identification = Café             Message Directory = C:\MSG\Müller
This area can hold up to 50  messages
The most current message is # 0 . The last one you read was # 0
This area was initialized 08-01-1990 09:30:00


Area # 3    会議室 東京大学 — 予定表
Area Identification = 東京大学         Message Directory =
D:\abc東東東東東東東東
This area can hold up to 25  messages
The most current message is # 3 . The last one you read was # 3
This area was initialized 12-24-1999 23:59:59

More...

)");
  session.sendKeys({"Enter"});
  EXPECT_EQ(session.waitForExit(), 0);
}

}  // namespace
}  // namespace mb::terminal_testing
