/*
 * Runs the whole lister on a test platform whose MESSAGE.DAT the test has written, then compares
 * the exit status and the screen with golden text. Keys and file faults are set before the run,
 * because run returns only when the program has ended. What the screen showed at a pause is
 * therefore read afterwards from the frame kept for that key. Tests with several cases make a
 * fresh platform for each, so that no file or screen text carries over.
 */
#include "arealist/arealist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/area_directory.h"
#include "base/session.h"
#include "base/testing/area_bytes.h"
#include "base/testing/either_set_areas.h"
#include "base/testing/exit_status.h"
#include "base/testing/test_platform.h"

namespace arealist {
namespace {

// A golden screen: a raw string whose first line break only opens it.
std::string screen(std::string_view text) { return std::string(text.substr(1)); }

using mb::testing::bytesOf;
using mb::testing::kExitHangup;
using mb::testing::SpelledArea;

constexpr const char* kInitialized = "07-14-1988 21:05:33";

// The first three numbers are the capacity, the last message read and the newest message: 100, 40
// and 57 here. The screen shows the newest before the last read, so a swap of the two would be
// seen.
const SpelledArea kChat{"MODEMS", "C:\\MSG\\MODEMS\\@", "General chat", 100, 40, 57,
                        0,        kInitialized};
const SpelledArea kFresh{"NEWAREA", "C:\\MSG\\NEW\\@", "Never filled", 25, 0, 0, 0, kInitialized};
const SpelledArea kPascal{"PASCAL", "D:\\P\\@", "Pascal programming", 250, 250, 3, 0, kInitialized};
// The last message read is -1 to show the sign: a number of zero or more prints with a blank
// before it, as in "# 1", but this one prints as "#-1".
const SpelledArea kFourth{"FOURTH", "F\\@", "Fourth area", 1, -1, 1, 0, kInitialized};

// After screen drops the opening line break, one empty row is left above the heading.
const std::string kHeading = screen(R"(

                              Available Message Areas
)");

const std::string kChatBlock = screen(R"(


Area # 1    General chat
Area Identification = MODEMS           Message Directory = C:\MSG\MODEMS
This area can hold up to 100  messages
The most current message is # 57 . The last one you read was # 40
This area was initialized 07-14-1988 21:05:33
)");

class AreaListTest : public ::testing::Test {
 protected:
  // The keys are typed before the run. When they run out, a program that still waits for one meets
  // the end of input and does not hang.
  int runWith(std::string_view keys) {
    test.keyboard.type(keys);
    return run(test.platform());
  }
  // The screen while the program waited for its first key.
  std::string screenAtFirstKey() const {
    // at throws when no key was waited for, so a missing pause fails the test and reads nothing
    // out of range.
    return mb::testing::trimmedFrame(test.keyboard.framesAtKeys.at(0));
  }

  mb::testing::TestPlatform test;
};

TEST_F(AreaListTest, NoAreaDirectoryIsReportedWithoutClearingTheScreen) {
  // A missing file and one of zero length must give the same report and status.
  for (bool empty : {false, true}) {
    mb::testing::TestPlatform fresh;
    if (empty) fresh.writeFile("MESSAGE.DAT", "");
    EXPECT_EQ(run(fresh.platform()), mb::kExitReport) << "empty " << empty;
    EXPECT_EQ(fresh.screen(), "\nUnable to find MESSAGE.DAT\nEXIT\n") << "empty " << empty;
    EXPECT_FALSE(fresh.terminal.screenMode);
    // The streamed text keeps the blank that the program prints after EXIT; the screen text above
    // has lost it, since blanks at the end of a row are trimmed.
    EXPECT_EQ(fresh.terminal.streamed, "\nUnable to find MESSAGE.DAT\nEXIT \n");
    EXPECT_EQ(fresh.readFile("MESSAGE.DAT"), "") << "empty " << empty;
  }
}

TEST_F(AreaListTest, OneAreaIsListedWithoutAPause) {
  test.writeFile("MESSAGE.DAT", bytesOf(kChat));
  // No key is typed, so a pause here would meet the end of input and return kExitHangup.
  EXPECT_EQ(runWith(""), mb::kExitNormal);
  EXPECT_EQ(test.screen(), kHeading + kChatBlock);
  EXPECT_TRUE(test.keyboard.framesAtKeys.empty());
  EXPECT_EQ(test.readFile("MESSAGE.DAT"), bytesOf(kChat));
}

// The heading, three blocks of seven rows, an empty row and the prompt make 24 rows. The empty row
// that tops kHeading is already gone by then, so this page starts with the heading itself.
const std::string kFirstPage = screen(R"(
                              Available Message Areas


Area # 1    General chat
Area Identification = MODEMS           Message Directory = C:\MSG\MODEMS
This area can hold up to 100  messages
The most current message is # 57 . The last one you read was # 40
This area was initialized 07-14-1988 21:05:33


Area # 2    Never filled
Area Identification = NEWAREA          Message Directory = C:\MSG\NEW
This area can hold up to 25  messages
The most current message is # 0 . The last one you read was # 0
This area was initialized 07-14-1988 21:05:33


Area # 3    Pascal programming
Area Identification = PASCAL           Message Directory = D:\P
This area can hold up to 250  messages
The most current message is # 3 . The last one you read was # 250
This area was initialized 07-14-1988 21:05:33

More...
)");

// The pause follows the third block even though no area is left to show.
TEST_F(AreaListTest, ThreeAreasFillAPageAndPauseBeforeTheEnd) {
  test.writeFile("MESSAGE.DAT", bytesOf({kChat, kFresh, kPascal}));
  EXPECT_EQ(runWith("any answer\n"), mb::kExitNormal);
  EXPECT_EQ(screenAtFirstKey(), kFirstPage);
  // The whole answer is taken, its line end included.
  EXPECT_EQ(test.keyboard.remaining(), 0u);
  // The line end after the answer scrolls the heading off.
  std::string scrolled = kFirstPage.substr(kFirstPage.find('\n') + 1);
  // The answer is echoed straight after the prompt, with no blank between. The 7 is the length of
  // "More...".
  scrolled.replace(scrolled.rfind("More..."), 7, "More...any answer");
  EXPECT_EQ(test.screen(), scrolled);
}

// Each field in its own set; the tag fills its 12 columns, and a path
// whose last ideograph would cross column 80 starts on the next row.
TEST_F(AreaListTest, TextsOfEitherCharacterSetAreDrawnInTheirColumns) {
  // The third path takes 6 columns for "D:\abc" and 16 for its eight ideographs, 22 in all. Only
  // 21 of the 80 columns are left after the 59 before it.
  test.writeFile("MESSAGE.DAT", bytesOf(mb::testing::eitherSetAreas()));
  EXPECT_EQ(runWith("\n"), mb::kExitNormal);
  EXPECT_EQ(mb::testing::trimmedFrame(test.terminal.lastShownFrame()), screen(R"(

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
)"));
}

TEST_F(AreaListTest, AFourthAreaFollowsThePauseWithoutAnother) {
  test.writeFile("MESSAGE.DAT", bytesOf({kChat, kFresh, kPascal, kFourth}));
  EXPECT_EQ(runWith("\n"), mb::kExitNormal);
  EXPECT_EQ(screenAtFirstKey(), kFirstPage);
  // One key wait in all: the count of areas starts again after the pause, and the fourth area
  // alone does not fill a page.
  EXPECT_EQ(test.keyboard.framesAtKeys.size(), 1u);
  EXPECT_EQ(test.screen(), screen(R"(


Area # 2    Never filled
Area Identification = NEWAREA          Message Directory = C:\MSG\NEW
This area can hold up to 25  messages
The most current message is # 0 . The last one you read was # 0
This area was initialized 07-14-1988 21:05:33


Area # 3    Pascal programming
Area Identification = PASCAL           Message Directory = D:\P
This area can hold up to 250  messages
The most current message is # 3 . The last one you read was # 250
This area was initialized 07-14-1988 21:05:33

More...


Area # 4    Fourth area
Area Identification = FOURTH           Message Directory = F
This area can hold up to 1  messages
The most current message is # 1 . The last one you read was #-1
This area was initialized 07-14-1988 21:05:33
)"));
}

// The first three pieces of the identification line take 59 columns.
TEST_F(AreaListTest, APathOfMoreThan21CharactersStartsOnTheNextRow) {
  struct Case {
    std::string path;
    std::string rows;
  };
  // 22 columns of label, 12 of tag and 25 of the second label make the 59. A path of 21 columns
  // then ends exactly at column 80, and one of 22 does not fit.
  const std::string lead = "Area Identification = MODEMS           Message Directory = ";
  const std::string path21 = "C:\\MESSAGES\\MODEMS\\21";
  const std::string path22 = "C:\\MESSAGES\\MODEMS\\022";
  const Case cases[] = {
      // The path fills the row; the line end then leaves an empty row.
      {path21, lead + path21 + "\n\n"},
      {path22, lead.substr(0, lead.size() - 1) + "\n" + path22 + "\n"},
  };
  for (const Case& c : cases) {
    mb::testing::TestPlatform fresh;
    SpelledArea area = kChat;
    // The marker stands after a closing backslash, and neither of them is shown.
    area.areaDir = c.path + "\\@";
    fresh.writeFile("MESSAGE.DAT", bytesOf(area));
    EXPECT_EQ(run(fresh.platform()), mb::kExitNormal) << c.path;
    EXPECT_EQ(fresh.screen(), kHeading + screen(R"(


Area # 1    General chat
)") + c.rows + screen(R"(
This area can hold up to 100  messages
The most current message is # 57 . The last one you read was # 40
This area was initialized 07-14-1988 21:05:33
)")) << c.path;
  }
}

TEST_F(AreaListTest, ATrailingPartialRecordIsOneMoreAreaReadAsZerosBeyondTheEnd) {
  // The first 100 bytes of the second record hold its tag, directory, title and capacity. The
  // stamp lies beyond them, so it prints as 28 zero characters, which are not trimmed as blanks
  // are.
  test.writeFile("MESSAGE.DAT", bytesOf(kChat) + bytesOf(kFresh).substr(0, 100));
  EXPECT_EQ(runWith(""), mb::kExitNormal);
  EXPECT_EQ(test.screen(), kHeading + kChatBlock + screen(R"(


Area # 2    Never filled
Area Identification = NEWAREA          Message Directory = C:\MSG\NEW
This area can hold up to 25  messages
The most current message is # 0 . The last one you read was # 0
This area was initialized )") + std::string(28, '\0') +
                               "\n");
}

// The 30 is kStepBlock, set before the first line of a block. It appears in the fatal report and
// again in the final one.
const std::string kFatalReport5 = screen(R"(



FATAL ERROR IN MESSAGE READER
LINE = 30  ERROR CODE = 5
EXIT

Error 5  at pgm-ctr: 30
)");

// A directory field without its marker fails on the identification line.
TEST_F(AreaListTest, ADirectoryFieldWithoutTheMarkerEndsWithTheFatalReport) {
  struct Case {
    const char* name;
    std::string second;
    std::string titleLine;
  };
  std::string unmarked = bytesOf(kFresh);
  // The directory field is the 32 bytes after the 12 of the tag. Filled with blanks, it has no
  // marker to end the path.
  unmarked.replace(12, 32, std::string(32, ' '));
  std::string atFirst = bytesOf(kFresh);
  // A marker in the first column leaves no path before it, which fails in the same way.
  atFirst.replace(12, 32, "@" + std::string(31, ' '));
  const Case cases[] = {
      {"no marker", unmarked, "Area # 2    Never filled"},
      {"marker first", atFirst, "Area # 2    Never filled"},
      {"tail before the marker", bytesOf(kFresh).substr(0, 20),
       "Area # 2    " + std::string(48, '\0')},
  };
  for (const Case& c : cases) {
    mb::testing::TestPlatform fresh;
    fresh.writeFile("MESSAGE.DAT", bytesOf(kChat) + c.second);
    EXPECT_EQ(run(fresh.platform()), mb::kExitReport) << c.name;
    // The title line stands because it is printed before the path is derived; nothing of the
    // identification line appears.
    EXPECT_EQ(fresh.screen(), kHeading + kChatBlock + "\n\n" + c.titleLine + "\n" + kFatalReport5)
        << c.name;
  }
}

TEST_F(AreaListTest, AReadFailureEndsWithTheFatalReportOfItsCode) {
  test.writeFile("MESSAGE.DAT", bytesOf({kChat, kFresh}));
  // The second read is that of the second area's record, so the first block is complete on the
  // screen. The report names step 20, kStepRead, because no second block was begun.
  test.fileSystem.failAt(mb::testing::FaultyFileSystem::kRead, 2, mb::code::kMediaError);
  EXPECT_EQ(runWith(""), mb::kExitReport);
  EXPECT_EQ(test.screen(), kHeading + kChatBlock + screen(R"(



FATAL ERROR IN MESSAGE READER
LINE = 20  ERROR CODE = 72
EXIT

Error 72  at pgm-ctr: 20
)"));
}

// The report's length test meets a file that is not open: code 54.
TEST_F(AreaListTest, AFailedOpenEndsWithTheFinalReportForCode54) {
  test.writeFile("MESSAGE.DAT", bytesOf(kChat));
  test.fileSystem.failAt(mb::testing::FaultyFileSystem::kOpen, 1, mb::code::kPathAccessError);
  EXPECT_EQ(runWith(""), mb::kExitReport);
  // The step is 50, kStepReport, because the report had begun when it found the directory not
  // open. There is no heading, no fatal report and no EXIT line.
  EXPECT_EQ(test.screen(), "\n\nError 54  at pgm-ctr: 50\n");
}

TEST_F(AreaListTest, TheEndOfInputAtThePauseEndsQuietly) {
  test.writeFile("MESSAGE.DAT", bytesOf({kChat, kFresh, kPascal}));
  EXPECT_EQ(runWith(""), kExitHangup);
  // The prompt stays as it was: the end of input adds neither a line end nor a report.
  EXPECT_EQ(test.screen(), kFirstPage);
}

}  // namespace
}  // namespace arealist
