/*
 * Runs the whole importer on small packets and typed answers, then checks screens, stored
 * messages, area counters, OVERFLOW.TXT and the log. The third argument of areaRecord sets the
 * number of slots, so a ring of 1 or 2 reaches the question after one or two messages. Answers are
 * queued before the run, and screenAt(n) gives the screen that stood when answer n, counted from
 * 0, was awaited.
 */
#include "importer/overflow.h"

#include <gtest/gtest.h>

#include <cstring>

#include "importer/import_test_support.h"

namespace importer {
namespace {

using testing::Counters;
using testing::Message;
using testing::Packet;

const Message kEcho{.tag = "ECHO"};
// Sender and body differ from kEcho, so a stored file shows which of the two messages holds the
// slot.
const Message kLate{
    .tag = "ECHO", .from = "Late Comer", .body = {"late", std::string(testing::kOrigin)}};
const Message kOther{.tag = "OTHER"};

// Frames are compared with trailing blanks trimmed, so the prompt ends at ">" here although it is
// printed with a space after it.
constexpr const char* kQuestion = R"(

 ERROR: Message Overflow
 AREA: The ECHO area

 The next message will overwrite an unread message
 Possible actions are:


                    1  Overwrite Unread Messages with Newer Ones
                    2  Copy New Messages to OVERFLOW.TXT
                    3  Skip to Next Area (New Messages Lost)

Enter your selection number >
)";

class OverflowTest : public testing::ImporterTest {
 protected:
  void SetUp() override {
    test.makeDir("MAIL/ECHO");
    test.makeDir("MAIL/OTHER");
  }
  // Reads record 1, so ECHO must be the first area a test passes to runWith.
  Counters echoCounters() { return testing::countersOf(testing::readArea(test, 1)); }
};

// Five messages go through two slots as 1, 2, 1, 2, 1. The third one asks, and the last lands in
// slot 1, hence the middle counter of 1.
TEST_F(OverflowTest, AFilledRingAsksAndOverwriteGoesOnWithoutAskingAgain) {
  answers.type("1");
  int status =
      runWith({testing::areaRecord("ECHO", "MAIL\\ECHO", 2)},
              Packet().message(kEcho).message(kEcho).message(kLate).message(kLate).message(kLate));
  EXPECT_EQ(status, 0);
  EXPECT_EQ(answers.screenAt(0), kQuestion);
  // openQuestion rings once per question, so a single bell shows that the fourth and fifth
  // messages did not ask again.
  EXPECT_EQ(test.terminal.bells, 1);
  EXPECT_EQ(test.readFile("MAIL/ECHO/1.MSG"), testing::storedFile(kLate));
  EXPECT_EQ(test.readFile("MAIL/ECHO/2.MSG"), testing::storedFile(kLate));
  EXPECT_EQ(echoCounters(), (Counters{0, 1, 0}));
  EXPECT_EQ(test.keyboard.remaining(), 0u);
}

// The input ends at the question, which names the area as it was typed.
TEST_F(OverflowTest, TheQuestionDrawsAUtf8DescriptionAsCharacters) {
  mb::AreaRecord echo = testing::areaRecord("ECHO", "MAIL\\ECHO", 1);
  echo.description = "Tech talk \u2014 caf\u00e9";
  runWith({echo}, Packet().message(kEcho).message(kEcho));
  std::string question = kQuestion;
  // 13 is the length of "The ECHO area", the description that the other tests see.
  question.replace(question.find("The ECHO area"), 13, "Tech talk \u2014 caf\u00e9");
  EXPECT_EQ(mb::testing::trimmedFrame(test.terminal.lastShownFrame()), question);
}

TEST_F(OverflowTest, AnswersOutsideOneToThreeAreAskedAgain) {
  answers.type("0").type("4").type("abc").type("1");
  runWith({testing::areaRecord("ECHO", "MAIL\\ECHO", 1)}, Packet().message(kEcho).message(kLate));
  // A refused answer repeats only the prompt below the old one; the title and the actions are not
  // drawn again.
  EXPECT_EQ(answers.screenAt(3), R"(

 ERROR: Message Overflow
 AREA: The ECHO area

 The next message will overwrite an unread message
 Possible actions are:


                    1  Overwrite Unread Messages with Newer Ones
                    2  Copy New Messages to OVERFLOW.TXT
                    3  Skip to Next Area (New Messages Lost)

Enter your selection number > 0

Enter your selection number > 4

Enter your selection number > abc

Enter your selection number >
)");
  EXPECT_EQ(test.readFile("MAIL/ECHO/1.MSG"), testing::storedFile(kLate));
}

// Rounded first, 0.6 would become 1 and 3.4 would become 3; the range test sees the unrounded
// numbers and refuses both.
TEST_F(OverflowTest, AnswersThatWouldRoundIntoOneToThreeAreAskedAgain) {
  answers.type("0.6").type("3.4").type("1");
  runWith({testing::areaRecord("ECHO", "MAIL\\ECHO", 1)}, Packet().message(kEcho).message(kLate));
  // The final newline of kQuestion is cut off so that the typed 0.6 continues the prompt line.
  EXPECT_EQ(answers.screenAt(2), std::string(kQuestion, std::strlen(kQuestion) - 1) + R"( 0.6

Enter your selection number > 3.4

Enter your selection number >
)");
  EXPECT_EQ(test.readFile("MAIL/ECHO/1.MSG"), testing::storedFile(kLate));
}

TEST_F(OverflowTest, AfterReadingTheStopSlotIsLastRead) {
  // Read up to slot 2 of 3: slots 1 and 2 take new messages, then it asks.
  answers.type("3");
  runWith({testing::areaRecord("ECHO", "MAIL\\ECHO", 3, 2, 3, 0)},
          Packet().message(kEcho).message(kEcho).message(kLate));
  EXPECT_EQ(answers.screenAt(0), kQuestion);
  // The third message was due in slot 3 when the question came, and skipping it leaves no file
  // there.
  EXPECT_FALSE(test.exists("MAIL/ECHO/3.MSG"));
  EXPECT_EQ(echoCounters(), (Counters{0, 2, 0}));
}

TEST_F(OverflowTest, AnAreaWithNothingReadAsksBeforeItsFirstMessage) {
  answers.type("3");
  // Slot 4 of 5 was filled last, so the first message is due in slot 5. It is skipped, and the
  // middle counter stays at 4.
  runWith({testing::areaRecord("ECHO", "MAIL\\ECHO", 5, 0, 4, 0)}, Packet().message(kEcho));
  EXPECT_EQ(answers.screenAt(0), kQuestion);
  EXPECT_FALSE(test.exists("MAIL/ECHO/5.MSG"));
  EXPECT_EQ(echoCounters(), (Counters{0, 4, 0}));
}

TEST_F(OverflowTest, SkipDropsTheRestOfTheStretchAndTheLogCountsOnlyStoredOnes) {
  answers.type("3");
  runWith({testing::areaRecord("ECHO", "MAIL\\ECHO", 2),
           testing::areaRecord("OTHER", "MAIL\\OTHER", 9)},
          Packet().message(kEcho).message(kEcho).message(kLate).message(kLate).message(kOther));
  EXPECT_EQ(test.readFile("MAIL/ECHO/1.MSG"), testing::storedFile(kEcho));
  EXPECT_EQ(echoCounters(), (Counters{0, 2, 0}));
  EXPECT_EQ(test.readFile("MAIL/OTHER/1.MSG"), testing::storedFile(kOther));
  EXPECT_FALSE(test.exists("OVERFLOW.TXT"));
  // ECHO counts 2 and OTHER 1: the two late messages dropped by the skip are missing from the log.
  EXPECT_EQ(test.readFile("MESSAGE.LOG"),
            "   DATE       TIME\r\n07-14-1988  21:05:33        2       1  \r\n");
}

TEST_F(OverflowTest, CopyAppendsEveryPacketLineUntilTheNextArea) {
  // Text already in the file must survive, which shows that copying appends.
  test.writeFile("OVERFLOW.TXT", "earlier\r\n");
  answers.type("2");
  // The stray line between the two messages belongs to the stretch and is copied too, while
  // "after" follows the OTHER message and is not.
  Packet copied = Packet().message(kLate).line("between").message(kLate);
  runWith(
      {testing::areaRecord("ECHO", "MAIL\\ECHO", 1),
       testing::areaRecord("OTHER", "MAIL\\OTHER", 9)},
      Packet().message(kEcho).message(kLate).line("between").message(kLate).message(kOther).line(
          "after"));
  EXPECT_EQ(test.readFile("OVERFLOW.TXT"), "earlier\r\n" + copied.bytes());
  EXPECT_EQ(test.readFile("MAIL/ECHO/1.MSG"), testing::storedFile(kEcho));
  EXPECT_EQ(echoCounters(), (Counters{0, 1, 0}));
  EXPECT_EQ(test.readFile("MAIL/OTHER/1.MSG"), testing::storedFile(kOther));
}

// 1.5 lies within 1 to 3 but equals neither 1 nor 3, so it copies. The second area asks for
// itself, since an answer holds only for the stay in one area.
TEST_F(OverflowTest, AFractionalAnswerCopiesAndTwoCopiesFollowInPacketOrder) {
  answers.type("1.5").type("2");
  Message otherLate = kLate;
  otherLate.tag = "OTHER";
  runWith({testing::areaRecord("ECHO", "MAIL\\ECHO", 1),
           testing::areaRecord("OTHER", "MAIL\\OTHER", 1)},
          Packet().message(kEcho).message(kLate).message(kOther).message(otherLate));
  EXPECT_EQ(test.readFile("OVERFLOW.TXT"), Packet().message(kLate).message(otherLate).bytes());
  EXPECT_EQ(testing::countersOf(testing::readArea(test, 2)), (Counters{0, 1, 0}));
}

TEST_F(OverflowTest, AStopSlotMessageWithoutOriginDoesNotAsk) {
  Message noOrigin{.tag = "ECHO", .body = {"cut short"}};
  runWith({testing::areaRecord("ECHO", "MAIL\\ECHO", 1)},
          Packet().message(noOrigin).message(kLate));
  EXPECT_EQ(test.readFile("MAIL/ECHO/1.MSG"), testing::storedFile(kLate));
  // No key was awaited, so the question never came up; the last counter therefore keeps its 1
  // instead of being cleared by askOverflow.
  EXPECT_EQ(test.keyboard.framesAtKeys.size(), 0u);
  EXPECT_EQ(echoCounters(), (Counters{0, 1, 1}));
}

}  // namespace
}  // namespace importer
