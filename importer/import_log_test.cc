/*
 * Checks the log line and the new-mail list, first through runLine alone and then through whole
 * runs. The fixture sets up five areas, of which AREA2 already stands at message 8. Runs within a
 * test share one store, so a later run sees the log and the message numbers of the earlier ones.
 */
#include "importer/import_log.h"

#include <gtest/gtest.h>

#include "importer/import_test_support.h"

namespace importer {
namespace {

using testing::Message;
using testing::Packet;

// The wide count shows the push: " 1234567 " ends at character 36, past the 35 that area 2 would
// be padded to, so the next count follows at once. For area 30 the padding is 259 - 20 = 239
// blanks.
TEST(RunLineTest, CountsStandAtTheirAreasColumns) {
  const struct {
    std::map<int, int> counts;
    std::string line;
  } cases[] = {
      {{}, "07-14-1988  21:05:33 "},
      {{{1, 0}, {2, 0}}, "07-14-1988  21:05:33 "},
      {{{1, 5}, {3, 12}},
       "07-14-1988  21:05:33" + std::string(7, ' ') + " 5 " + std::string(13, ' ') + " 12  "},
      // Area 30's column is 260, past the reach of the file tab rule.
      {{{30, 2}}, "07-14-1988  21:05:33" + std::string(239, ' ') + " 2  "},
      {{{1, 1234567}, {2, 1}}, "07-14-1988  21:05:33" + std::string(7, ' ') + " 1234567  1  "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(runLine("07-14-1988", "21:05:33", c.counts), c.line);
  }
}

class ImportLogTest : public testing::ImporterTest {
 protected:
  void SetUp() override {
    std::vector<mb::AreaRecord> areas;
    for (int n = 1; n <= 5; ++n) {
      std::string tag = "AREA" + std::to_string(n);
      test.makeDir(tag);
      areas.push_back(testing::areaRecord(tag, tag, 20, 0, n == 2 ? 8 : 0));
    }
    testing::writeAreas(test, areas);
  }
};

// The 5 stands in column 28 and the 2 in column 44, since areas without messages leave their slots
// blank.
TEST_F(ImportLogTest, TheFirstRunWritesTheTitleAndEachRunOneLine) {
  runWith(Packet().line("nothing"));
  test.clock.setTime(9, 8, 7);
  runWith(Packet().messages(Message{.tag = "AREA1"}, 5).messages(Message{.tag = "AREA3"}, 2));
  EXPECT_EQ(test.readFile("MESSAGE.LOG"),
            "   DATE       TIME\r\n"
            "07-14-1988  21:05:33 \r\n"
            "07-14-1988  09:08:07        5               2  \r\n");
}

TEST_F(ImportLogTest, AnExistingLogIsAppendedToAndAnEmptyOneGetsTheTitle) {
  // The closing Ctrl-Z is kept and the new line goes after it: the log is extended at its full
  // length, not at the end-of-data mark.
  test.writeFile("MESSAGE.LOG", "old line\r\n\x1a");
  runWith(Packet().line("nothing"));
  EXPECT_EQ(test.readFile("MESSAGE.LOG"),
            "old line\r\n\x1a"
            "07-14-1988  21:05:33 \r\n");
  test.writeFile("MESSAGE.LOG", "");
  // importPacket returns before the log is written when a packet is already imported, so this run
  // needs a packet with other text.
  runWith(Packet().line("another packet"));
  EXPECT_EQ(test.readFile("MESSAGE.LOG"), "   DATE       TIME\r\n07-14-1988  21:05:33 \r\n");
}

// AREA1 gets 3 messages and later 2 more. The log shows 2, the count of the last stretch, while
// the area's last message is 5.
TEST_F(ImportLogTest, AnAreaInSeveralStretchesCountsItsLastStretch) {
  runWith(Packet()
              .messages(Message{.tag = "AREA1"}, 3)
              .message(Message{.tag = "AREA2"})
              .messages(Message{.tag = "AREA1"}, 2));
  EXPECT_EQ(test.readFile("MESSAGE.LOG"),
            "   DATE       TIME\r\n07-14-1988  21:05:33        2       1  \r\n");
  EXPECT_EQ(testing::readArea(test, 1).lastMessage, 5);
}

// A name counts when it stands anywhere in the addressee, in the same case. "Old Editor" is found
// by the alias, while "jane doe" is not listed. AREA2 goes on from message 8, hence 2/9 and 2/10.
TEST_F(ImportLogTest, TheNewMailListShowsWhereTheUsersMessagesWent) {
  test.environment.values["MYNAME"] = "Jane Doe/Editor";
  runWith(Packet()
              .message(Message{.tag = "AREA2", .to = "Jane Doe"})
              .message(Message{.tag = "AREA2", .to = "Old Editor"})
              .message(Message{.tag = "AREA2", .to = "jane doe"})
              .message(Message{.tag = "AREA5", .to = "To Jane Doe"}));
  EXPECT_EQ(test.screen(), R"(

You Have New Messages Waiting

 2/9     2/10     5/1
)");
  EXPECT_EQ(test.terminal.bells, 1);
}

TEST_F(ImportLogTest, ALongListBeginsOnARowOfItsOwnAndWraps) {
  // "AL" is found inside "ALL", so all ten messages are listed.
  test.environment.values["MYNAME"] = "AL";
  runWith(Packet().messages(Message{.tag = "AREA1", .to = "ALL"}, 10));
  EXPECT_EQ(test.screen(), R"(

You Have New Messages Waiting


 1/1     1/2     1/3     1/4     1/5     1/6     1/7     1/8     1/9     1/10
)");
}

TEST_F(ImportLogTest, WithoutMynameOnlyTheCharacter255Matches) {
  runWith(Packet().message(Message{.tag = "AREA1", .to = "All"}));
  EXPECT_EQ(test.screen(), "");
  EXPECT_EQ(test.terminal.bells, 0);
  // Both names are character 255 here, and this addressee holds it. The first run took message 1,
  // so the entry is 1/2.
  runWith(Packet().message(Message{.tag = "AREA1", .to = "To \xff"}));
  EXPECT_EQ(test.screen(), "\n\nYou Have New Messages Waiting\n\n 1/2\n");
}

using ImportLogRunTest = testing::ImporterTest;

// Area 30 stands at column 260. The line is 30 characters long after " 1 ", so 259 - 30 = 229
// blanks follow.
TEST_F(ImportLogRunTest, AreasFromThirtyOnKeepTheirColumns) {
  std::vector<mb::AreaRecord> areas;
  for (int n = 1; n <= 30; ++n) {
    std::string tag = "A" + std::to_string(n);
    test.makeDir(tag);
    areas.push_back(testing::areaRecord(tag, tag, 9));
  }
  EXPECT_EQ(
      runWith(areas, Packet().message(Message{.tag = "A1"}).messages(Message{.tag = "A30"}, 2)), 0);
  EXPECT_EQ(test.readFile("MESSAGE.LOG"), "   DATE       TIME\r\n07-14-1988  21:05:33" +
                                              std::string(7, ' ') + " 1 " + std::string(229, ' ') +
                                              " 2  \r\n");
}

}  // namespace
}  // namespace importer
