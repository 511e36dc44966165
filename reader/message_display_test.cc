/*
 * Runs the whole reader on an area with one message and compares the screens it leaves, row by
 * row. The fixture stores the message, then runReader feeds the scripted answers and returns the
 * screens. Screen i is the one seen after i answers, so screens[2] follows "1" (the area) and "N"
 * (next message). The table of character set cases compares what a UTF-8 terminal shows instead,
 * and the ten megabyte test calls showMessage directly, so it must open the message itself first.
 */
#include "reader/message_display.h"

#include <gtest/gtest.h>

#include "base/session.h"
#include "base/testing/test_platform.h"
#include "reader/reader_test_support.h"
#include "reader/reading_position.h"

namespace reader {
namespace {

using testing::areaRecord;
using testing::AreaWalk;
using testing::messageBytes;
using testing::numberedLines;
using testing::readArea;
using testing::runReader;
using testing::writeAreas;

// The reader run on one area, MAIL\ECHO1, holding one message in slot 1.
class ShowTest : public ::testing::Test {
 protected:
  // Writes an area of 10 slots, read up to 0, newest message 1, so that N opens slot 1. It has to
  // run before runReader, and a test that changes header must do so before it builds the bytes.
  void store(const std::string& bytes) {
    writeAreas(test, {areaRecord("General", "MAIL\\ECHO1", 10, 0, 1)});
    test.makeDir("MAIL/ECHO1");
    test.writeFile("MAIL/ECHO1/1.MSG", bytes);
  }
  mb::MessageHeader header{"Alice Cooper        ", "Bob Dylan           ", "07-13-88 10:02",
                           "Paging"};
  mb::testing::TestPlatform test;
};

// Four header rows, 16 lines, an empty row, the position line, another empty row and the prompt
// make 24 rows, so no pause is needed.
TEST_F(ShowTest, SixteenLinesFitOneScreen) {
  store(messageBytes(header, numberedLines(16)));
  auto result = runReader(test, {"1", "N"});
  EXPECT_EQ(result.screens.back(),
            R"(From: Alice Cooper                                         07-13-88 10:02
To: Bob Dylan                                              Message # 1
Subject: Paging

line 1
line 2
line 3
line 4
line 5
line 6
line 7
line 8
line 9
line 10
line 11
line 12
line 13
line 14
line 15
line 16

[ 1 ] Last Message is 1

Command:  H)elp  eXit  S)ave  P)rint  A)rea  #  N)ext  >
)");
}

TEST_F(ShowTest, TheSeventeenthLinePausesAndStartsAScreenOfItsOwn) {
  std::vector<std::string> body = numberedLines(17);
  body[2] = "";  // an empty line counts as a line
  store(messageBytes(header, body));
  // The third answer is taken by the pause; its text has no meaning there.
  auto result = runReader(test, {"1", "N", "any key"});
  std::string head =
      "From: Alice Cooper                                         07-13-88 10:02\n"
      "To: Bob Dylan                                              Message # 1\n"
      "Subject: Paging\n"
      "\n";
  EXPECT_EQ(result.screens[2], head + R"(line 1
line 2

line 4
line 5
line 6
line 7
line 8
line 9
line 10
line 11
line 12
line 13
line 14
line 15
line 16

More...
)");
  EXPECT_EQ(result.screens.back(), head + R"(line 17

[ 1 ] Last Message is 1

Command:  H)elp  eXit  S)ave  P)rint  A)rea  #  N)ext  >
)");
}

TEST_F(ShowTest, EveryScreenOfALongMessageShowsTheSameHeader) {
  // 40 lines make screens of 16, 16 and 8, hence two pauses and two empty answers.
  store(messageBytes(header, numberedLines(40)));
  auto result = runReader(test, {"1", "N", "", ""});
  for (const std::string& screen : {result.screens[2], result.screens[3], result.screens[4]}) {
    EXPECT_EQ(screen.substr(0, screen.find("Subject")),
              "From: Alice Cooper                                         07-13-88 10:02\n"
              "To: Bob Dylan                                              Message # 1\n");
  }
  // The line ends around the text keep a search for one row from matching part of another.
  EXPECT_NE(result.screens[3].find("\nline 17\n"), std::string::npos);
  EXPECT_NE(result.screens[4].find("\nline 33\n"), std::string::npos);
  EXPECT_NE(result.screens[4].find("\nline 40\n\n[ 1 ] Last Message is 1\n"), std::string::npos);
}

TEST_F(ShowTest, ALongSenderPushesTheDateToTheNextRow) {
  // "From: " and 56 letters take 62 columns, past column 60 where the date begins, so the date
  // goes to the next row behind 59 blanks.
  header.from = std::string(56, 'f');
  store(messageBytes(header, {"body"}));
  auto result = runReader(test, {"1", "N"});
  EXPECT_EQ(result.screens.back(),
            "From: " + header.from + "\n" + std::string(59, ' ') + "07-13-88 10:02\n" +
                "To: Bob Dylan                                              Message # 1\n"
                "Subject: Paging\n\nbody\n\n[ 1 ] Last Message is 1\n\n"
                "Command:  H)elp  eXit  S)ave  P)rint  A)rea  #  N)ext  >\n");
}

// The bytes are the whole file as stored, not built by messageBytes, so that a file can stop in
// the middle of its header.
struct ShortFileCase {
  const char* name;
  std::string bytes;
  const char* firstRows;  // rows 1 to 3 of the screen
};

TEST_F(ShowTest, AMessageWithoutBodyOrCutInItsHeaderIsShown) {
  const ShortFileCase cases[] = {
      {"header line alone", "\"Ann\",\"Ben\",\"07-13-88\",\"Hi\"\r\n",
       "From: Ann                                                  07-13-88\n"
       "To: Ben                                                    Message # 1\n"
       "Subject: Hi\n"},
      {"cut inside the third item", "\"Ann\",\"Ben\",\"07-1",
       "From: Ann\n"
       "To: Ben                                                    Message # 1\n"
       "Subject:\n"},
      {"empty file", "",
       "From:\n"
       "To:                                                        Message # 1\n"
       "Subject:\n"},
  };
  for (const ShortFileCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a platform of its own, so no file or reading position is carried over from
    // the case before.
    mb::testing::TestPlatform fresh;
    writeAreas(fresh, {areaRecord("General", "MAIL\\ECHO1", 10, 0, 1)});
    fresh.makeDir("MAIL/ECHO1");
    fresh.writeFile("MAIL/ECHO1/1.MSG", c.bytes);
    auto result = runReader(fresh, {"1", "N"});
    // The answers run out at the prompt without an X, and the run then ends with the status of a
    // hang-up.
    EXPECT_EQ(result.status, 128 + SIGHUP);
    // With no body, the empty row after the header and the one before the position line stand
    // together. An item that is cut short counts as empty: "07-1 without its closing quote shows
    // no date.
    EXPECT_EQ(result.screens.back(),
              std::string(c.firstRows) +
                  "\n"
                  "\n"
                  "[ 1 ] Last Message is 1\n"
                  "\n"
                  "Command:  H)elp  eXit  S)ave  P)rint  A)rea  #  N)ext  >\n");
  }
}

TEST_F(ShowTest, TheEndOfTheAreaIsToldAndLeadsToTheMenu) {
  store(messageBytes(header, {"only line"}));
  auto result = runReader(test, {"1", "N", "N", ""});
  // The screen after the second N: it is not cleared, so the message, the echoed N and the notice
  // are all on it.
  std::string atEnd = result.screens[3];
  EXPECT_EQ(atEnd.substr(atEnd.find("only line")),
            "only line\n"
            "\n"
            "[ 1 ] Last Message is 1\n"
            "\n"
            "Command:  H)elp  eXit  S)ave  P)rint  A)rea  #  N)ext  >N\n"
            "\n"
            "End of Messages in this Area\n");
  // 35 blanks, 13 characters of title and the line end make the 49 compared.
  EXPECT_EQ(result.screens.back().substr(0, 49), std::string(35, ' ') + "LORIKET v1.12\n");
  // The N that found nothing leaves the stored reading position at 1.
  EXPECT_EQ(readArea(test, 1).lastRead, 1);
}

TEST(MessageDisplayTest, AMessageOfTenMegabytesIsShownAScreenAtATime) {
  const size_t size = 10u << 20;
  // Rounds up: 10485760 bytes give 41121 pieces, the last one of 160 bytes.
  const size_t pieces = (size + 254) / 255;  // no line ends: read in pieces of 255
  AreaWalk area(10, 0, 1, {});
  area.test.writeFile("MAIL/RING/1.MSG",
                      messageBytes({"Ann", "Ben", "today", "Big"}, {}) + std::string(size, 'x'));
  // showMessage displays the message that is open, so nextMessage has to open it first.
  ASSERT_EQ(nextMessage(area.state), Advance::kOpened);
  // A pause comes only when another piece follows 16 shown ones, hence the minus one: 41120 / 16 =
  // 2570 pauses. The answers are typed ahead because showMessage waits for them before it returns.
  // Pieces are counted here, not the screen rows that each one fills.
  for (size_t i = 0; i < (pieces - 1) / 16; ++i) area.test.keyboard.type("\n");
  showMessage(area.state);
  EXPECT_EQ(area.test.keyboard.framesAtKeys.size(), (pieces - 1) / 16);
  std::string screen =
      mb::testing::trimmedFrame(mb::testing::frameOf(area.session.console().screen()));
  // The two line ends, the 23 characters of the position line and its own line end make 26.
  EXPECT_EQ(screen.substr(screen.size() - 26), "\n\n[ 1 ] Last Message is 1\n");
}

std::string times(std::string_view text, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += text;
  return out;
}

// A header row: left, filling leftColumns, then right from column 60.
std::string row60(const std::string& left, int leftColumns, const std::string& right) {
  // leftColumns counts screen columns, not bytes: "From: José Müller" is 17 columns but 19 bytes
  // in UTF-8. It must not exceed 59, or the cast turns the negative difference into a huge length.
  return left + std::string(static_cast<size_t>(59 - leftColumns), ' ') + right + "\n";
}

struct ShownCase {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  mb::MessageHeader header;
  std::vector<std::string> body;
  std::string screen;  // as a UTF-8 terminal shows it, trimmed
};

// These strings are built from one another, and kShownCases from them, so their order matters:
// objects in one file are initialized from top to bottom.
const std::string kDate = "07-13-88 10:02";
const std::string kTail = "\n[ 1 ] Last Message is 1\n\n" + std::string(testing::kPromptRow) + "\n";
const std::string kToBob = row60("To: Bob Dylan", 13, "Message # 1");
const mb::MessageHeader kAscii{"Alice Cooper        ", "Bob Dylan           ", kDate, "Paging"};
const std::string kAsciiHead =
    row60("From: Alice Cooper", 18, kDate) + kToBob + "Subject: Paging\n\n";

// Widths follow screen cells: "a" and 39 ideographs fill 79 columns, so the 40th, two cells wide,
// starts the next row. A body line wider than 80 columns has an empty row above it, and one of
// exactly 80 an empty row below. 127 letters é are 254 bytes, the most whole ones that fit in 255.
// Some literals are split because a hex escape takes every hex digit after it: "\x85b" would be
// read as one escape.
const ShownCase kShownCases[] = {
    {"CodePage437BoxDrawingAndAccents",
     {"Jos\x82 M\x81ller         ", "Bob Dylan           ", kDate, "\xC9\xCD\xBB caf\x82"},
     {"\xBA na\x8Bve \xBA", "\xC8\xCD\xBC\t|"},
     row60("From: José Müller", 17, kDate) + kToBob +
         "Subject: ╔═╗ café\n\n║ naïve ║\n╚═╝     |\n" + kTail},
    {"LatinUtf8NamesOfTwentyColumns",
     {times("É", 20), "Zoë Ångström        ", kDate, times("é", 70)},
     {"Crème brûlée — ✓\t|"},
     row60("From: " + times("É", 20), 26, kDate) + row60("To: Zoë Ångström", 16, "Message # 1") +
         "Subject: " + times("é", 70) + "\n\nCrème brûlée — ✓        |\n" + kTail},
    {"CjkWideCharacterAcrossColumns79And80",
     {"山田太郎  ", "東京大学            ", kDate, "会議"},
     {"a" + times("東", 40), times("京", 40)},
     row60("From: 山田太郎", 14, kDate) + row60("To: 東京大学", 12, "Message # 1") +
         "Subject: 会議\n\n\na" + times("東", 39) + "\n東\n" + times("京", 40) + "\n\n" + kTail},
    {"CombiningAccent",
     kAscii,
     {"Cafe\xCC\x81\t|",
      "e\xCC\x81\xCC\x81"
      "e|"},
     kAsciiHead +
         "Cafe\xCC\x81    |\ne\xCC\x81\xCC\x81"
         "e|\n" +
         kTail},
    {"Emoji",
     kAscii,
     {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80\t|", "\xE2\x9C\x93\xEF\xB8\x8F ok"},
     kAsciiHead + "\xF0\x9F\x98\x80\xF0\x9F\x98\x80    |\n\xE2\x9C\x93\xEF\xB8\x8F ok\n" + kTail},
    {"ALineOf300BytesSplitAtACharacter",
     kAscii,
     {times("é", 127), times("é", 23)},
     kAsciiHead + "\n" + times("é", 80) + "\n" + times("é", 47) + "\n" + times("é", 23) + "\n" +
         kTail},
    // A stored line of 255 bytes is read as it always was: the line end
    // after it reads as an empty line.
    {"ALineOf300BytesSplitInsideACharacterByAnOldStore",
     kAscii,
     {times("é", 127) + "\xC3", "\xA9" + times("é", 22)},
     kAsciiHead + "\n" + times("é", 80) + "\n" + times("é", 47) + "�\n\n�" + times("é", 22) + "\n" +
         kTail},
    {"C1AndBidiControlsAreReplaced",
     {"Alice Cooper        ", "Bob Dylan           ", kDate,
      "a\xC2\x85"
      "b\xE2\x80\xAE"
      "c\xE2\x80\x8B"
      "d\xC3\xA9"},
     {"\xE2\x81\xA6x\xC2\x9B"
      "2J|\x01\x7F"},
     row60("From: Alice Cooper", 18, kDate) + kToBob + "Subject: a�b�c�dé\n\n�x�2J|☺⌂\n" + kTail},
    {"CodePage437ThatIsValidUtf8IsTakenAsUtf8", kAscii, {"\xCE\xB1|"}, kAsciiHead + "α|\n" + kTail},
    {"AsciiHeaderWithUtf8Body",
     kAscii,
     {"Tech talk \xE2\x80\x94 caf\xC3\xA9"},
     kAsciiHead + "Tech talk — café\n" + kTail},
    {"AnOldStoreWhoseFieldEndsInsideACharacter",
     {"Alice Cooper        ", "\xE6\x9D\xB1\xE4\xBA\xAC\xE5", kDate, "Paging"},
     {"body"},
     row60("From: Alice Cooper", 18, kDate) + row60("To: 東京�", 9, "Message # 1") +
         "Subject: Paging\n\nbody\n" + kTail},
};

class ShownTextTest : public ShowTest, public ::testing::WithParamInterface<ShownCase> {};

// Reads the terminal's last frame rather than the result's screens, so the characters are compared
// after their conversion for display.
TEST_P(ShownTextTest, TheWholeScreenShowsTheStoredText) {
  store(messageBytes(GetParam().header, GetParam().body));
  runReader(test, {"1", "N"});
  EXPECT_EQ(mb::testing::trimmedFrame(test.terminal.lastShownFrame()), GetParam().screen);
}

INSTANTIATE_TEST_SUITE_P(Messages, ShownTextTest, ::testing::ValuesIn(kShownCases),
                         [](const ::testing::TestParamInfo<ShownCase>& c) { return c.param.name; });

}  // namespace
}  // namespace reader
