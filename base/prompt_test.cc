/*
 * Types prepared keys at a session's console and compares the answers and the screen they leave.
 * The keys are queued before the question is asked, so they have to contain an Enter; without one
 * the keyboard comes to its end and the question ends in an exception.
 */
#include <gtest/gtest.h>

#include "base/console.h"
#include "base/session.h"
#include "base/testing/test_platform.h"

namespace mb {
namespace {

using testing::frameOf;
using testing::trimmedFrame;

// The session is built from the platform, so test has to be declared before it.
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
  // Only a quote in front is special: in a"b it is a plain character. A comma in front leaves an
  // empty answer.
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
  // Two backspaces take back 19 before -3 is typed, and Esc drops 99 before the 7. That literal is
  // split because the 7 would otherwise be read as part of the hex escape.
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
  // With 70 dots, "Directory" and the blank fill the row to column 80, so ">" falls on the next
  // one.
  t.session.console().printText(std::string(70, '.'));
  EXPECT_EQ(t.session.console().askText("Directory >"), "hello");
  EXPECT_EQ(t.screen(), std::string(70, '.') + "Directory\n>hello\n");
  EXPECT_EQ(t.session.console().screen().row(), 3);
  EXPECT_EQ(t.session.console().screen().column(), 1);
}

TEST(AskTest, EditingKeysAndIgnoredKeys) {
  Typed t("abc");
  // Left erases the c as a backspace would; the other key and character 200 change nothing, so d
  // follows "ab".
  t.test.keyboard.press(Key::of(Key::kLeft));
  t.test.keyboard.press(Key::of(Key::kOther));
  t.test.keyboard.press(Key::character(200));
  t.test.keyboard.type("d\n");
  EXPECT_EQ(t.session.console().askText(">"), "abd");
  EXPECT_EQ(t.screen(), ">abd\n");
}

TEST(AskTest, EntryStopsAt255Characters) {
  // The last 45 characters are dropped, but Enter still ends the entry.
  Typed t(std::string(300, 'z') + "\n");
  EXPECT_EQ(t.session.console().askText(""), std::string(255, 'z'));
}

TEST(AskTest, EraseGoesBackAcrossAWrap) {
  // 10 dashes and 82 letters make 92 characters, 12 of them on the second row, and Esc has to
  // erase them back to the dashes.
  Typed t(std::string(82, 'q') +
          "\x1b"
          "ok\n");
  t.session.console().printText(std::string(10, '-'));
  EXPECT_EQ(t.session.console().askText(""), "ok");
  EXPECT_EQ(t.screen(), std::string(10, '-') + "ok\n");
}

TEST(AskTest, TheScreenIsDrawnBeforeEveryKey) {
  Typed t("y\n");
  t.session.console().askText("Sure? >");
  // One frame for the y and one for the Enter; the second already shows the echo.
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
    // Signal 1 is SIGHUP.
    EXPECT_EQ(i.signal, 1);
  }
}

}  // namespace
}  // namespace mb
