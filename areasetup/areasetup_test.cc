#include "areasetup/areasetup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/session.h"
#include "base/testing/area_bytes.h"
#include "base/testing/either_set_areas.h"
#include "base/testing/exit_status.h"
#include "base/testing/test_platform.h"

namespace areasetup {
namespace {

// A golden screen: a raw string whose first line break only opens it.
std::string screen(std::string_view text) { return std::string(text.substr(1)); }

using mb::testing::bytesOf;
using mb::testing::kExitHangup;
using mb::testing::SpelledArea;

// The fake clock's time: the stamp of every area created in a test.
const std::string kNow = "07-14-1988 21:05:33";

// The counters 40 and 57 are not zero, so a test can see that editing this area leaves them alone.
const SpelledArea kModems{"MODEMS", "C:\\MSG\\MODEMS\\@", "Modem talk", 100, 40, 57,
                          0,        "01-02-1988 10:00:00"};
// Its maximum of 50 is the value that must survive when an answer to the maximum question is not
// usable.
const SpelledArea kChat{"CHAT", "C:\\MSG\\CHAT\\@",   "General chat", 50, 0, 0,
                        1,      "02-03-1988 11:00:00"};
// As the last area listed, it supplies the values that a new area takes for empty answers; its
// counters of 12 must not be carried over.
const SpelledArea kPascal{"PASCAL", "C:\\MSG\\PASCAL\\@", "Pascal programming", 250, 12, 12,
                          0,        "03-04-1988 12:00:00"};
const std::vector<SpelledArea> kThreeAreas{kModems, kChat, kPascal};

// Expected screens append the area number prompt and whatever follows it to this text, so it ends
// just after the line break of the third area.
const std::string kThreeAreaList = screen(R"(

                              Available Message Areas


 1    Modem talk
 2    General chat
 3    Pascal programming
)");

class AreaSetupTest : public ::testing::Test {
 protected:
  void giveAreas(const std::vector<SpelledArea>& records) {
    test.writeFile("MESSAGE.DAT", bytesOf(records));
  }
  // All keys are queued before the run starts, so they must cover every question in order,
  // including the final 0 or Enter at the area number when a normal end is expected.
  int runWith(std::string_view keys) {
    test.keyboard.type(keys);
    return run(test.platform());
  }
  std::string directory() const { return test.readFile("MESSAGE.DAT"); }

  mb::testing::TestPlatform test;
};

// --- A new directory ---------------------------------------------------

const std::string kNewDirectoryQuestions = screen(R"(



MESSAGE.DAT NOT FOUND
CREATING A NEW ONE

ENTER DATA FOR AREA #1


KESTRA Area Identification >ECHO1

Directory for this Message Area >MAIL\ECHO1

Message Area Description >First echo

Maximum Number of Messages >100
)");

TEST_F(AreaSetupTest, AMissingOrEmptyDirectoryStartsWithAreaOne) {
  // A missing and an empty file must behave alike, since the program opens the file first and then
  // looks only at its length.
  for (bool empty : {false, true}) {
    mb::testing::TestPlatform fresh;
    if (empty) fresh.writeFile("MESSAGE.DAT", "");
    fresh.keyboard.type("ECHO1\nMAIL\\ECHO1\nFirst echo\n100");
    // The keys end before the last Enter: nothing is written yet.
    EXPECT_EQ(run(fresh.platform()), kExitHangup) << "empty " << empty;
    EXPECT_EQ(fresh.screen(), kNewDirectoryQuestions) << "empty " << empty;
    // Opening alone makes the file; it stays at length 0 until all four questions are answered.
    EXPECT_TRUE(fresh.exists("MESSAGE.DAT"));
    EXPECT_EQ(fresh.readFile("MESSAGE.DAT"), "") << "empty " << empty;
  }
}

TEST_F(AreaSetupTest, TheFirstAreaIsWrittenAndListed) {
  // Four answers define area 1, then the list appears without a further key and the 0 ends the
  // program there.
  EXPECT_EQ(runWith("ECHO1\nMAIL\\ECHO1\nFirst echo\n100\n0\n"), mb::kExitNormal);
  EXPECT_EQ(directory(), bytesOf({{"ECHO1", "MAIL\\ECHO1\\@", "First echo", 100, 0, 0, 1, kNow}}));
  EXPECT_FALSE(test.exists("MAIL")) << "the directory is neither made nor checked";
  EXPECT_EQ(test.screen(), screen(R"(

                              Available Message Areas


 1    First echo

Area Number >0
)"));
}

TEST_F(AreaSetupTest, TheFirstAreaStartsAsBlanksAndZeros) {
  // Only the directory and the maximum are given; the empty answers keep the blank identification
  // and description of a record that nothing has been read into.
  EXPECT_EQ(runWith("\nMAIL\n\n7\n0\n"), mb::kExitNormal);
  EXPECT_EQ(directory(), bytesOf({{"", "MAIL\\@", "", 7, 0, 0, 1, kNow}}));
}

// With nothing to keep, the first area must be given a maximum.
TEST_F(AreaSetupTest, TheFirstAreaAsksAgainForAMaximumNotAboveZero) {
  for (std::string answer : {"", "0", "-5", "abc", "0.4"}) {
    mb::testing::TestPlatform fresh;
    // The answer under test comes fourth, after an empty identification, MAIL and an empty
    // description. It is refused, and the keys run out at the repeated question.
    fresh.keyboard.type("\nMAIL\n\n" + answer + "\n");
    EXPECT_EQ(run(fresh.platform()), kExitHangup);
    EXPECT_EQ(fresh.screen(), screen(R"(



MESSAGE.DAT NOT FOUND
CREATING A NEW ONE

ENTER DATA FOR AREA #1


KESTRA Area Identification >

Directory for this Message Area >MAIL

Message Area Description >

Maximum Number of Messages >)" + answer +
                                     R"(
Data Error - Maximum must be 1 to 32767

Maximum Number of Messages >
)")) << answer;
    EXPECT_EQ(fresh.readFile("MESSAGE.DAT"), "") << answer;
  }
}

// --- The area list and the area number ---------------------------------

TEST_F(AreaSetupTest, DescriptionsOfEitherCharacterSetAreDrawnAsCharacters) {
  giveAreas(mb::testing::eitherSetAreas());
  EXPECT_EQ(runWith("0\n"), mb::kExitNormal);
  EXPECT_EQ(mb::testing::trimmedFrame(test.terminal.lastShownFrame()), screen(R"(

                              Available Message Areas


 1    Café Müller ╔═╗ ░▒▓
 2    Tech talk — café, Zoë, José
 3    会議室 東京大学 — 予定表

Area Number >0
)"));
}

TEST_F(AreaSetupTest, EnterAloneAtTheAreaNumberEndsTheProgram) {
  giveAreas(kThreeAreas);
  // An empty answer counts as 0, the number that ends the program.
  EXPECT_EQ(runWith("\n"), mb::kExitNormal);
  EXPECT_EQ(test.screen(), kThreeAreaList + "\nArea Number >\n");
  EXPECT_EQ(directory(), bytesOf(kThreeAreas));
}

TEST_F(AreaSetupTest, AnAreaNumberOutOfRangeIsAskedAgainSilently) {
  giveAreas(kThreeAreas);
  // With three areas listed, 0 to 4 are accepted, 4 being a new area. 4.6 is refused because it is
  // rounded to 5 first.
  EXPECT_EQ(runWith("-1\n5\n4.6\n0\n"), mb::kExitNormal);
  EXPECT_EQ(test.screen(), kThreeAreaList + screen(R"(

Area Number >-1

Area Number >5

Area Number >4.6

Area Number >0
)"));
  EXPECT_EQ(directory(), bytesOf(kThreeAreas));
}

// Fractions are taken as their nearest whole number, halfway to even,
// before the tests: 0.3 ends the program instead of addressing record 0.
TEST_F(AreaSetupTest, AFractionalAreaNumberIsTakenWhole) {
  struct Case {
    const char* answer;
    int chosen;  // 0: the program ends; 4: a new area
  };
  // The pair 1.5 and 2.5 shows halfway cases going to the even number: both choose area 2. 3.6 and
  // 4.4 both round to 4 and so start a new area.
  const Case cases[] = {{"0.3", 0}, {"-0.4", 0}, {"1.5", 2}, {"2.5", 2},
                        {"0.6", 1}, {"3.6", 4},  {"4.4", 4}};
  for (const Case& c : cases) {
    mb::testing::TestPlatform fresh;
    fresh.writeFile("MESSAGE.DAT", bytesOf(kThreeAreas));
    std::string keys = std::string(c.answer) + "\n";
    // A chosen area then gets an empty identification, a new directory, a new description and an
    // empty maximum, followed by the 0 that ends the run at the next list.
    if (c.chosen != 0) keys += "\nC:\\MSG\\EDITED\nEdited\n\n0\n";
    fresh.keyboard.type(keys);
    EXPECT_EQ(run(fresh.platform()), mb::kExitNormal) << c.answer;

    std::vector<SpelledArea> expected = kThreeAreas;
    // The new record starts with the identification and the maximum of area 3, the last one
    // listed, but with fresh counters and the clock's stamp; its directory and description are
    // filled in below, as for an edited area.
    if (c.chosen == 4)
      expected.push_back({kPascal.areaId, "", "", kPascal.maxMessages, 0, 0, 1, kNow});
    if (c.chosen != 0) {
      expected[c.chosen - 1].areaDir = "C:\\MSG\\EDITED\\@";
      expected[c.chosen - 1].description = "Edited";
    }
    EXPECT_EQ(fresh.readFile("MESSAGE.DAT"), bytesOf(expected)) << c.answer;
  }
}

TEST_F(AreaSetupTest, APartialTrailingRecordIsListedAsOneMoreArea) {
  // The file is 128 + 92 = 220 bytes long. The cut falls right after the description, which ends
  // at byte 92, so the second line can still show its whole text.
  test.writeFile("MESSAGE.DAT", bytesOf(kModems) + bytesOf(kChat).substr(0, 92));
  EXPECT_EQ(runWith("0\n"), mb::kExitNormal);
  EXPECT_EQ(test.screen(), screen(R"(

                              Available Message Areas


 1    Modem talk
 2    General chat

Area Number >0
)"));
}

// --- Editing an area ---------------------------------------------------

TEST_F(AreaSetupTest, EditingAsksTheFourQuestionsAfterBlankLines) {
  giveAreas(kThreeAreas);
  // The last Enter is left out on purpose: with it the record would be written and the next list
  // would replace the questions on the screen.
  EXPECT_EQ(runWith("2\nCHATTER\n\nChat and more\n75"), kExitHangup);
  EXPECT_EQ(test.screen(), kThreeAreaList + screen(R"(

Area Number >2

KESTRA Area Identification >CHATTER

Directory for this Message Area >

Message Area Description >Chat and more

Maximum Number of Messages >75
)"));
}

TEST_F(AreaSetupTest, EditingChangesTheAnsweredFieldsOnly) {
  giveAreas(kThreeAreas);
  // The empty second answer must keep the directory, and the counters and the stamp are never
  // asked for, so three fields change in one record.
  EXPECT_EQ(runWith("2\nCHATTER\n\nChat and more\n75\n0\n"), mb::kExitNormal);
  SpelledArea chat = kChat;
  chat.areaId = "CHATTER";
  chat.description = "Chat and more";
  chat.maxMessages = 75;
  EXPECT_EQ(directory(), bytesOf({kModems, chat, kPascal}));
  // The list shown after the write already has the new description, so it must come from the file
  // as just written.
  EXPECT_EQ(test.screen(), screen(R"(

                              Available Message Areas


 1    Modem talk
 2    Chat and more
 3    Pascal programming

Area Number >0
)"));
}

TEST_F(AreaSetupTest, EditingWithEnterAloneWritesTheRecordBackUnchanged) {
  giveAreas(kThreeAreas);
  // The record is still written after four empty answers, so this also proves that decoding and
  // encoding a record loses nothing.
  EXPECT_EQ(runWith("1\n\n\n\n\n0\n"), mb::kExitNormal);
  EXPECT_EQ(directory(), bytesOf(kThreeAreas));
}

TEST_F(AreaSetupTest, TextAnswersAreCutToTheirFieldsAndTakenUpToAComma) {
  giveAreas(kThreeAreas);
  // The identification has 15 characters and its field 12, which leaves "A-VERY-LONG-". The
  // description ends at the comma.
  EXPECT_EQ(runWith("2\nA-VERY-LONG-TAG\n\nOne, two\n\n0\n"), mb::kExitNormal);
  SpelledArea chat = kChat;
  chat.areaId = "A-VERY-LONG-";
  chat.description = "One";
  EXPECT_EQ(directory(), bytesOf({kModems, chat, kPascal}));
}

// A typed maximum and the value that area 2 must hold afterwards, where 50 means that the old one
// was kept.
struct MaximumCase {
  const char* answer;
  int stored;
};

TEST_F(AreaSetupTest, TheMaximumAnswerIsStoredOrKept) {
  // "abc" and "0.4" both come to 0 and keep 50, as Enter alone does; "32767.4" rounds down into
  // the range and is stored.
  const MaximumCase cases[] = {{"250", 250}, {"", 50},    {"0", 50},          {"-3", 50},
                               {"abc", 50},  {"0.4", 50}, {"32767.4", 32767}, {"1.5", 2}};
  for (const MaximumCase& c : cases) {
    mb::testing::TestPlatform fresh;
    fresh.writeFile("MESSAGE.DAT", bytesOf(kThreeAreas));
    fresh.keyboard.type(std::string("2\n\n\n\n") + c.answer + "\n0\n");
    EXPECT_EQ(run(fresh.platform()), mb::kExitNormal) << c.answer;
    SpelledArea chat = kChat;
    chat.maxMessages = c.stored;
    EXPECT_EQ(fresh.readFile("MESSAGE.DAT"), bytesOf({kModems, chat, kPascal})) << c.answer;
  }
}

// A maximum that a 16-bit field cannot hold is refused instead of
// ending the program with failure 6.
TEST_F(AreaSetupTest, AMaximumAbove32767IsAskedAgain) {
  for (std::string answer : {"32768", "32767.5", "40000", "1E9"}) {
    mb::testing::TestPlatform fresh;
    fresh.writeFile("MESSAGE.DAT", bytesOf(kThreeAreas));
    // Area 2 has a usable maximum of 50, yet a number that is too large does not fall back to it;
    // only answers of 0 or below do.
    fresh.keyboard.type("2\n\n\n\n" + answer + "\n");
    EXPECT_EQ(run(fresh.platform()), kExitHangup) << answer;
    EXPECT_EQ(fresh.screen(), kThreeAreaList + screen(R"(

Area Number >2

KESTRA Area Identification >

Directory for this Message Area >

Message Area Description >

Maximum Number of Messages >)" + answer + R"(
Data Error - Maximum must be 1 to 32767

Maximum Number of Messages >
)")) << answer;
  }
  // A refusal repeats only its own question: after 40000 the 75 is taken, and the earlier empty
  // answers still stand.
  giveAreas(kThreeAreas);
  EXPECT_EQ(runWith("2\n\n\n\n40000\n75\n0\n"), mb::kExitNormal);
  SpelledArea chat = kChat;
  chat.maxMessages = 75;
  EXPECT_EQ(directory(), bytesOf({kModems, chat, kPascal}));
}

// --- New areas ---------------------------------------------------------

TEST_F(AreaSetupTest, ANewAreaTakesTheLastListedAreasValuesForEmptyAnswers) {
  giveAreas(kThreeAreas);
  // The directory is the one answer that has to be typed, since a new area may not inherit the
  // directory of area 3.
  EXPECT_EQ(runWith("4\n\nC:\\MSG\\NEW\n\n\n0\n"), mb::kExitNormal);
  EXPECT_EQ(directory(),
            bytesOf({kModems,
                     kChat,
                     kPascal,
                     {"PASCAL", "C:\\MSG\\NEW\\@", "Pascal programming", 250, 0, 0, 1, kNow}}));
  EXPECT_EQ(test.screen(), kThreeAreaList + " 4    Pascal programming\n\nArea Number >0\n");
}

TEST_F(AreaSetupTest, EditingAnAreaKeepsItsCountersAndStamp) {
  giveAreas(kThreeAreas);
  // A clock time that differs from the stored stamp would show up in the record if editing stamped
  // it again.
  test.clock.setTime(23, 59, 58);
  EXPECT_EQ(runWith("1\nMODEM2\nC:\\MSG\\MODEM2\nModems again\n90\n0\n"), mb::kExitNormal);
  EXPECT_EQ(directory(), bytesOf({{"MODEM2", "C:\\MSG\\MODEM2\\@", "Modems again", 90, 40, 57, 0,
                                   "01-02-1988 10:00:00"},
                                  kChat,
                                  kPascal}));
}

// A typed directory and the field text expected for it, marker included.
struct DirectoryCase {
  const char* answer;
  const char* stored;
};

TEST_F(AreaSetupTest, ADirectoryIsStoredWithItsMarker) {
  // The second path has exactly 30 characters, which with the two of the marker fill the 32-byte
  // field. A typed trailing backslash is kept in front of the marker, and a directory below one in
  // use counts as different.
  const DirectoryCase cases[] = {
      {"C:\\MSGS\\MODEM", "C:\\MSGS\\MODEM\\@"},
      {"C:\\MSGS\\THIRTY-CHARACTERS-LONG", "C:\\MSGS\\THIRTY-CHARACTERS-LONG\\@"},
      {"MAIL\\", "MAIL\\\\@"},
      {"C:\\MSG\\PART,REST", "C:\\MSG\\PART\\@"},
      {"C:\\MSG\\MODEMS\\SUB", "C:\\MSG\\MODEMS\\SUB\\@"},
  };
  for (const DirectoryCase& c : cases) {
    mb::testing::TestPlatform fresh;
    fresh.writeFile("MESSAGE.DAT", bytesOf(kThreeAreas));
    fresh.keyboard.type(std::string("4\nNEW\n") + c.answer + "\nNew area\n10\n0\n");
    EXPECT_EQ(run(fresh.platform()), mb::kExitNormal) << c.answer;
    EXPECT_EQ(fresh.readFile("MESSAGE.DAT"),
              bytesOf({kModems, kChat, kPascal, {"NEW", c.stored, "New area", 10, 0, 0, 1, kNow}}))
        << c.answer;
  }
}

// The number typed at the area prompt, the directory answer, and the text that must follow it;
// area 4 is a new one, area 1 an edited one.
struct RefusalCase {
  const char* area;
  std::string answer;
  const char* refusal;
};

// A directory field must end in its marker, and no two areas may share a
// directory; such answers are refused and the question is asked again.
TEST_F(AreaSetupTest, ADirectoryThatCannotBeStoredIsAskedAgain) {
  // The long paths have 31 characters, one more than fits beside the marker. The empty answer is
  // tried with area 4 only, because an existing area would keep its directory.
  const RefusalCase cases[] = {
      {"4", "", "Data Error - Directory Required"},
      {"4", "C:\\MSGS\\THIRTY-ONE-CHARACTERS-X", "Data Error - Directory too long or contains @"},
      {"4", "C:\\MSG@X", "Data Error - Directory too long or contains @"},
      {"4", "C:\\MSG\\MODEMS", "Data Error - Directory Already Used"},
      {"4", "c:\\msg\\modems", "Data Error - Directory Already Used"},
      {"4", "C:/MSG/MODEMS", "Data Error - Directory Already Used"},
      {"4", "C:\\MSG\\MODEMS\\", "Data Error - Directory Already Used"},
      {"1", "C:\\MSG\\CHAT", "Data Error - Directory Already Used"},
      {"1", "C:\\MSGS\\THIRTY-ONE-CHARACTERS-X", "Data Error - Directory too long or contains @"},
  };
  for (const RefusalCase& c : cases) {
    mb::testing::TestPlatform fresh;
    fresh.writeFile("MESSAGE.DAT", bytesOf(kThreeAreas));
    fresh.keyboard.type(std::string(c.area) + "\nNEW\n" + c.answer + "\n");
    EXPECT_EQ(run(fresh.platform()), kExitHangup) << c.answer;
    EXPECT_EQ(fresh.screen(), kThreeAreaList + "\nArea Number >" + c.area +
                                  "\n\nKESTRA Area Identification >NEW\n"
                                  "\nDirectory for this Message Area >" +
                                  c.answer + "\n" + c.refusal +
                                  "\n\nDirectory for this Message Area >\n")
        << c.answer;
    EXPECT_EQ(fresh.readFile("MESSAGE.DAT"), bytesOf(kThreeAreas)) << c.answer;
  }
}

TEST_F(AreaSetupTest, ARefusedDirectoryCanBeFollowedByAGoodOne) {
  giveAreas(kThreeAreas);
  // Two refusals in a row, first for the empty answer and then for the directory of area 2 in
  // another spelling, leave NEW in place as the identification.
  EXPECT_EQ(runWith("4\nNEW\n\nc:/msg/chat\nC:\\MSG\\NEW\nNew area\n10\n0\n"), mb::kExitNormal);
  EXPECT_EQ(
      directory(),
      bytesOf(
          {kModems, kChat, kPascal, {"NEW", "C:\\MSG\\NEW\\@", "New area", 10, 0, 0, 1, kNow}}));
}

TEST_F(AreaSetupTest, AnEditedAreaMayKeepOrRetypeItsOwnDirectory) {
  giveAreas(kThreeAreas);
  // The chosen area is left out of the comparison, so its own directory in another spelling is
  // accepted. It is stored as typed, without a change of case or separators.
  EXPECT_EQ(runWith("1\n\nc:/msg/modems\n\n\n0\n"), mb::kExitNormal);
  SpelledArea modems = kModems;
  modems.areaDir = "c:/msg/modems\\@";
  EXPECT_EQ(directory(), bytesOf({modems, kChat, kPascal}));
}

// --- Failures: no handler, only the final report -----------------------

TEST_F(AreaSetupTest, AFailureEndsWithTheFinalReportOnly) {
  // The operation that fails, the error code it fails with, the keys needed to reach it, and the
  // screen that must be left.
  struct Case {
    const char* name;
    mb::testing::FaultyFileSystem::Operation operation;
    int code;
    const char* keys;
    std::string screen;
  };
  // Each report carries the step set before the failing operation: 10 for the open, 20 for the
  // list, 50 for the write. In the list case the heading is already on the screen when the first
  // read fails.
  const Case cases[] = {
      {"open", mb::testing::FaultyFileSystem::kOpen, mb::code::kPathAccessError, "",
       "\nError 75  at pgm-ctr: 10\n"},
      {"list", mb::testing::FaultyFileSystem::kRead, mb::code::kMediaError, "", screen(R"(

                              Available Message Areas



Error 72  at pgm-ctr: 20
)")},
      {"write", mb::testing::FaultyFileSystem::kWrite, mb::code::kDiskFull, "3\n\n\n\n\n",
       kThreeAreaList + screen(R"(

Area Number >3

KESTRA Area Identification >

Directory for this Message Area >

Message Area Description >

Maximum Number of Messages >

Error 61  at pgm-ctr: 50
)")},
  };
  for (const Case& c : cases) {
    mb::testing::TestPlatform fresh;
    fresh.writeFile("MESSAGE.DAT", bytesOf(kThreeAreas));
    fresh.fileSystem.failAt(c.operation, 1, c.code);
    fresh.keyboard.type(c.keys);
    EXPECT_EQ(run(fresh.platform()), mb::kExitReport) << c.name;
    EXPECT_EQ(fresh.screen(), c.screen) << c.name;
    // Even the failed write must leave the three records as they were.
    EXPECT_EQ(fresh.readFile("MESSAGE.DAT"), bytesOf(kThreeAreas)) << c.name;
  }
}

}  // namespace
}  // namespace areasetup
