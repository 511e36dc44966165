/*
 * Runs whole packets through the importer and checks how an area is found, shown, left and
 * selected again. Each test hands runWith the area records, numbered from 1 in list order, and a
 * packet, then compares its result with screens, message files, stored counters or the log. A
 * packet that breaks off inside a header gives 1, a complete one 0.
 */
#include "importer/area_selection.h"

#include <gtest/gtest.h>

#include "importer/import_test_support.h"

namespace importer {
namespace {

using testing::Counters;
using testing::Message;
using testing::Packet;

const Message kEcho{.tag = "ECHO"};

class AreaSelectionTest : public testing::ImporterTest {
 protected:
  // The records name these directories with backslashes; either separator reaches the same files.
  void SetUp() override {
    test.makeDir("MAIL/ECHO");
    test.makeDir("MAIL/OTHER");
  }
};

TEST_F(AreaSelectionTest, TheStatusLineAndTheMessageLineShowTheArea) {
  // The packet ends inside a header block, so the screen stays.
  Packet packet = Packet().message(Message{.tag = "ECHO", .from = "Al \"Q\"", .to = "Bo"});
  packet.line(testing::startLine(kEcho));
  // The record's 50, 3 and 41 are the maximum, the last read and the last message. The new message
  // is therefore number 42, one past 41, and the double quotes in its From name are shown as
  // apostrophes.
  EXPECT_EQ(runWith({testing::areaRecord("ECHO", "MAIL\\ECHO", 50, 3, 41, 0)}, packet), 1);
  EXPECT_EQ(test.screen(), R"(











 Area 1     Max Messages 50     Oldest Message 41     Last Read 3

 42   From Al 'Q'              to Bo                  on 07-10-1988 12:00



FATAL ERROR IN MESSAGE READER
LINE = 50  ERROR CODE = 62
EXIT

Error 62  at pgm-ctr: 50
)");
}

// The message line of a UTF-8 header is drawn as characters in its 75
// columns; the names fill 20 columns each, the ideographs 2 apiece.
TEST_F(AreaSelectionTest, TheMessageLineOfAUtf8HeaderIsDrawnAsCharacters) {
  Packet packet;
  packet.line(testing::startLine(kEcho))
      .line("From:  Jos\u00e9 M\u00fcller          1:2/3")
      .line("To:    \u6771\u4eac\u5927\u5b66             1:2/4")
      .line("Subj:  Hi")
      .line("Hello there.")
      .line(testing::kOrigin)
      .line(testing::startLine(kEcho));
  // Padding must count columns, not bytes: the From name has 13 bytes but 11 columns and gets 9
  // blanks, and the four ideographs have 12 bytes but 8 columns and get 12.
  EXPECT_EQ(runWith({testing::areaRecord("ECHO", "MAIL\\ECHO", 50, 3, 41, 0)}, packet), 1);
  EXPECT_EQ(mb::testing::trimmedFrame(test.terminal.lastShownFrame()), R"(











 Area 1     Max Messages 50     Oldest Message 41     Last Read 3

 42   From José Müller         to 東京大学            on 07-10-1988 12:00



FATAL ERROR IN MESSAGE READER
LINE = 50  ERROR CODE = 62
EXIT

Error 62  at pgm-ctr: 50
)");
}

TEST_F(AreaSelectionTest, TagsMatchOnlyWholeAndInTheirLetterCase) {
  // "echo" differs in case; "ECHO" at the end of the line is short of 12.
  answers.type("3").type("3");
  Packet packet = Packet().message(Message{.tag = "echo"});
  // Nothing follows the tag, so it stays at 4 bytes and does not equal the longer stored id
  // although the letters agree.
  packet.line("Msg #: 2  Area: ECHO").line("From:").line("To:").line("Subj:");
  EXPECT_EQ(runWith({testing::areaRecord("ECHO", "MAIL\\ECHO", 9)}, packet), 0);
  // Screens count from 0: this is the second question, as the upper-case tag shows.
  EXPECT_EQ(answers.screenAt(1), R"(

 ERROR: Undefined Area
Undefined Area ID = ECHO

 Possible actions are:

                    1  Put Messages with this Id into an Existing Area
                    2  Create a New area for this area
                    3  Skip to Next Area (Messages Lost)

Enter your selection number >
)");
  EXPECT_FALSE(test.exists("MAIL/ECHO/1.MSG"));
  // Both answers are used up, so each of the two tags led to a question.
  EXPECT_EQ(test.keyboard.remaining(), 0u);
}

TEST_F(AreaSelectionTest, TwoAreasWithOneTagFileIntoTheLowerNumber) {
  EXPECT_EQ(runWith({testing::areaRecord("OTHER", "MAIL\\OTHER", 9),
                     testing::areaRecord("ECHO", "MAIL\\ECHO", 9),
                     testing::areaRecord("ECHO", "MAIL\\OTHER", 9)},
                    Packet().message(kEcho)),
            0);
  EXPECT_EQ(test.readFile("MAIL/ECHO/1.MSG"), testing::storedFile(kEcho));
  EXPECT_EQ(testing::countersOf(testing::readArea(test, 2)), (Counters{0, 1, 1}));
  // The middle counter rises with each filed message; still 0 here, it shows that the search
  // stopped at area 2.
  EXPECT_EQ(testing::countersOf(testing::readArea(test, 3)), (Counters{0, 0, 1}));
}

TEST_F(AreaSelectionTest, AnAreaLeftAndSelectedAgainGoesOnFromItsRecord) {
  Message other{.tag = "OTHER"};
  EXPECT_EQ(runWith({testing::areaRecord("ECHO", "MAIL\\ECHO", 20),
                     testing::areaRecord("OTHER", "MAIL\\OTHER", 20)},
                    Packet().messages(kEcho, 2).message(other).messages(kEcho, 1)),
            0);
  // The second stay must start from last message 2, not the 0 the run began with; otherwise its
  // message would be filed as 1.MSG again and the counter would end at 1 instead of 3.
  EXPECT_EQ(testing::countersOf(testing::readArea(test, 1)), (Counters{0, 3, 1}));
  EXPECT_EQ(testing::countersOf(testing::readArea(test, 2)), (Counters{0, 1, 1}));
  EXPECT_TRUE(test.exists("MAIL/ECHO/3.MSG"));
  // Area 1 logs 1 rather than 3, because the count of its second stay replaces the 2 of its first.
  EXPECT_EQ(test.readFile("MESSAGE.LOG"),
            "   DATE       TIME\r\n07-14-1988  21:05:33        1       1  \r\n");
}

}  // namespace
}  // namespace importer
