/*
 * Checks the way from a stored name to its address and its From field by comparing whole strings,
 * so quoting, encoding, folding and the closing line feed are all pinned. Most cases go through
 * one helper that feeds invalidAddress into appendMailboxField. Names that end in a digest are
 * matched by shape and compared with each other, not with a fixed value.
 */
#include "areaexport/mail_address.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "areaexport/encoded_words.h"

namespace areaexport {
namespace {

std::string fromField(std::string_view name) {
  std::string out;
  appendMailboxField(out, "From", name, invalidAddress(name));
  return out;
}

TEST(MailAddressTest, ANameBecomesADisplayNameAndAnAddressOfNobody) {
  // Characters before the first letter or after the last leave no dot: "<root@localhost>" gives
  // root.localhost, since a dot is written only when another letter or digit follows.
  const std::pair<std::string, std::string> cases[] = {
      {"Marta Lindqvist", "\"Marta Lindqvist\" <marta.lindqvist@messagebase.invalid>"},
      {"All", "\"All\" <all@messagebase.invalid>"},
      {"Jane Doe/Editor", "\"Jane Doe/Editor\" <jane.doe.editor@messagebase.invalid>"},
      {"O'Brien, Pat", "\"O'Brien, Pat\" <o.brien.pat@messagebase.invalid>"},
      {"say \"hi\" \\ bye", "\"say \\\"hi\\\" \\\\ bye\" <say.hi.bye@messagebase.invalid>"},
      {"<root@localhost>", "\"<root@localhost>\" <root.localhost@messagebase.invalid>"},
      {"--", "\"--\" <nobody@messagebase.invalid>"},
      {"", "\"\" <nobody@messagebase.invalid>"},
      // Not ASCII: encoded words, bare, and the plain letters.
      {"J\u00fcrgen M\u00f6ller",
       "=?UTF-8?B?SsO8cmdlbiBNw7ZsbGVy?= <jurgen.moller@messagebase.invalid>"},
      {"Jose\u0301 Mu\u0308ller \u2014 Cr\u00e8me",
       "=?UTF-8?B?Sm9zZcyBIE11zIhsbGVyIOKAlCBDcsOobWU=?=\n"
       " <jose.muller.creme@messagebase.invalid>"},
      {"\uff2d\uff41\uff52\uff54\uff41",
       "=?UTF-8?B?77yt772B772S772U772B?= <marta@messagebase.invalid>"},
  };
  for (const auto& [name, written] : cases) {
    EXPECT_EQ(fromField(name), "From: " + written + "\n") << name;
  }
}

// A long name is folded between its words and before the address, no
// line past 76 columns.
TEST(MailAddressTest, ALongNameIsFolded) {
  std::string name;
  for (int i = 0; i < 30; ++i) name += "\u00e9";
  // Thirty letters of two bytes make 60 bytes. The first line has room for 56 base64 characters,
  // which is 42 bytes or 21 letters, and comes to 74 columns; four more would pass 76. The other
  // nine letters follow, and the address would not fit after them.
  EXPECT_EQ(fromField(name),
            "From: =?UTF-8?B?w6nDqcOpw6nDqcOpw6nDqcOpw6nDqcOpw6nDqcOpw6nDqcOpw6nDqcOp?=\n"
            " =?UTF-8?B?w6nDqcOpw6nDqcOpw6nDqcOp?=\n"
            " <eeeeeeeeeeeeeeeeeeeeeeeeeeeeee@messagebase.invalid>\n");
}

// Letters without a plain form: an address of their own, the same in
// every export, another for another name.
TEST(MailAddressTest, OtherLettersGetADigestOfTheName) {
  const std::string tokyo = invalidAddress("\u6771\u4eac\u592a\u90ce");
  EXPECT_TRUE(std::regex_match(tokyo, std::regex("x[0-9a-f]{8}@messagebase\\.invalid"))) << tokyo;
  EXPECT_EQ(invalidAddress("\u6771\u4eac\u592a\u90ce"), tokyo);
  EXPECT_NE(invalidAddress("\u6771\u4eac"), tokyo);
  // One plain letter is enough to avoid the digest; the letters that were dropped leave no trace
  // in the address.
  EXPECT_EQ(invalidAddress("\u6771\u4eac Ann"), "ann@messagebase.invalid");
  EXPECT_EQ(fromField("\u6771\u4eac\u592a\u90ce"),
            "From: =?UTF-8?B?5p2x5Lqs5aSq6YOO?= <" + tokyo + ">\n");
}

}  // namespace
}  // namespace areaexport
