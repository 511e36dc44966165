/*
 * Pins down the string functions of base/text.h by tables of calls and expected results. Positions
 * count from 1, and 0 from findText means not found. Lengths and positions past the end are cut to
 * what is there, while negative lengths and positions below 1 must throw a Failure.
 */
#include "base/text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/failure.h"

namespace mb {
namespace {

using ::testing::Field;
using ::testing::Throws;

// The result is computed while the table is built, so a call that throws ends the test before any
// row is compared.
struct PartCase {
  std::string result;
  std::string expected;
};

TEST(TextParts, CutWithinTheirBounds) {
  const PartCase cases[] = {
      {leftPart("abcde", 2), "ab"},    {leftPart("abcde", 0), ""},
      {leftPart("abcde", 5), "abcde"}, {leftPart("abcde", 9), "abcde"},
      {leftPart("", 3), ""},           {rightPart("abcde", 2), "de"},
      {rightPart("abcde", 0), ""},     {rightPart("abcde", 9), "abcde"},
      {rightPart("", 3), ""},          {midPart("abcde", 2, 3), "bcd"},
      {midPart("abcde", 4, 9), "de"},  {midPart("abcde", 1, 0), ""},
      {midPart("abcde", 5, 1), "e"},   {midPart("abcde", 6, 1), ""},
      {midPart("", 1, 1), ""},
  };
  for (const PartCase& c : cases) EXPECT_EQ(c.result, c.expected);
}

// The text keeps its length: XYZ at 4 of abcde has room for two characters and gives abcXY, and
// position 6 changes nothing.
TEST(ReplaceAt, OverwritesWithoutGrowing) {
  const PartCase cases[] = {
      {replaceAt("abcde", 2, "XY"), "aXYde"}, {replaceAt("abcde", 4, "XYZ"), "abcXY"},
      {replaceAt("abcde", 1, ""), "abcde"},   {replaceAt("abcde", 5, "X"), "abcdX"},
      {replaceAt("abcde", 6, "X"), "abcde"},  {replaceAt("", 1, "X"), ""},
  };
  for (const PartCase& c : cases) EXPECT_EQ(c.result, c.expected);
}

struct FindCase {
  const char* s;
  const char* p;
  int start;
  int position;
};

// A match may begin at start itself, so bc from 2 gives 2 and from 3 gives 5. An empty pattern is
// found at start, as 4 in abcabc, but not at 7, past the end, nor in an empty text.
TEST(FindText, GivesThePositionAtOrAfterStart) {
  const FindCase cases[] = {
      {"abcabc", "bc", 1, 2}, {"abcabc", "bc", 2, 2}, {"abcabc", "bc", 3, 5},
      {"abcabc", "bc", 6, 0}, {"abcabc", "x", 1, 0},  {"abcabc", "abcabcd", 1, 0},
      {"abcabc", "", 4, 4},   {"abcabc", "", 7, 0},   {"", "", 1, 0},
      {"", "a", 1, 0},        {"abcabc", "c", 6, 6},  {"abcabc", "a", 9, 0},
  };
  for (const FindCase& c : cases) {
    EXPECT_EQ(findText(c.s, c.p, c.start), c.position)
        << "\"" << c.p << "\" in \"" << c.s << "\" from " << c.start;
  }
  // Without a start the search covers the text from its first character.
  EXPECT_EQ(findText("abcabc", "ca"), 3);
}

// The calls are wrapped in lambdas so that each throws inside the matcher and not while the table
// is built. A length of -1 fails even with start 9, where a valid length would give an empty
// string.
TEST(TextOperations, FailOutsideTheirBounds) {
  const std::function<void()> calls[] = {
      [] { leftPart("abc", -1); },
      [] { rightPart("abc", -1); },
      [] { midPart("abc", 0, 1); },
      [] { midPart("abc", 1, -1); },
      [] { midPart("abc", 9, -1); },
      [] { replaceAt("abc", 0, "x"); },
      [] { findText("abc", "a", 0); },
      [] { findText("", "", -1); },
      [] { charOf(-1); },
      [] { charOf(256); },
  };
  for (size_t i = 0; i < std::size(calls); ++i) {
    EXPECT_THAT(calls[i], Throws<Failure>(Field(&Failure::code, code::kArgumentOutOfRange)))
        << "call " << i;
  }
}

TEST(CharOf, CoversAllEightBitCodes) {
  // Code 0 gives a string of one NUL byte, not an empty one.
  EXPECT_EQ(charOf(0), std::string(1, '\0'));
  EXPECT_EQ(charOf(65), "A");
  EXPECT_EQ(charOf(255), "\xFF");
}

// Unlike leftPart, blanks takes a negative count as none. The explicit size 3 keeps the text from
// ending at its NUL.
TEST(BlanksAndLength, CountCharacters) {
  EXPECT_EQ(blanks(3), "   ");
  EXPECT_EQ(blanks(0), "");
  EXPECT_EQ(blanks(-2), "");
  EXPECT_EQ(lengthOf(""), 0);
  EXPECT_EQ(lengthOf(std::string("a\0b", 3)), 3);
}

TEST(PadTo, CutsOrPadsToTheWidth) {
  EXPECT_EQ(padTo("abc", 5), "abc  ");
  EXPECT_EQ(padTo("abcdef", 4), "abcd");
  EXPECT_EQ(padTo("abcd", 4), "abcd");
  EXPECT_EQ(padTo("", 2), "  ");
  EXPECT_EQ(padTo("abc", 0), "");
}

// Blanks at the front belong to the text, and a text of blanks alone becomes empty.
TEST(TextTest, WithoutFillDropsTheTrailingBlanksOnly) {
  EXPECT_EQ(withoutFill("Marta Lindqvist     "), "Marta Lindqvist");
  EXPECT_EQ(withoutFill("  All"), "  All");
  EXPECT_EQ(withoutFill("    "), "");
  EXPECT_EQ(withoutFill(""), "");
}

}  // namespace
}  // namespace mb
