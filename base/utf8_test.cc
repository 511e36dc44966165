#include "base/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace mb {
namespace {

struct DecodeCase {
  std::string_view text;
  size_t at;
  Utf8Step::Kind kind;
  char32_t code;
  size_t length;
};

TEST(DecodeUtf8, TakesShortestFormsOnly) {
  using enum Utf8Step::Kind;
  const DecodeCase cases[] = {
      {"A", 0, kCharacter, 'A', 1},
      {"\t", 0, kCharacter, '\t', 1},
      {"é", 0, kCharacter, 0xE9, 2},
      {"aé", 1, kCharacter, 0xE9, 2},
      {"\u0085", 0, kCharacter, 0x85, 2},
      {"—", 0, kCharacter, 0x2014, 3},
      {"東", 0, kCharacter, 0x6771, 3},
      {"\uD7FF", 0, kCharacter, 0xD7FF, 3},
      {"\uE000", 0, kCharacter, 0xE000, 3},
      {"😀", 0, kCharacter, 0x1F600, 4},
      {"\U0010FFFF", 0, kCharacter, 0x10FFFF, 4},
      // Overlong forms: C0 and C1 start nothing, E0 and F0 need a high
      // second byte.
      {"\xC0\xAF", 0, kBroken, 0, 2},
      {"\xC1\xBF", 0, kBroken, 0, 2},
      {"\xE0\x80\xAF", 0, kCut, 0, 1},
      {"\xE0\x9F\xBF", 0, kCut, 0, 1},
      {"\xF0\x80\x80\xAF", 0, kCut, 0, 1},
      {"\xF0\x8F\xBF\xBF", 0, kCut, 0, 1},
      // Surrogates and code points above U+10FFFF.
      {"\xED\xA0\x80", 0, kCut, 0, 1},
      {"\xED\xBF\xBF", 0, kCut, 0, 1},
      {"\xF4\x90\x80\x80", 0, kCut, 0, 1},
      {"\xF5\x80\x80\x80", 0, kBroken, 0, 4},
      {"\xFF", 0, kBroken, 0, 1},
      // Continuation bytes with no start: one broken spot of at most four.
      {"\x80", 0, kBroken, 0, 1},
      {"\xA9x", 0, kBroken, 0, 1},
      {"\x80\x80\x80\x80\x80", 0, kBroken, 0, 4},
      // Sequences cut short by the end or by a byte that cannot go on.
      {"\xE6\x9D", 0, kCut, 0, 2},
      {"\xC3", 0, kCut, 0, 1},
      {"\xF0\x9F\x98", 0, kCut, 0, 3},
      {"\xE6\x9D"
       "A",
       0, kCut, 0, 2},
      {"\xC3\xC3\xA9", 0, kCut, 0, 1},
      {"\xC3\xC3\xA9", 1, kCharacter, 0xE9, 2},
  };
  for (const DecodeCase& c : cases) {
    const Utf8Step step = decodeUtf8(c.text, c.at);
    EXPECT_EQ(step.kind, c.kind) << testing::PrintToString(std::string(c.text)) << " at " << c.at;
    EXPECT_EQ(step.code, c.code) << testing::PrintToString(std::string(c.text));
    EXPECT_EQ(step.length, c.length) << testing::PrintToString(std::string(c.text));
  }
}

TEST(AsciiLength, StopsAtTheFirstHighByte) {
  const std::pair<std::string_view, size_t> cases[] = {
      {"", 0},
      {"abc", 3},
      {"abcdefghijklmnopq", 17},
      {"\xC3\xA9", 0},
      {"abcdefg\xC3\xA9", 7},
      {"abcdefgh\x80", 8},
      {"abcdefghijklmnop\x82xyz", 16},
      {std::string_view("a\0b\x7F\x80", 5), 4},
  };
  for (auto [text, length] : cases) {
    EXPECT_EQ(asciiLength(text), length) << testing::PrintToString(std::string(text));
  }
}

struct PrefixCase {
  std::string text;
  size_t maxBytes;
  size_t length;
};

TEST(CodePointPrefix, EndsWhereACodePointBegins) {
  const std::string e300 = [] {
    std::string line;
    for (int i = 0; i < 150; ++i) line += "é";
    return line;
  }();
  const PrefixCase cases[] = {
      {"abc", 5, 3},
      {"abc", 3, 3},
      {"abcd", 3, 3},
      {"abc", 0, 0},
      {"aé", 2, 1},
      {"aé", 3, 3},
      {"東京大学", 7, 6},
      {"東京大学", 8, 6},
      {"東京大学", 9, 9},
      {"😀😀", 7, 4},
      {"😀😀", 4, 4},
      {"😀😀", 3, 0},
      {e300, 255, 254},
      {"Tech talk — café au lait", 11, 10},
      {"Tech talk — café au lait", 12, 10},
      {"Tech talk — café au lait", 13, 13},
      // A cut sequence ends a piece or goes whole into the next.
      {"ab\xE6\x9D", 3, 2},
      {"ab\xE6\x9D", 4, 4},
      // Bytes that are not UTF-8 are cut where the room ends.
      {"\x80\x80\x80\x80\x80\x80", 5, 5},
      {"\x82\x82\x82\x82", 2, 2},
  };
  for (const PrefixCase& c : cases) {
    EXPECT_EQ(codePointPrefix(c.text, c.maxBytes), c.text.substr(0, c.length))
        << testing::PrintToString(c.text) << " in " << c.maxBytes;
  }
}

}  // namespace
}  // namespace mb
