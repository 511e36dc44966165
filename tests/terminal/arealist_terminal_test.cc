// arealist on an 80x25 terminal: four areas, the pause after the third,
// and the end.
#include <gtest/gtest.h>

#include <string>

#include "base/area_directory.h"
#include "base/testing/area_files.h"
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

}  // namespace
}  // namespace mb::terminal_testing
