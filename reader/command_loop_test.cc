/*
 * Runs the reader on a simulated platform with a list of typed answers, then compares the screens,
 * the exit status and the bytes of MESSAGE.DAT. Screen i is what stood before answer i was read,
 * and the last one is what remains after them all. When the answers run out before the program
 * ends, the status is 128 + SIGHUP, which tells a prompt still waiting from a normal end. The
 * command table is also checked directly, without a run.
 */
#include "reader/command_loop.h"

#include <gtest/gtest.h>

#include <csignal>

#include "base/session.h"
#include "base/testing/either_set_areas.h"
#include "base/testing/test_platform.h"
#include "reader/reader_test_support.h"

namespace reader {
namespace {

using testing::areaRecord;
using testing::kPromptRow;
using testing::readArea;
using testing::runReader;
using testing::writeAreas;
using testing::writeSlots;

struct CommandCase {
  const char* answer;
  Command expected;
};

TEST(CommandOfTest, TheFirstMatchingRowOfTheTable) {
  // Letters count only as the whole answer, so "x " and "exit" match nothing, while a number may
  // have text after it. Fractions are rounded before the range check: 2.5 gives 2, 100.4 gives 100
  // and is accepted, 100.6 gives 101 and is refused.
  const CommandCase cases[] = {
      {"X", {Command::kExit}},          {"x", {Command::kExit}},
      {"A", {Command::kArea}},          {"a", {Command::kArea}},
      {"S", {Command::kSave}},          {"s", {Command::kSave}},
      {"P", {Command::kPrint}},         {"p", {Command::kPrint}},
      {"N", {Command::kNext}},          {"n", {Command::kNext}},
      {"", {Command::kNext}},           {"H", {Command::kHelp}},
      {"h", {Command::kHelp}},          {"12", {Command::kJump, 12}},
      {"12abc", {Command::kJump, 12}},  {"100", {Command::kJump, 100}},
      {"101", {Command::kNone}},        {"0", {Command::kNone}},
      {"-3", {Command::kNone}},         {"2.6", {Command::kJump, 3}},
      {"2.5", {Command::kJump, 2}},     {"0.4", {Command::kNone}},
      {"100.4", {Command::kJump, 100}}, {"100.6", {Command::kNone}},
      {"x ", {Command::kNone}},         {"exit", {Command::kNone}},
      {"help", {Command::kNone}},       {"e", {Command::kNone}},
      {"q", {Command::kNone}},          {"?", {Command::kNone}},
      {"L", {Command::kList}},          {"l", {Command::kList}},
      {"F", {Command::kFind}},          {"f", {Command::kFind}},
      {"list", {Command::kNone}},       {"find", {Command::kNone}},
  };
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(std::string("answer \"") + c.answer + "\"");
    EXPECT_EQ(commandOf(c.answer, 100), c.expected);
  }
}

// Two areas: MAIL\ECHO1 with unread messages 1 to 3, MAIL\ECHO2 read
// to its end.
class CommandLoopTest : public ::testing::Test {
 protected:
  CommandLoopTest() {
    // The last two numbers are the last read and the last message: 0 of 3 leaves area 1 unread, 2
    // of 2 leaves nothing in area 2.
    writeAreas(test, {areaRecord("General chat", "MAIL\\ECHO1", 100, 0, 3),
                      areaRecord("Programming", "MAIL\\ECHO2", 10, 2, 2)});
    writeSlots(test, "MAIL/ECHO1", {1, 2, 3});
    writeSlots(test, "MAIL/ECHO2", {1, 2});
    // Taken before any run, both to show that a record was left alone and to give fresh platforms
    // the same areas. It holds no message files, so it is enough only for tests that never enter
    // an area.
    before = test.readFile("MESSAGE.DAT");
  }
  mb::testing::TestPlatform test;
  std::string before;
};

// Ends right after the prompt without a line end, so that a test can append the typed answer.
const std::string kMenu = R"(                                   LORIKET v1.12

                              Available Message Areas


  *   1    General chat
      2    Programming

Area Number >)";

const char* const kCredits = R"(

              You've been using...

                                  Homegrown software from TAVO
)";

TEST_F(CommandLoopTest, TheMenuMarksAreasWithUnreadMessages) {
  auto result = runReader(test, {"0"});
  EXPECT_EQ(result.screens[0], kMenu + "\n");
  EXPECT_EQ(result.status, mb::kExitNormal);
  EXPECT_EQ(result.screens.back(), kCredits);
}

TEST(AreaMenuTest, DescriptionsOfEitherCharacterSetAreDrawnAsCharacters) {
  mb::testing::TestPlatform test;
  test.writeFile("MESSAGE.DAT", mb::testing::bytesOf(mb::testing::eitherSetAreas()));
  runReader(test, {});
  EXPECT_EQ(mb::testing::trimmedFrame(test.terminal.lastShownFrame()),
            R"(                                   LORIKET v1.12

                              Available Message Areas


  *   1    Café Müller ╔═╗ ░▒▓
      2    Tech talk — café, Zoë, José
      3    会議室 東京大学 — 予定表

Area Number >
)");
}

TEST_F(CommandLoopTest, AShortLastRecordIsListedAsAnArea) {
  // Cut at 60 bytes, the record still counts as an area and can be entered. The description is 48
  // characters wide, so 16 on disk leave 32 zeros in the row.
  mb::RecordBuffer tail = areaRecord("Short tail area", "MAIL\\TAIL", 10, 0, 0).encode();
  test.writeFile("MESSAGE.DAT",
                 before + std::string(reinterpret_cast<const char*>(tail.data()), 60));
  auto result = runReader(test, {"3"});
  // The missing bytes read as zeros: 16 characters of the description
  // are on disk.
  std::string row = "      3    Short tail area " + std::string(32, '\0');
  EXPECT_EQ(result.screens.back().substr(result.screens.back().find("      3 ")),
            row +
                "\n"
                "\n"
                "Area Number >3\n"
                "\n"
                "[ 0 ] Last Message is 0\n"
                "\n" +
                std::string(kPromptRow) + "\n");
}

struct AreaAnswerCase {
  const char* answer;
  bool endsProgram;  // else it is asked again
};

TEST_F(CommandLoopTest, AnswersAtTheAreaPrompt) {
  // The answer is rounded before it is judged: 0.4 and 0.5 become 0 and end the program, as do an
  // empty answer and a word. 2.6 becomes 3, which is refused because only two areas are listed.
  const AreaAnswerCase cases[] = {
      {"", true},    {"0", true},   {"word", true}, {"0.4", true},
      {"0.5", true}, {"-1", false}, {"3", false},   {"2.6", false},
  };
  for (const AreaAnswerCase& c : cases) {
    SCOPED_TRACE(std::string("answer \"") + c.answer + "\"");
    mb::testing::TestPlatform fresh;
    fresh.writeFile("MESSAGE.DAT", before);
    auto result = runReader(fresh, {c.answer});
    if (c.endsProgram) {
      EXPECT_EQ(result.status, mb::kExitNormal);
      EXPECT_EQ(result.screens.back(), kCredits);
    } else {
      EXPECT_EQ(result.status, 128 + SIGHUP);
      // After a refused answer only the prompt comes again, below an empty row; the list is not
      // drawn a second time.
      EXPECT_EQ(result.screens.back(), kMenu + c.answer + "\n\nArea Number >\n");
    }
  }
}

TEST_F(CommandLoopTest, AFractionalAreaNumberIsRounded) {
  auto result = runReader(test, {"1.6"});
  EXPECT_EQ(result.screens.back(), kMenu + R"(1.6

[ 2 ] Last Message is 2

Command:  H)elp  eXit  S)ave  P)rint  A)rea  #  N)ext  >
)");
}

TEST_F(CommandLoopTest, OtherAnswersGiveThePromptAgain) {
  // 0 ends the program at the area prompt but is no command here, and 101 lies above this area's
  // limit of 100.
  auto result = runReader(test, {"1", "e", "101", "0"});
  std::string screen = result.screens.back();
  EXPECT_EQ(screen.substr(screen.find("[ 0 ]")), std::string(R"([ 0 ] Last Message is 3

)") + kPromptRow + "e\n\n" + kPromptRow + "101\n\n" + kPromptRow +
                                                     "0\n\n" + kPromptRow + "\n");
}

TEST_F(CommandLoopTest, TheHelpScreen) {
  auto result = runReader(test, {"1", "h"});
  EXPECT_EQ(result.screens.back(), R"(
                         Message Reader Command Help


   Command      Function               Description

      X           Exit          Stop reading messages and return to DOS

      S           Save          Save this message to a file. Use this file in
                                your word processor to quote replies

      P           Print         Send this message to your printer

      A           Area          Switch to another message area

      #           Msg Number    Enter a number at the command  prompt to go to
                                a specific message.

      N           Next msg      Reads the next message. <ENTER> also does this.
      L           List          List the messages of this area
      F           Find          List the messages that contain a text
  For more information, see READER.DOC

Command:  H)elp  eXit  S)ave  P)rint  A)rea  #  N)ext  >
)");
}

TEST_F(CommandLoopTest, ExitBeforeReadingLeavesTheRecordAsItWas) {
  auto result = runReader(test, {"1", "X"});
  EXPECT_EQ(result.status, mb::kExitNormal);
  EXPECT_EQ(result.screens.back(), kCredits);
  // No message was opened, so even neverRead must stay as it was: the file is compared byte for
  // byte.
  EXPECT_EQ(test.readFile("MESSAGE.DAT"), before);
}

TEST_F(CommandLoopTest, ExitAfterReadingStoresThePosition) {
  auto result = runReader(test, {"1", "", "x"});
  EXPECT_EQ(result.status, mb::kExitNormal);
  mb::AreaRecord expected = areaRecord("General chat", "MAIL\\ECHO1", 100, 1, 3);
  expected.neverRead = 0;
  // The encoded records are compared whole, so a change in a field other than the position and
  // neverRead would show too.
  EXPECT_EQ(readArea(test, 1).encode(), expected.encode());
  EXPECT_EQ(test.readFile("MESSAGE.DAT").substr(128), before.substr(128));
}

TEST_F(CommandLoopTest, ReadingToTheEndClearsTheMarkInTheMenu) {
  // Three times N reads messages 1 to 3, the fourth meets the end of the area, and the empty
  // answer dismisses that notice. The menu then comes without an A, as screen 6.
  auto result = runReader(test, {"1", "N", "N", "N", "N", "", "0"});
  std::string menu = result.screens[6];
  EXPECT_EQ(menu.substr(menu.find("\n\n\n     ")),
            "\n\n\n      1    General chat\n      2    Programming\n\nArea Number >\n");
  EXPECT_EQ(readArea(test, 1).lastRead, 3);
}

TEST_F(CommandLoopTest, AreaChangeStoresThePositionAndEntersTheNewArea) {
  // At the command prompt 2 jumps to a message; after A it chooses an area. Message 3 stays
  // unread, so area 1 keeps its mark. The jump back to message 1 in area 2 lowers the stored
  // position from 2 to 1.
  auto result = runReader(test, {"1", "2", "A", "2", "1", "X"});
  EXPECT_NE(result.screens[2].find("Message # 2"), std::string::npos);
  EXPECT_NE(result.screens[3].find("\n  *   1    General chat\n"), std::string::npos);
  EXPECT_NE(result.screens[4].find("[ 2 ] Last Message is 2"), std::string::npos);
  EXPECT_NE(result.screens[5].find("Message # 1"), std::string::npos);
  EXPECT_EQ(readArea(test, 1).lastRead, 2);
  EXPECT_EQ(readArea(test, 2).lastRead, 1);
}

TEST_F(CommandLoopTest, TheCreditsWaitThreeSecondsAlsoAcrossMidnight) {
  // From 23:59:59 a wait of three seconds passes midnight, where the time of day starts again at
  // zero; from 23:59:00 it does not.
  for (int second : {0, 59}) {
    SCOPED_TRACE(second);
    mb::testing::TestPlatform fresh;
    fresh.writeFile("MESSAGE.DAT", before);
    fresh.clock.setTime(23, 59, second);
    auto result = runReader(fresh, {"0"});
    EXPECT_EQ(result.screens.back(), kCredits);
    EXPECT_DOUBLE_EQ(fresh.clock.slept, 3.0);
  }
}

}  // namespace
}  // namespace reader
