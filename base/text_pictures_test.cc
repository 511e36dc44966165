/*
 * Runs pictureText over a table of stored texts in both character sets and compares the whole
 * UTF-8 line.
 */
#include "base/text_pictures.h"

#include <gtest/gtest.h>

#include <string>

namespace mb {
namespace {

TEST(PictureTextTest, EachCharacterSetAsOneLineOfUtf8) {
  struct Case {
    std::string text;
    Charset charset;
    std::string line;
  };
  // Byte 0x82 is an e with acute under code page 437, while the UTF-8 rows keep their letters'
  // bytes, a combining accent included. A tab gives U+25CB in both.
  const Case cases[] = {
      {"Caf\x82\t\x01", Charset::kCp437, "Caf\u00e9\u25cb\u263a"},
      {"a\nb\rc\x7f", Charset::kCp437, "a\u25d9b\u266ac\u2302"},
      {"Caf\u00e9\tcafe\u0301", Charset::kUtf8, "Caf\u00e9\u25cbcafe\u0301"},
      {"\u6771\u4eac\n", Charset::kUtf8, "\u6771\u4eac\u25d9"},
      // A C1 code, a bidirectional override, a byte that is not UTF-8.
      {"a\u0085b\u202ec\xff", Charset::kUtf8, "a\ufffdb\ufffdc\ufffd"},
      {"", Charset::kUtf8, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pictureText(c.text, c.charset), c.line) << ::testing::PrintToString(c.text);
  }
}

}  // namespace
}  // namespace mb
