/*
 * Checks how the pieces of a header field are laid out in lines, by comparing the whole field
 * text.
 */
#include "areaexport/encoded_words.h"

#include <gtest/gtest.h>

#include <string>

namespace areaexport {
namespace {

std::string repeated(std::string_view piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// Each line as full as 76 columns allow, each word of whole code points.
TEST(EncodedWordsTest, LongTextFillsFoldedLinesWithWholeCodePoints) {
  // "Subject:" and a blank leave 67 columns, and the 12 of the word's frame leave 55, which is 13
  // groups of 3 bytes: 39 bytes or 13 characters of 3. A folded line leaves 75 columns, so 45
  // bytes or 15 characters. Characters of 4 bytes fill 36 and 44 bytes.
  const struct {
    std::vector<FieldPiece> pieces;
    std::string field;
  } cases[] = {
      {{{"Plain text, as long as it may be, stays on the line of its field whatever its length"}},
       "Subject: Plain text, as long as it may be, stays on the line of its field whatever its "
       "length\n"},
      {{{""}}, "Subject: \n"},
      {{{repeated("\u5b57", 28), true}},
       "Subject: =?UTF-8?B?5a2X5a2X5a2X5a2X5a2X5a2X5a2X5a2X5a2X5a2X5a2X5a2X5a2X?=\n"
       " =?UTF-8?B?5a2X5a2X5a2X5a2X5a2X5a2X5a2X5a2X5a2X5a2X5a2X5a2X5a2X5a2X5a2X?=\n"},
      {{{repeated("\U0001f44d", 20), true}, {"<a@b.invalid>"}},
       "Subject: =?UTF-8?B?8J+RjfCfkY3wn5GN8J+RjfCfkY3wn5GN8J+RjfCfkY3wn5GN?=\n"
       " =?UTF-8?B?8J+RjfCfkY3wn5GN8J+RjfCfkY3wn5GN8J+RjfCfkY3wn5GN8J+RjfCfkY0=?=\n"
       " <a@b.invalid>\n"},
      {{{"\u00e9", true}, {"<a@b.invalid>"}}, "Subject: =?UTF-8?B?w6k=?= <a@b.invalid>\n"},
  };
  for (const auto& c : cases) {
    std::string out;
    appendFoldedField(out, "Subject", c.pieces);
    EXPECT_EQ(out, c.field);
  }
}

}  // namespace
}  // namespace areaexport
