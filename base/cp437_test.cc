/*
 * Checks glyphText on sampled codes in both encodings, sweeps all 256 codes for rules that hold
 * across the table, and feeds localeEncoding small fake environments. The tests share no state.
 * Rows are checked with EXPECT, so one failing row reports its glyph code or its variables and the
 * rest of the table still runs.
 */
#include "base/cp437.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "base/testing/fakes.h"

namespace mb {
namespace {

TEST(Cp437Test, ShowsGlyphsAsUtf8) {
  const std::pair<int, const char*> cases[] = {
      {0, " "},   {1, "☺"},   {2, "☻"},   {7, "•"},        {8, "◘"},   {10, "◙"},  {13, "♪"},
      {26, "→"},  {27, "←"},  {31, "▼"},  {32, " "},       {65, "A"},  {126, "~"}, {127, "⌂"},
      {128, "Ç"}, {154, "Ü"}, {176, "░"}, {196, "─"},      {201, "╔"}, {219, "█"}, {224, "α"},
      {227, "π"}, {253, "²"}, {254, "■"}, {255, "\u00a0"},
  };
  for (auto [glyph, text] : cases) {
    EXPECT_EQ(glyphText(static_cast<unsigned char>(glyph), GlyphEncoding::kUtf8), text)
        << "glyph " << glyph;
  }
}

// Whatever a program writes, the terminal gets no byte that acts.
TEST(Cp437Test, NoGlyphTextHoldsAControlByte) {
  // The set keeps views, not copies, so it relies on the text behind each glyph staying in place
  // for the whole sweep.
  std::set<std::string_view> seen;
  for (int glyph = 0; glyph < 256; ++glyph) {
    for (auto encoding : {GlyphEncoding::kUtf8, GlyphEncoding::kAscii}) {
      std::string_view text = glyphText(static_cast<unsigned char>(glyph), encoding);
      ASSERT_FALSE(text.empty()) << glyph;
      for (char c : text) {
        // A signed char would make the bytes of a multi-byte UTF-8 character, all 128 or more,
        // negative, and they would fail the comparison with 32.
        auto byte = static_cast<unsigned char>(c);
        EXPECT_TRUE(byte >= 32 && byte != 127) << "glyph " << glyph;
      }
    }
    // Code 0 is left out because it shows the same blank as 32; 255 stays in, as its no-break
    // space is a different text.
    if (glyph != 0) {
      EXPECT_TRUE(
          seen.insert(glyphText(static_cast<unsigned char>(glyph), GlyphEncoding::kUtf8)).second)
          << "glyph " << glyph << " shares its picture";
    }
  }
}

TEST(Cp437Test, FallsBackToAscii) {
  // The rows sit on the edges of the printable range: 32 and 126 come back as they are, 127 and
  // 128 do not.
  const std::pair<int, const char*> cases[] = {
      {0, " "},  {1, "?"},   {27, "?"},  {32, " "},  {33, "!"},
      {65, "A"}, {126, "~"}, {127, "?"}, {128, "?"}, {255, "?"},
  };
  for (auto [glyph, text] : cases) {
    EXPECT_EQ(glyphText(static_cast<unsigned char>(glyph), GlyphEncoding::kAscii), text)
        << "glyph " << glyph;
  }
}

TEST(Cp437Test, TakesTheEncodingFromTheLocale) {
  struct Case {
    std::map<std::string, std::string> variables;
    GlyphEncoding encoding;
  };
  const Case cases[] = {
      {{}, GlyphEncoding::kAscii},
      {{{"LANG", "en_US.UTF-8"}}, GlyphEncoding::kUtf8},
      {{{"LANG", "de_DE.utf8"}}, GlyphEncoding::kUtf8},
      {{{"LANG", "C"}}, GlyphEncoding::kAscii},
      {{{"LC_CTYPE", "C.UTF-8"}, {"LANG", "C"}}, GlyphEncoding::kUtf8},
      {{{"LC_ALL", "C"}, {"LC_CTYPE", "C.UTF-8"}}, GlyphEncoding::kAscii},
      {{{"LC_ALL", ""}, {"LANG", "en_GB.UTF-8"}}, GlyphEncoding::kUtf8},
  };
  for (const Case& c : cases) {
    testing::FakeEnvironment environment;
    environment.values = c.variables;
    EXPECT_EQ(localeEncoding(environment), c.encoding) << ::testing::PrintToString(c.variables);
  }
}

}  // namespace
}  // namespace mb
