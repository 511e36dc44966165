/*
 * Checks the keys by which searches compare texts, the searches built on them, and the test for
 * codes that fold into ASCII. Keys are measured in two ways: against tables written by hand, and
 * against utf8proc's folding of a whole text at once, which folding run by run must equal. Several
 * tests put many texts through one MatchKey or TextSearch, because these keep their buffers and
 * the keys of earlier runs between calls, and a leftover would show as a wrong result.
 */
#include "base/match_key.h"

#include <gtest/gtest.h>
#include <utf8proc.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

namespace mb {
namespace {

using enum Charset;

// The text is raw bytes in the given set; the key is UTF-8 whichever set that is.
struct KeyCase {
  std::string text;
  Charset charset;
  std::string key;
};

TEST(MatchKey, IsTheTextInNfcWithFullCaseFolding) {
  // "STRA\xE1" and "E" are two literals because a hex escape takes every hex digit after it, and E
  // is one. In a + U+0301 + U+0323 the dot below sorts before the acute, so it is the dot that
  // composes with the a: U+1EA1, then U+0301.
  const KeyCase cases[] = {
      {"", kUtf8, ""},
      {"Hello, World!", kCp437, "hello, world!"},
      {"Hello, World!", kUtf8, "hello, world!"},
      {"JOSÉ MÜLLER", kUtf8, "josé müller"},
      {"JOS\x90 M\x9Aller", kCp437, "josé müller"},
      {"Fran\x87ois caf\x82", kCp437, "françois café"},
      {"JOSE\u0301", kUtf8, "josé"},
      {"E\u0301X e\u0301", kUtf8, "éx é"},
      {"a\u0301\u0323", kUtf8, "\u1EA1\u0301"},
      {"Straße", kUtf8, "strasse"},
      {"STRA\xE1"
       "E",
       kCp437, "strasse"},
      {"\u1E9E", kUtf8, "ss"},
      {"\u212A", kUtf8, "k"},
      {"\uFB01le", kUtf8, "file"},
      {"\u0130", kUtf8, "i\u0307"},
      {"ΣΊΣΥΦΟΣ", kUtf8, "σίσυφοσ"},
      {"東京 Tower", kUtf8, "東京 tower"},
      {"\u1100\u1161", kUtf8, "\uAC00"},
      {"\xC9\xCD\xBB \xE0\xFF", kCp437, "╔═╗ α\u00A0"},
      // Codes below 0x80 stay, in both sets.
      {"a\tB\r\n\x01", kUtf8, "a\tb\r\n\x01"},
      {"a\tB\r\n\x01\x7F", kCp437, "a\tb\r\n\x01\x7F"},
      // What is not UTF-8 in a UTF-8 text.
      {"AB\xE6\x9D", kUtf8, "ab\uFFFD"},
      {"\x80x\xC3", kUtf8, "\uFFFDx\uFFFD"},
  };
  MatchKey keys;
  for (const KeyCase& c : cases) {
    EXPECT_EQ(keys.of(c.text, c.charset), c.key) << testing::PrintToString(c.text);
  }
}

// The measure for MatchKey::of on UTF-8 text: the same options as the key's, but with no cutting
// into runs.
std::string libraryFolding(const std::string& text) {
  utf8proc_uint8_t* folded = nullptr;
  const utf8proc_ssize_t length = utf8proc_map(
      reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
      static_cast<utf8proc_ssize_t>(text.size()), &folded,
      static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE | UTF8PROC_CASEFOLD));
  // utf8proc_map allocates the result with malloc, so it is released with free. Taking ownership
  // before the check of length covers both returns.
  std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owned(folded, &std::free);
  if (length < 0) return "(not UTF-8)";
  return std::string(reinterpret_cast<const char*>(folded), static_cast<size_t>(length));
}

// The key folds only the runs of non-ASCII codes: it must equal the
// library's folding of the whole text.
TEST(MatchKey, EqualsTheFoldingOfTheWholeText) {
  // Marks, jamo and ideographs stand where runs are cut. In "A東" + U+0308 the A is waiting alone
  // when the ideograph comes, so it is lowered without the library. In "É É é É" the last run, a
  // space and É, repeats the second and takes its key from runKeys_.
  const std::string cases[] = {
      "Plain ASCII, MIXED Case",
      "\u0301 starts with a mark",
      "Ae\u0301\u0302 b\u0323\u0307C",
      "É É é É",
      "ΣΊΣΥΦΟΣ and ὈΔΥΣΣΕΎΣ",
      "Crème Brûlée — ✓ “quoted” 😀 👨‍👩‍👧",
      "ǅungla ǈ Ǳ ﬀ ﬃ ﬅ",
      "\u1100\u1161\u11A8 and \uAC00\u11A8",
      "I\u0307 i\u0307 \u0130",
      "K\u212Ak Å\u212B",
      "ひらがな カタカナ ｶﾀｶﾅ ＡＢＣ",
      "\u0041\u030A\u0328 \u0041\u0328\u030A",
      "東京\u0301 E\u0301東 A東\u0308 \U00020000\u0323\u0301 \u3400",
      "日本語のテキスト、カタカナ\u3099とひらがな\u309A。",
  };
  MatchKey keys;
  for (const std::string& text : cases) {
    EXPECT_EQ(keys.of(text, kUtf8), libraryFolding(text)) << text;
  }
}

struct SearchCase {
  std::string wanted;
  Charset wantedCharset;
  std::string text;
  Charset charset;
  bool found;
};

// The cast matters where char is signed: bytes from 0x80 on would be negative there and pass as
// ASCII.
bool holdsAscii(std::string_view key) {
  return std::any_of(key.begin(), key.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Every code of 0x80 or more whose key alone holds ASCII, in either set,
// is one that mayFoldIntoAscii names; the others, as most are, it passes.
TEST(MayFoldIntoAscii, NamesEveryCodeWhoseKeyHoldsAscii) {
  MatchKey keys;
  int named = 0;
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    const std::string text(1, static_cast<char>(byte));
    const bool folds = holdsAscii(keys.of(text, kCp437));
    // An implication: a byte that folds into ASCII must be named, while one named without folding
    // is left to the count below.
    EXPECT_TRUE(!folds || mayFoldIntoAscii(text)) << byte;
    named += mayFoldIntoAscii(text);
  }
  EXPECT_EQ(named, 1);  // the sharp s alone
  // About a million different runs pass through one MatchKey, so its store of run keys fills and
  // is emptied many times on the way.
  for (utf8proc_int32_t code = 0x80; code <= 0x10FFFF; ++code) {
    // Surrogates are not characters and have no valid UTF-8 form.
    if (code >= 0xD800 && code <= 0xDFFF) continue;
    utf8proc_uint8_t bytes[4];
    // The encoder fills bytes while the arguments are evaluated, before the constructor reads
    // them.
    const std::string text(reinterpret_cast<const char*>(bytes),
                           static_cast<size_t>(utf8proc_encode_char(code, bytes)));
    // Only one direction holds here: U+1100 begins with byte 0xE1 and so is named, though its key
    // holds no ASCII.
    EXPECT_TRUE(!holdsAscii(keys.of(text, kUtf8)) || mayFoldIntoAscii(text)) << code;
  }
  EXPECT_FALSE(mayFoldIntoAscii("caf\x82 caf\u00e9 \u00c4\x8E \u6771"));
  // The scan must go on past \x82, which matches nothing, to reach the ligature, known by its
  // first two bytes.
  EXPECT_TRUE(mayFoldIntoAscii("caf\x82 \uFB01"));
}

// A to Z become small, and no other byte changes, at any place in a word.
TEST(MatchKey, OfBytesLowersOnlyAToZ) {
  std::string text;
  for (int byte = 0; byte <= 0xFF; ++byte) text += static_cast<char>(byte);
  // The second copy starts at byte 3, so each value falls at another place in its word: 'A' is at
  // offset 65, then at 318, places 1 and 6 of eight. The 509 bytes also leave five for the loop
  // that goes byte by byte.
  text += text.substr(3);
  std::string lowered = text;
  for (char& c : lowered) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c + 0x20) : c;
  MatchKey keys;
  EXPECT_EQ(keys.ofBytes(text), lowered);
}

TEST(TextSearch, FindsTheTextCaseBlindInEitherSet) {
  // A plain "e" is not found in e + U+0301, since the key composes the two into é before the bytes
  // are compared.
  const SearchCase cases[] = {
      {"bob", kUtf8, "Bob Jones", kCp437, true},
      {"BOB", kUtf8, "bobby", kCp437, true},
      {"bob", kUtf8, "Robert", kCp437, false},
      {"é", kUtf8, "Crème brûlée", kUtf8, true},
      {"é", kUtf8,
       "Cr\x8Ame br\x96l\x82"
       "e",
       kCp437, true},
      {"é", kUtf8, "Jose\u0301", kUtf8, true},
      {"É", kUtf8, "jos\x82", kCp437, true},
      {"\x82", kCp437, "José", kUtf8, true},
      {"e", kUtf8, "José", kUtf8, false},
      {"e", kUtf8, "Jose\u0301", kUtf8, false},
      {"strasse", kUtf8, "Hauptstraße 5", kUtf8, true},
      {"café", kUtf8, "AU CAFÉ", kUtf8, true},
      {"müller", kUtf8, "M\x81LLER", kCp437, true},
      {"東京", kUtf8, "東京大学", kUtf8, true},
      {"京東", kUtf8, "東京大学", kUtf8, false},
      {"a, \"b\"", kUtf8, "say A, \"B\" twice", kCp437, true},
      {"", kUtf8, "anything", kCp437, true},
      {"", kUtf8, "", kCp437, true},
      {"x", kUtf8, "", kCp437, false},
  };
  for (const SearchCase& c : cases) {
    TextSearch search(c.wanted, c.wantedCharset);
    EXPECT_EQ(search.foundIn(c.text, c.charset), c.found)
        << testing::PrintToString(c.wanted) << " in " << testing::PrintToString(c.text);
  }
}

// One search goes over many texts; nothing of one text's key may stay
// for the next.
TEST(TextSearch, TakesEachTextAfresh) {
  TextSearch search("bob", kUtf8);
  // The order counts: "a" follows a longer text that holds the name, so a key not cleared would
  // still be found to hold it.
  const std::pair<std::string, bool> texts[] = {
      {"a long text that holds Bob at its end, é", true},
      {"a", false},
      {"BOB", true},
      {"b\xC3", false},
      {"\x82 bo", false},
  };
  for (const auto& [text, found] : texts) {
    EXPECT_EQ(search.foundIn(text, charsetOf(text)), found) << testing::PrintToString(text);
  }
}

}  // namespace
}  // namespace mb
