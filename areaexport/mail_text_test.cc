#include "areaexport/mail_text.h"

#include <gtest/gtest.h>

#include <string>

#include "base/cp437.h"

namespace areaexport {
namespace {

std::string_view glyph(int byte) {
  return mb::glyphText(static_cast<unsigned char>(byte), mb::GlyphEncoding::kUtf8);
}

bool holdsControlByte(std::string_view text, bool tabAllowed) {
  for (char c : text) {
    // The cast keeps bytes from 128 up, which UTF-8 glyphs consist of, from turning negative and
    // counting as below 32.
    auto byte = static_cast<unsigned char>(c);
    if ((byte < 32 && !(tabAllowed && byte == '\t')) || byte == 127) return true;
  }
  return false;
}

TEST(MailTextTest, EveryBodyByteBecomesItsGlyphButTheTab) {
  std::string line;
  std::string expected;
  for (int byte = 0; byte < 256; ++byte) {
    line += static_cast<char>(byte);
    expected += byte == '\t' ? std::string_view("\t") : glyph(byte);
  }
  std::string text = bodyText(line, mb::Charset::kCp437);
  EXPECT_EQ(text, expected);
  EXPECT_FALSE(holdsControlByte(text, true));
  EXPECT_EQ(bodyText(std::string("\x00\x0a\x0d\x1a\x1b\x7f\x80\xe1\xff", 9), mb::Charset::kCp437),
            "\u0020\u25d9\u266a\u2192\u2190\u2302\u00c7\u00df\u00a0");
}

// Printable runs are taken sixteen and eight bytes at a time and the end
// of a line at once: one or two bytes that are not their own glyph,
// anywhere in lines of every length up to two steps and a word, are each
// turned and nothing else.
TEST(MailTextTest, ABytesGlyphWhereverItStands) {
  for (int bad : {0x01, 0x7f, 0x80, 0xff}) {
    for (size_t length = 1; length <= 40; ++length) {
      for (size_t first = 0; first < length; ++first) {
        for (size_t second = first; second < length; ++second) {
          std::string line(length, 'a');
          line[first] = line[second] = static_cast<char>(bad);
          std::string expected;
          for (char c : line) expected += c == 'a' ? std::string_view("a") : glyph(bad);
          EXPECT_EQ(bodyText(line, mb::Charset::kCp437), expected)
              << bad << " at " << first << " and " << second << " of " << length;
        }
      }
    }
  }
}

TEST(MailTextTest, AHeaderLosesItsBlanksAndGetsNoControlByte) {
  const std::pair<std::string, std::string> cases[] = {
      {"Marta Lindqvist     ", "Marta Lindqvist"},
      {"   ", ""},
      {"", ""},
      {"  J\x81rgen  M\x94ller ", "J\u00fcrgen  M\u00f6ller"},
      {"Evil\r\nBcc: all@x", "Evil\u266a\u25d9Bcc: all@x"},
      {"tab\there", "tab\u25cbhere"},
      {std::string("nul\x00", 4) + "esc\x1b[2J", "nul esc\u2190[2J"},
      {"'quoted' \"twice\"", "'quoted' \"twice\""},
  };
  for (const auto& [field, text] : cases) {
    EXPECT_EQ(headerText(field, mb::Charset::kCp437), text) << field;
    EXPECT_FALSE(holdsControlByte(headerText(field, mb::Charset::kCp437), false)) << field;
  }
}

// UTF-8 stays as it is; control bytes become their glyphs as in code page
// 437, and a sequence cut short (as old imports cut fields) becomes U+FFFD,
// so that the mail is UTF-8 throughout.
TEST(MailTextTest, Utf8TextStaysAsItIs) {
  const struct {
    std::string stored;
    std::string header;
    std::string body;
  } cases[] = {
      {"  Jos\xC3\xA9 M\xC3\xBCller  ", "Jos\u00e9 M\u00fcller", "  Jos\u00e9 M\u00fcller  "},
      {"\xE6\x9D\xB1\xE4\xBA\xAC\xE5", "\u6771\u4eac\ufffd", "\u6771\u4eac\ufffd"},
      {"\xA9x\tb\r", "\ufffdx\u25cbb\u266a", "\ufffdx\tb\u266a"},
      {"\xC2\x85\xE2\x80\xAE\xF0\x9F\x91\x8D", "\u0085\u202e\U0001f44d", "\u0085\u202e\U0001f44d"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(headerText(c.stored, mb::Charset::kUtf8), c.header) << c.stored;
    EXPECT_EQ(bodyText(c.stored, mb::Charset::kUtf8), c.body) << c.stored;
  }
}

}  // namespace
}  // namespace areaexport
