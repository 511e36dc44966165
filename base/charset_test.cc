/*
 * Runs charsetOf over a table of short texts and compares the character set it settles on. The
 * cases go from plain and well-formed texts through forbidden forms to sequences cut by the end of
 * a text, a line or a field, where a single byte more or less changes the answer.
 */
#include "base/charset.h"

#include <gtest/gtest.h>

#include <string>

namespace mb {
namespace {

// The description is printed on failure in place of the text, whose bytes may not be readable.
struct CharsetCase {
  std::string text;
  Charset charset;
  const char* what;
};

TEST(CharsetOf, TakesValidUtf8WithAHighByteAsUtf8) {
  using enum Charset;
  // Puts the first high byte at offset 1000, behind a long stretch that charsetOf skips in one go.
  const std::string ascii(1000, 'x');
  // Bytes that must be exact are written as escapes. One literal is split before "cd" because
  // those letters would be read as more digits of the escape. In "\xC3\r\n\xA9\xA9" the cut lacks
  // one byte, so the first 0xA9 completes it and the second has nothing to belong to. In
  // "\xC3\r\n\r\n\xA9" the next line begins at offset 3 but the rest stands at 5, so they are not
  // joined.
  const CharsetCase cases[] = {
      {"", kCp437, "empty"},
      {"Plain text, 100% ASCII.\r\n", kCp437, "ASCII"},
      {"José Müller", kUtf8, "Latin letters"},
      {"Jos\x82 M\x81ller", kCp437, "Latin letters in code page 437"},
      {"Crème brûlée — ✓", kUtf8, "a dash and a check mark"},
      {"東京大学", kUtf8, "CJK"},
      {"Jose\u0301", kUtf8, "a combining accent"},
      {"👨‍👩‍👧 ❤️", kUtf8, "emoji with joiners and a variation selector"},
      {"a\u0085b\u202Ec", kUtf8, "a C1 code and a bidirectional override, validly encoded"},
      {ascii + "é", kUtf8, "a high byte after a long ASCII start"},
      {ascii + "\x82", kCp437, "a code page 437 byte after a long ASCII start"},
      {"\xC9\xCD\xCD\xBB\r\n\xBA \xBA", kCp437, "box drawing"},
      {"\xE0 + \xE1", kCp437, "Greek letters followed by blanks"},
      // Code page 437 that falls into place as UTF-8 is taken as such.
      {"Jos\xC3\xA9", kUtf8, "a box-drawing byte and an accented letter"},
      {"\xE4\x81\x82", kUtf8, "a Greek letter and two accented ones"},
      // Overlong forms, surrogates, code points above U+10FFFF.
      {"a\xC0\xAF", kCp437, "overlong slash in two bytes"},
      {"a\xE0\x80\xAF", kCp437, "overlong slash in three bytes"},
      {"a\xF0\x82\x82\xAC", kCp437, "overlong euro sign in four bytes"},
      {"a\xED\xA0\x80", kCp437, "a high surrogate"},
      {"\xED\xA0\xBD\xED\xB8\x80", kCp437, "a surrogate pair"},
      {"a\xF4\x90\x80\x80", kCp437, "above U+10FFFF"},
      {"a\xF8\x88\x80\x80\x80", kCp437, "a five-byte form"},
      // Cut sequences: at the end, before a line end or a field's quote.
      {"東京\xE5\xA4", kUtf8, "cut at the end"},
      {"\xC3", kUtf8, "nothing but a cut"},
      {"\"\xE6\x9D\xB1\xE4\xBA\xAC\xE5\",\"All\",\"01 Jan 24\",\"Hi\"\r\n", kUtf8,
       "a stored field cut inside a character"},
      {"abc\xE5\r\nnext", kUtf8, "a line cut before its CR LF"},
      {"abc\xE5\nnext", kUtf8, "a line cut before its LF"},
      {"ab\xE5"
       "cd",
       kCp437, "cut inside a line"},
      {"ab\xE5 cd", kCp437, "cut before a blank"},
      // The rest of a sequence that a line end cut.
      {"\xC3\r\n\xA9t\xC3\xA9", kUtf8, "é split by a line end"},
      {"\xE6\r\n\x9D\xB1", kUtf8, "東 split after one byte"},
      {"\xE6\x9D\r\n\xB1", kUtf8, "東 split after two bytes"},
      {"\xF0\x9F\r\n\x98\x80", kUtf8, "an emoji split in the middle"},
      {"\xC3\r\n\xA9\xA9", kCp437, "more rest than the cut needs"},
      {"\xE0\r\n\x80\x80", kCp437, "a rest that makes an overlong form"},
      {"\xC3\n\xA9", kUtf8, "é split by an LF"},
      {"\xC3\r\n\r\n\xA9", kCp437, "a rest after an empty line"},
      {"\xC3\r\nx\xA9", kCp437, "a rest that does not begin its line"},
      {"\xC3\"\xA9", kCp437, "a quote cuts a field, not a line"},
      {"abc\r\n\xA9", kCp437, "a rest with nothing cut before it"},
  };
  for (const CharsetCase& c : cases) {
    EXPECT_EQ(charsetOf(c.text), c.charset) << c.what;
  }
}

}  // namespace
}  // namespace mb
