/*
 * Runs whole packets through the importer with typed answers, then compares screens, stored files
 * and area counters. The fixture defines ECHO as area 1 and OTHER as area 2, so the tag NEWS has
 * no area and brings up the question. Screens are numbered from 0 by the answer they wait for.
 */
#include "importer/undefined_area.h"

#include <gtest/gtest.h>

#include "importer/import_test_support.h"

namespace importer {
namespace {

using testing::Counters;
using testing::Message;
using testing::Packet;

const Message kEcho{.tag = "ECHO"};
const Message kNews{.tag = "NEWS", .to = "Sam"};

constexpr const char* kQuestion = R"(

 ERROR: Undefined Area
Undefined Area ID = NEWS

 Possible actions are:

                    1  Put Messages with this Id into an Existing Area
                    2  Create a New area for this area
                    3  Skip to Next Area (Messages Lost)

Enter your selection number >
)";

class UndefinedAreaTest : public testing::ImporterTest {
 protected:
  void SetUp() override {
    defineAreas({testing::areaRecord("ECHO", "MAIL\\ECHO", 9),
                 testing::areaRecord("OTHER", "MAIL\\OTHER", 9)});
  }
};

TEST_F(UndefinedAreaTest, SkipDropsTheStretchOfTheTag) {
  // One answer is enough for both NEWS messages, as they follow each other in one stretch.
  answers.type("3");
  EXPECT_EQ(runWith(Packet().message(kNews).message(kNews).message(kEcho)), 0);
  EXPECT_EQ(answers.screenAt(0), kQuestion);
  EXPECT_EQ(test.terminal.bells, 1);
  EXPECT_EQ(test.readFile("MAIL/ECHO/1.MSG"), testing::storedFile(kEcho));
  EXPECT_FALSE(test.exists("MAIL/ECHO/2.MSG"));
  EXPECT_FALSE(test.exists("MAIL/OTHER/1.MSG"));
  EXPECT_EQ(testing::areaCount(test), 2);
  EXPECT_EQ(test.readFile("MESSAGE.LOG"),
            "   DATE       TIME\r\n07-14-1988  21:05:33        1  \r\n");
}

TEST_F(UndefinedAreaTest, AChosenAreaTakesTheStretchAndKeepsItsTag) {
  // The first 1 asks for the list; 3 is beyond the two areas and 0.6 is not whole, so both are
  // refused, and 2 takes OTHER. The last 1 and 2 answer for the NEWS message after ECHO.
  answers.type("1").type("3").type("0.6").type("2").type("1").type("2");
  EXPECT_EQ(runWith(Packet().message(kNews).message(kNews).message(kEcho).message(kNews)), 0);
  EXPECT_EQ(answers.screenAt(1), R"(
Undefined area = NEWS
Select an Area from the List Below or Type 0 to Exit

 1    ECHO
 2    OTHER

Enter Area Number >
)");
  EXPECT_EQ(answers.screenAt(3), R"(
Undefined area = NEWS
Select an Area from the List Below or Type 0 to Exit

 1    ECHO
 2    OTHER

Enter Area Number >3

Enter Area Number >0.6

Enter Area Number >
)");
  // The second stretch of the tag asks again.
  EXPECT_EQ(answers.screenAt(4), kQuestion);
  EXPECT_EQ(test.readFile("MAIL/OTHER/1.MSG"), testing::storedFile(kNews));
  // The first stretch fills slots 1 and 2 of OTHER, so the later message goes to slot 3.
  EXPECT_EQ(test.readFile("MAIL/OTHER/3.MSG"), testing::storedFile(kNews));
  EXPECT_EQ(test.readFile("MAIL/ECHO/1.MSG"), testing::storedFile(kEcho));
  mb::AreaRecord other = testing::readArea(test, 2);
  EXPECT_EQ(other.areaId, "OTHER       ");
  EXPECT_EQ(testing::countersOf(other), (Counters{0, 3, 1}));
  // No answer is left over, so each question expected was really asked.
  EXPECT_EQ(test.keyboard.remaining(), 0u);
}

// The packet's tag and the listed ones, each in its own set; the input
// ends at the area number.
TEST(UndefinedAreaTextTest, TagsOfEitherSetAreDrawnAsCharacters) {
  mb::testing::TestPlatform test;
  test.makeDir("MAIL/TOKYO");
  test.makeDir("MAIL/MULLER");
  testing::Answers(test).type("1");
  // The first tag is UTF-8 and the second code page 437, where 9A is Ü and C9 CD BB draw the box
  // corner, line and corner.
  testing::runImporter(test,
                       {testing::areaRecord("\u6771\u4eac\u5927\u5b66", "MAIL\\TOKYO", 9),
                        testing::areaRecord("M\x9ALLER \xC9\xCD\xBB", "MAIL\\MULLER", 9)},
                       Packet().message(Message{.tag = "Caf\u00e9"}).bytes());
  EXPECT_EQ(mb::testing::trimmedFrame(test.terminal.lastShownFrame()), R"(
Undefined area = Café
Select an Area from the List Below or Type 0 to Exit

 1    東京大学
 2    MÜLLER ╔═╗

Enter Area Number >
)");
}

TEST_F(UndefinedAreaTest, ZeroAtTheListGoesBackToTheQuestion) {
  answers.type("1").type("0").type("3");
  EXPECT_EQ(runWith(Packet().message(kNews)), 0);
  EXPECT_EQ(answers.screenAt(2), kQuestion);
  // One bell for each showing of the question; the list between them rings none.
  EXPECT_EQ(test.terminal.bells, 2);
  EXPECT_EQ(testing::countersOf(testing::readArea(test, 2)), (Counters{0, 0, 1}));
}

TEST_F(UndefinedAreaTest, AnEmptyTagAtTheFirstMessageIsAskedAbout) {
  answers.type("1").type("1");
  Packet packet;
  // The tag is empty. Were currentAreaId an empty string at the start instead of unset, this tag
  // would seem to be current already and no area would be selected.
  packet.line("Msg #: 1 Area: ").line("From:  Ann").line("To:    Bob").line("Subj:  Hi");
  packet.line(testing::kOrigin);
  EXPECT_EQ(runWith(packet), 0);
  std::string question = kQuestion;
  // The blank before NEWS is removed too, because the compared screen has no blank at the end of
  // that line.
  question.replace(question.find(" NEWS"), 5, "");
  EXPECT_EQ(answers.screenAt(0), question);
  EXPECT_EQ(test.readFile("MAIL/ECHO/1.MSG"),
            "\"Ann\",\"Bob\",\"\",\"Hi\"\r\n" + std::string(testing::kOrigin) + "\r\n");
}

}  // namespace
}  // namespace importer
