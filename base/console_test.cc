/*
 * Drives a Console through a Session built on a TestPlatform, whose terminal, keyboard, clock and
 * interrupts the tests set up and read back. Output tests write pieces and compare the text and
 * cursor of the screen model, or what the terminal streamed or drew. Input tests queue their keys
 * first and then ask, since an ask that runs out of keys ends in Interrupted. Tables of cases that
 * touch the screen build a new platform and session per case, so that no cursor or text carries
 * over.
 */
#include "base/console.h"

#include <gtest/gtest.h>

#include "base/failure.h"
#include "base/session.h"
#include "base/testing/failure_of.h"
#include "base/testing/test_platform.h"

namespace mb {
namespace {

using testing::failureOf;

using testing::frameOf;
using testing::trimmedFrame;

class ConsoleTest : public ::testing::Test {
 protected:
  std::string screen() { return trimmedFrame(frameOf(console().screen())); }
  // One row without its trailing blanks. On a blank row find_last_not_of gives npos, and npos + 1
  // is 0, so the whole text is erased.
  std::string row(int r) {
    std::string text = console().screen().rowText(r);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
  Console& console() { return session.console(); }

  // The platform stands before the session because members are built in this order and destroyed
  // in reverse: the session takes its platform from test.
  testing::TestPlatform test;
  Session session{test.platform()};
};

TEST_F(ConsoleTest, PieceThatDoesNotFitStartsOnTheNextRow) {
  console().printText(std::string(70, 'a'));
  // 70 + 11 = 81 columns, one too many, so the line end comes before the piece and the piece stays
  // whole.
  console().printText(std::string(11, 'b'));
  EXPECT_EQ(row(1), std::string(70, 'a'));
  EXPECT_EQ(row(2), std::string(11, 'b'));
  console().printText(std::string(69, 'c'));  // 11 + 69 = 80 still fits
  EXPECT_EQ(row(2), std::string(11, 'b') + std::string(69, 'c'));
  // Filling column 80 moves the cursor to the next row at once, without waiting for another
  // character.
  EXPECT_EQ(console().screen().row(), 3);
}

TEST_F(ConsoleTest, PieceOf81AtColumnOneLeavesAnEmptyRow) {
  console().printText(std::string(81, 'x'));
  // The piece cannot fit even at column 1, so it still gets its line end first: row 1 stays empty,
  // 80 go on row 2 and the last on row 3.
  EXPECT_EQ(screen(), "\n" + std::string(80, 'x') + "\nx\n");
  EXPECT_EQ(console().screen().row(), 3);
  EXPECT_EQ(console().screen().column(), 2);
}

// UTF-8 pieces count cells: the piece rule, the wrap, tabs; a wide
// character never starts in column 80; codes below 32 keep their meaning
// and nothing else reaches the screen as a control.
TEST_F(ConsoleTest, Utf8PiecesAreDrawnAsCells) {
  std::string accents;
  for (int i = 0; i < 40; ++i) accents += "\xC3\xA9";
  console().printText(std::string(40, 'a'));
  console().printText(accents, Charset::kUtf8);  // 80 bytes, 40 columns: it fits
  // The tab leads to column 9, code 1 shows its picture, U+0085 and U+202E each become U+FFFD, and
  // the accent joins its letter in one cell. The literal is split because a hex escape would
  // swallow the "e" as another digit.
  console().printText(
      "\t|\x01\xC2\x85\xE2\x80\xAE"
      "e\xCC\x81|",
      Charset::kUtf8);
  // 77 + 2 + 2 = 81 columns do not fit after the 14 on row 2, so the piece starts row 3. The first
  // wide character takes columns 78 and 79; the second would start in column 80 and goes to row 4.
  console().printText(std::string(77, 'b') + "\xE6\x9D\xB1\xE4\xBA\xAC", Charset::kUtf8);
  // The same two bytes that made one cell as UTF-8 are two glyphs here, in columns 3 and 4, which
  // leaves the cursor at 5.
  console().printText("\xC3\xA9", Charset::kCp437);
  EXPECT_EQ(screen(), std::string(40, 'a') + accents +
                          "\n        |\x01\xEF\xBF\xBD\xEF\xBF\xBD"
                          "e\xCC\x81|\n" +
                          std::string(77, 'b') + "\xE6\x9D\xB1\n\xE4\xBA\xAC\xC3\xA9\n");
  EXPECT_EQ(console().screen().cell(3, 78).wide, true);
  EXPECT_EQ(console().screen().cell(3, 79).kind, ScreenCell::kRightHalf);
  EXPECT_EQ(console().screen().cell(4, 3).kind, ScreenCell::kGlyph) << "code page 437 bytes";
  EXPECT_EQ(console().screen().column(), 5);
}

TEST_F(ConsoleTest, NumbersPrintWithTheirBlank) {
  console().printNumber(5);
  console().printNumber(-5);
  console().printText("|");
  // A positive number has a blank where the minus would stand, and each number ends with a blank
  // of its own.
  EXPECT_EQ(row(1), " 5 -5 |");
}

TEST_F(ConsoleTest, ACountPrintsAsTheSameNumber) {
  console().printNumber(32767);
  console().printNumber(Number{32767});
  console().printNumber(-32768);
  console().printNumber(Number{-32768});
  console().printText("|");
  EXPECT_EQ(row(1), " 32767  32767 -32768 -32768 |");
}

TEST_F(ConsoleTest, ControlCharactersAct) {
  struct Case {
    std::string text;
    std::string firstRows;
    int row, column;
  };
  // Code 13 ends the line just as code 10 does; 11 goes home and keeps the text, 12 clears it too.
  // Codes 28 to 31 move right, left, up and down without writing. Codes 1, 8 and 27 do not act and
  // take a cell each.
  const Case cases[] = {
      {"ab\tc", "ab      c", 1, 10},
      {"12345678\tc", "12345678        c", 1, 18},  // from column 9 to 17
      {"ab\rcd", "ab\ncd", 2, 3},
      {"ab\ncd", "ab\ncd", 2, 3},
      {"abc\x0b"
       "X",
       "Xbc", 1, 2},
      {"abc\x0c"
       "X",
       "X", 1, 2},
      {"ab\x1d\x1d"
       "X",
       "Xb", 1, 2},
      {"a\x1c"
       "b",
       "a b", 1, 4},
      {"a\x1f"
       "b",
       "a\n b", 2, 3},
      {"\x1e\x1dX", "X", 1, 2},  // moves stop at the edges
      {std::string("\x01\x08\x1b", 3), "\x01\x08\x1b", 1, 4},
  };
  for (const Case& c : cases) {
    testing::TestPlatform t;
    Session s(t.platform());
    s.console().printText(c.text);
    EXPECT_EQ(trimmedFrame(frameOf(s.console().screen())), c.firstRows + "\n") << c.text;
    EXPECT_EQ(s.console().screen().row(), c.row) << c.text;
    EXPECT_EQ(s.console().screen().column(), c.column) << c.text;
  }
}

TEST_F(ConsoleTest, BellCodeRingsAndTheEndWaitsForIt) {
  console().printText("\x07");
  EXPECT_EQ(test.terminal.bells, 1);
  EXPECT_EQ(console().screen().column(), 1);
  console().finish();
  // finish sleeps out what is left of the bell, here the whole quarter second.
  EXPECT_DOUBLE_EQ(test.clock.slept, 0.25);
}

TEST_F(ConsoleTest, TabPastColumn80WrapsToTheNextRow) {
  // After 78 characters the cursor is at column 79 and the next tab stop would be 81, so the tab
  // ends at column 1 of row 2.
  console().printText(std::string(78, 'a') + "\tb");
  EXPECT_EQ(row(1), std::string(78, 'a'));
  EXPECT_EQ(row(2), "b");
}

TEST_F(ConsoleTest, TabToFollowsTheScreenTabRule) {
  struct Case {
    int startColumn;
    float n;
    int row, column;
  };
  // The target is reduced to a column first: 81 gives 1 and 100 gives 20. 257 gives 1, not the 17
  // that a remainder by 80 alone would give, so it is first cut to 8 bits. 0 counts as 1. A line
  // end comes only when the cursor is already past the column: from 70 to 60 it does, from 60 to
  // 60 nothing moves.
  const Case cases[] = {
      {1, 60, 1, 60},  {70, 60, 2, 60}, {60, 60, 1, 60}, {1, 81, 1, 1},
      {5, 100, 1, 20}, {5, 257, 2, 1},  {5, 0, 2, 1},
  };
  for (const Case& c : cases) {
    testing::TestPlatform t;
    Session s(t.platform());
    s.console().printText(std::string(c.startColumn - 1, '.'));
    s.console().tabTo(c.n);
    EXPECT_EQ(s.console().screen().row(), c.row) << c.startColumn << " " << c.n;
    EXPECT_EQ(s.console().screen().column(), c.column) << c.startColumn << " " << c.n;
  }
}

TEST_F(ConsoleTest, TabToFromColumn70PrintsALineEndAnd59Blanks) {
  console().printText(std::string(69, 'a'));
  console().tabTo(60);
  EXPECT_EQ(console().screen().rowText(2), std::string(80, ' '));
  EXPECT_EQ(console().screen().column(), 60);
}

TEST_F(ConsoleTest, RowsOneTo24ScrollAndRow25StaysPut) {
  console().moveCursor(25, 1);
  console().printText("status");
  console().moveCursor(1, 1);
  for (int i = 1; i <= 30; ++i) {
    console().printText("line " + std::to_string(i));
    console().endLine();
  }
  EXPECT_EQ(row(1), "line 8");
  EXPECT_EQ(row(23), "line 30");
  EXPECT_EQ(row(24), "");
  EXPECT_EQ(row(25), "status");
  EXPECT_EQ(console().screen().row(), 24);
}

TEST_F(ConsoleTest, LineEndAndWrapOnRow25DoNotScroll) {
  console().printText("top");
  console().moveCursor(25, 78);
  // writeCharacters skips the piece rule, so the text is cut at the edge: "abc" fills columns 78
  // to 80 and "de" goes on at column 1 of the same row. "top" in row 1 shows that nothing
  // scrolled.
  console().writeCharacters("abcde");
  EXPECT_EQ(row(25), "de" + std::string(75, ' ') + "abc");
  console().endLine();
  EXPECT_EQ(console().screen().row(), 25);
  EXPECT_EQ(console().screen().column(), 1);
  EXPECT_EQ(row(1), "top");
}

TEST_F(ConsoleTest, ALongTextOnTheDrawnScreenWrapsScrollsAndActs) {
  console().clearScreen();
  console().moveCursor(23, 1);
  // The text scrolls twice: once when the b's fill row 24, and once at the code 13 after "d". The
  // a's that began on row 23 therefore end on row 21.
  console().writeCharacters(std::string(80, 'a') + std::string(80, 'b') + "c\td\re");
  EXPECT_EQ(screen(), std::string(20, '\n') + std::string(80, 'a') + "\n" + std::string(80, 'b') +
                          "\nc       d\ne\n");
  EXPECT_EQ(console().screen().row(), 24);
  EXPECT_EQ(console().screen().column(), 2);
}

TEST_F(ConsoleTest, MoveCursorOutOfRangeIsFailure5) {
  EXPECT_EQ(failureOf([&] { console().moveCursor(26, 1); }), code::kArgumentOutOfRange);
  EXPECT_EQ(failureOf([&] { console().moveCursor(1, 0); }), code::kArgumentOutOfRange);
  EXPECT_EQ(failureOf([&] { console().moveCursor(25, 80); }), 0);
  // A row too large for a 16-bit integer fails as an overflow, before the range check could give
  // failure 5.
  EXPECT_EQ(failureOf([&] { console().moveCursor(1e6f, 1); }), code::kOverflow);
}

TEST_F(ConsoleTest, OutputStreamsUntilTheFirstClear) {
  testing::TestPlatform t;
  // The start position must be set before the session is built, because the console takes its
  // first cursor position from it.
  t.terminal.start = std::make_pair(7, 5);
  Session s(t.platform());
  EXPECT_EQ(s.console().screen().column(), 5);
  s.console().printText("Unable");
  s.console().endLine();
  EXPECT_EQ(t.terminal.streamed, "Unable\n");
  EXPECT_FALSE(t.terminal.screenMode);
  s.console().clearScreen();
  s.console().printText("drawn");
  EXPECT_TRUE(t.terminal.screenMode);
  // After the clear, text goes to drawn frames only and the stream stays as it was.
  EXPECT_EQ(t.terminal.streamed, "Unable\n");
}

// The stream follows the screen's cells: a wide character that would
// start in column 80 leaves it blank there too, and a replaced code goes
// out as U+FFFD.
TEST_F(ConsoleTest, StreamedUtf8FollowsTheCells) {
  console().printText(std::string(77, 'b') + "\xE6\x9D\xB1\xE4\xBA\xAC\xC2\x9B", Charset::kUtf8);
  EXPECT_FALSE(test.terminal.screenMode);
  // The piece takes 77 + 2 + 2 + 1 = 82 columns, so a line end precedes it even at column 1. The
  // blank after the first wide character is column 80, left empty by the wrap.
  EXPECT_EQ(test.terminal.streamed,
            "\n" + std::string(77, 'b') + "\xE6\x9D\xB1 \n\xE4\xBA\xAC\xEF\xBF\xBD");
}

TEST_F(ConsoleTest, PauseWaitsOnTheSteadyClockAndDrawsFirst) {
  console().printText("credits");
  console().pause(1.5);
  EXPECT_DOUBLE_EQ(test.clock.slept, 1.5);
  // The frame must already be on the terminal when the wait begins; text held back by lazy drawing
  // would otherwise be missing during the pause.
  EXPECT_EQ(trimmedFrame(test.terminal.lastFrame()), "credits\n");
}

TEST_F(ConsoleTest, NotedSignalStopsOutputAtTheNextSafePoint) {
  test.interrupts.signal = 15;
  try {
    console().printText("x");
    FAIL() << "no interrupt";
  } catch (const Interrupted& i) {
    EXPECT_EQ(i.signal, 15);
  }
}

std::string times(std::string_view text, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += text;
  return out;
}

// A session with its keys already queued. The constructor body runs after both members are built,
// and the keys wait there until a test asks.
struct Typed {
  testing::TestPlatform test;
  Session session{test.platform()};
  explicit Typed(std::string_view keys) { test.keyboard.type(keys); }
  std::string screen() { return trimmedFrame(frameOf(session.console().screen())); }
};

TEST(TextAnswerTest, EntriesGiveTheirAnswers) {
  struct Case {
    std::string entry, answer;
  };
  // A quote counts only as the first character after the blanks: without its closing partner it
  // takes the rest of the entry, and inside a word it is plain text.
  const Case cases[] = {
      {"  ab,cd", "ab"},  {"ab  ", "ab  "},      {"\"a,b\"", "a,b"}, {"", ""},         {"   ", ""},
      {"\"open", "open"}, {"  \"x\" tail", "x"}, {",lead", ""},      {"a\"b", "a\"b"},
  };
  for (const Case& c : cases) EXPECT_EQ(textAnswer(c.entry), c.answer) << c.entry;
}

TEST(AskTest, NumberEntries) {
  struct Case {
    std::string keys;
    float value;
  };
  // The number is read from the front as far as it goes, 0 when there is none. A comma ends the
  // answer, so "1,5" gives 1. Backspace and Esc work on the entry before it is read.
  const Case cases[] = {
      {"12\n", 12},
      {"12abc\n", 12},
      {"\n", 0},
      {"abc\n", 0},
      {"1,5\n", 1},
      {"&HFF\n", 255},
      {"19\b\b-3\n", -3},
      {"99\x1b"
       "7\n",
       7},
  };
  for (const Case& c : cases) {
    Typed t(c.keys);
    EXPECT_EQ(t.session.console().askNumber("N >"), c.value) << c.keys;
  }
}

TEST(AskTest, PromptAndEchoStandWithoutThePieceRule) {
  Typed t("hello\n");
  // Prompt and dots make 70 + 11 = 81 columns. The prompt is not moved down as a whole; only its
  // ">" wraps to row 2.
  t.session.console().printText(std::string(70, '.'));
  EXPECT_EQ(t.session.console().askText("Directory >"), "hello");
  EXPECT_EQ(t.screen(), std::string(70, '.') + "Directory\n>hello\n");
  EXPECT_EQ(t.session.console().screen().row(), 3);
  EXPECT_EQ(t.session.console().screen().column(), 1);
}

TEST(AskTest, EditingKeysAndIgnoredKeys) {
  Typed t("abc");
  // Left Arrow erases the "c"; the next two keys, one of them a character code above 126, change
  // neither entry nor echo.
  t.test.keyboard.press(Key::of(Key::kLeft));
  t.test.keyboard.press(Key::of(Key::kOther));
  t.test.keyboard.press(Key::character(200));
  t.test.keyboard.type("d\n");
  EXPECT_EQ(t.session.console().askText(">"), "abd");
  EXPECT_EQ(t.screen(), ">abd\n");
}

TEST(AskTest, EntryStopsAt255Characters) {
  Typed t(std::string(300, 'z') + "\n");
  // Further characters are dropped, but Enter still ends the entry.
  EXPECT_EQ(t.session.console().askText(""), std::string(255, 'z'));
}

// Typed UTF-8: Backspace takes one cell (a wide character, a letter with
// its marks), Esc all of them, and the entry's 255 are bytes.
TEST(AskTest, TypedUtf8IsEditedByCells) {
  Typed t("");
  auto text = [&](std::string_view utf8) { t.test.keyboard.press(Key::ofText(utf8)); };
  t.test.keyboard.type("caf");
  text("\xC3\xA9");
  text("\xE6\x9D\xB1");
  t.test.keyboard.type("\b-e");
  text("\xCC\x81");
  t.test.keyboard.type("|\b\b\n");
  EXPECT_EQ(t.session.console().askText(">"), "caf\xC3\xA9-");
  // Frame 10 is the one drawn before the eleventh key, the first of the two last Backspaces. Those
  // take the "|" and then the "e" together with its mark.
  EXPECT_EQ(trimmedFrame(t.test.keyboard.framesAtKeys[10]), ">caf\xC3\xA9-e\xCC\x81|\n")
      << "the mark joined its letter";
  EXPECT_EQ(t.screen(), ">caf\xC3\xA9-\n");

  text("\xE6\x9D\xB1");
  t.test.keyboard.type(
      "x\x1b"
      "ok\n");
  EXPECT_EQ(t.session.console().askText(">"), "ok");
  EXPECT_EQ(t.screen(), ">caf\xC3\xA9-\n>ok\n");

  for (int i = 0; i < 128; ++i) text("\xC3\xA9");  // the 128th would make 256 bytes
  t.test.keyboard.type("z\n");
  // 127 characters make 254 bytes. Refusing the next one does not close the entry: the single byte
  // "z" still fits as the 255th.
  EXPECT_EQ(t.session.console().askText(""), times("\xC3\xA9", 127) + "z");
}

TEST(AskTest, EraseTakesTheBlankThatAWideCharactersWrapLeft) {
  Typed t("x");
  t.test.keyboard.press(Key::ofText("\xE6\x9D\xB1"));
  // "x" stands in column 79, so the wide character skips column 80 and wraps. The first Backspace
  // must step back over that blank as well, or the second would take the blank instead of the "x".
  t.test.keyboard.type("\b\by\n");
  EXPECT_EQ(t.session.console().askText(std::string(78, '>')), "y");
  EXPECT_EQ(trimmedFrame(t.test.keyboard.framesAtKeys[2]),
            std::string(78, '>') + "x\n\xE6\x9D\xB1\n");
  EXPECT_EQ(t.screen(), std::string(78, '>') + "y\n");
}

TEST(AskTest, EraseGoesBackAcrossAWrap) {
  Typed t(std::string(82, 'q') +
          "\x1b"
          "ok\n");
  t.session.console().printText(std::string(10, '-'));
  // From column 11, 70 of the 82 characters fit on row 1 and 12 wrap to row 2. Esc must clear both
  // rows and return to column 11.
  EXPECT_EQ(t.session.console().askText(""), "ok");
  EXPECT_EQ(t.screen(), std::string(10, '-') + "ok\n");
}

TEST(AskTest, TheScreenIsDrawnBeforeEveryKey) {
  Typed t("y\n");
  t.session.console().askText("Sure? >");
  ASSERT_EQ(t.test.keyboard.framesAtKeys.size(), 2u);
  EXPECT_EQ(trimmedFrame(t.test.keyboard.framesAtKeys[0]), "Sure? >\n");
  EXPECT_EQ(trimmedFrame(t.test.keyboard.framesAtKeys[1]), "Sure? >y\n");
}

TEST(AskTest, EndOfKeyboardInputActsAsHangup) {
  Typed t("ab");
  try {
    t.session.console().askText(">");
    FAIL() << "returned";
  } catch (const Interrupted& i) {
    // The keys run out before an Enter, and signal 1 is SIGHUP.
    EXPECT_EQ(i.signal, 1);
  }
}

}  // namespace
}  // namespace mb
