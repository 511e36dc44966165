/*
 * Checks how UTF-8 text is split into terminal cells, and then the column functions that build on
 * that split. cellsOf walks a text with cellAt and turns it into a list, which the first two tests
 * compare with tables of expected cells. The later tests count, cut and pad by columns, with texts
 * whose bytes, code points and columns differ in number, so that mixing up these units shows as a
 * failure.
 */
#include "base/text_cells.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/failure.h"

namespace mb {
namespace {

using ::testing::Field;
using ::testing::Throws;

// A cell as its bytes, its width and its kind, so that a text's cells
// compare as one list.
struct Cell {
  std::string bytes;
  int width;
  // The default lets the tables name a kind only for controls and replaced cells.
  TextCell::Kind kind = TextCell::kCharacter;
  bool operator==(const Cell&) const = default;
};

void PrintTo(const Cell& cell, std::ostream* out) {
  *out << testing::PrintToString(cell.bytes) << "/" << cell.width << "/" << cell.kind;
}

std::vector<Cell> cellsOf(std::string_view text) {
  std::vector<Cell> cells;
  // The walk ends only because a cell is at least one byte long; the cells' bytes put together
  // give the text again.
  for (size_t at = 0; at < text.size();) {
    const TextCell cell = cellAt(text, at);
    cells.push_back({std::string(text.substr(at, cell.length)), cell.width, cell.kind});
    at += cell.length;
  }
  return cells;
}

struct CellsCase {
  std::string text;
  std::vector<Cell> cells;
};

TEST(CellAt, HoldsACharacterWithTheZeroWidthCodesAfterIt) {
  // In e, U+0301, x the e is followed by a high byte, so cellAt decodes it and then adds the two
  // bytes of the mark: one cell of 3 bytes and width 1. A joiner goes with the emoji before it and
  // does not merge the next one, so the family is three cells of width 2. A skin tone has a width
  // of its own and starts a new cell.
  const CellsCase cases[] = {
      {"", {}},
      {"Jos", {{"J", 1}, {"o", 1}, {"s", 1}}},
      {"Müé", {{"M", 1}, {"ü", 1}, {"é", 1}}},
      {"e\u0301x", {{"e\u0301", 1}, {"x", 1}}},
      {"a\u0323\u0301", {{"a\u0323\u0301", 1}}},
      {"東京", {{"東", 2}, {"京", 2}}},
      {"\u3000", {{"\u3000", 2}}},
      {"—✓", {{"—", 1}, {"✓", 1}}},
      {"\uFFFD", {{"\uFFFD", 1}}},
      {"😀", {{"😀", 2}}},
      {"❤️!", {{"❤️", 1}, {"!", 1}}},
      {"👍🏽", {{"👍", 2}, {"🏽", 2}}},
      {"👨‍👩‍👧", {{"👨\u200D", 2}, {"👩\u200D", 2}, {"👧", 2}}},
      {"क्ष", {{"क्", 1}, {"ष", 1}}},
  };
  for (const CellsCase& c : cases) {
    EXPECT_EQ(cellsOf(c.text), c.cells) << testing::PrintToString(c.text);
  }
}

TEST(CellAt, KeepsControlsAndReplacesWhatMustNotReachTheTerminal) {
  using enum TextCell::Kind;
  // Control and replaced cells take no marks, so U+0301 after a tab or after U+200E becomes a
  // replaced cell of its own. The NUL case gives its length, since a plain literal would end at
  // the NUL and leave an empty text.
  const CellsCase cases[] = {
      {"\t\r\x7F", {{"\t", 1, kControl}, {"\r", 1, kControl}, {"\x7F", 1, kControl}}},
      {std::string("\0", 1), {{std::string("\0", 1), 1, kControl}}},
      {"a\u0085b", {{"a", 1}, {"\u0085", 1, kReplaced}, {"b", 1}}},
      {"\u009B", {{"\u009B", 1, kReplaced}}},
      {"\u200E\u200F", {{"\u200E", 1, kReplaced}, {"\u200F", 1, kReplaced}}},
      {"x\u202Ey", {{"x", 1}, {"\u202E", 1, kReplaced}, {"y", 1}}},
      {"\u2066\u2069", {{"\u2066", 1, kReplaced}, {"\u2069", 1, kReplaced}}},
      {"\uFEFF\u00AD\u200B",
       {{"\uFEFF", 1, kReplaced}, {"\u00AD", 1, kReplaced}, {"\u200B", 1, kReplaced}}},
      {"\u2028\u2029", {{"\u2028", 1, kReplaced}, {"\u2029", 1, kReplaced}}},
      // A zero-width code point with nothing before it to join.
      {"\u0301a", {{"\u0301", 1, kReplaced}, {"a", 1}}},
      {"\t\u0301", {{"\t", 1, kControl}, {"\u0301", 1, kReplaced}}},
      {"a\u200E\u0301", {{"a", 1}, {"\u200E", 1, kReplaced}, {"\u0301", 1, kReplaced}}},
      {"\u200D", {{"\u200D", 1, kReplaced}}},
      // Bytes that are not UTF-8, one cell for each broken spot.
      {"東京\xE5\xA4", {{"東", 2}, {"京", 2}, {"\xE5\xA4", 1, kReplaced}}},
      {"\x80\x80x", {{"\x80\x80", 1, kReplaced}, {"x", 1}}},
      {"\xC0\xAF", {{"\xC0\xAF", 1, kReplaced}}},
      {"\xED\xA0\x80", {{"\xED", 1, kReplaced}, {"\xA0\x80", 1, kReplaced}}},
      {"e\xCC", {{"e", 1}, {"\xCC", 1, kReplaced}}},
  };
  for (const CellsCase& c : cases) {
    EXPECT_EQ(cellsOf(c.text), c.cells) << testing::PrintToString(c.text);
  }
}

TEST(TextColumns, AddsTheCellsWidths) {
  std::string e100;
  for (int i = 0; i < 100; ++i) e100 += "é";
  // Columns are neither bytes nor code points: e100 is 200 bytes in 100 columns, and the family is
  // 2 + 2 + 2 = 6. In the last text the lone byte 0x82 counts as one replaced column after J, o
  // and s.
  const std::pair<std::string, int> cases[] = {
      {"", 0},         {"José Müller", 11}, {e100, 100},
      {"東京大学", 8}, {"e\u0301", 1},      {"👨‍👩‍👧", 6},
      {"a\tb", 3},     {"\u0085\u202E", 2}, {"Jos\x82", 4},
  };
  for (const auto& [text, columns] : cases) {
    EXPECT_EQ(textColumns(text), columns) << testing::PrintToString(text);
  }
}

struct ColumnsCase {
  std::string text;
  int first;
  int count;
  std::string part;
};

TEST(MidColumns, TakesTheCellsWhollyInsideTheColumns) {
  const std::string latin = "ÉéÈèÊêËëÀàÂâÄäÇçÔôÖö";
  const std::string cjk = "東京大学理学部物理学教室";
  // With two blanks after From: the wide characters start on column 8, and ten of them fill 8 to
  // 27 exactly. In the family, columns 2 to 5 keep only the middle emoji on 3 and 4, as its
  // neighbours on 1 to 2 and 5 to 6 cross an edge. A broken byte that fits is returned as it is
  // stored, not as U+FFFD.
  const ColumnsCase cases[] = {
      {"abcdef", 2, 3, "bcd"},
      {"abcdef", 4, 9, "def"},
      {"abc", 5, 3, ""},
      {"abc", 1, 0, ""},
      // The sender's columns 8 to 27: a name of 20 two-byte letters.
      {"From : " + latin + " (home)", 8, 20, latin},
      // 東 fills columns 7 and 8, 教 27 and 28: both cross an edge.
      {"From: " + cjk, 8, 20, "京大学理学部物理学"},
      {"From:  " + cjk, 8, 20, "東京大学理学部物理学"},
      // The subject's columns 8 to 63, a wide character on 63 and 64.
      {"Subj:  " + std::string(55, 'x') + "東x", 8, 56, std::string(55, 'x')},
      {"abcdef東", 1, 7, "abcdef"},
      {"abcde東", 1, 7, "abcde東"},
      {"abcde\u0301f", 5, 1, "e\u0301"},
      {"abcde\u0301f", 1, 4, "abcd"},
      {"👨‍👩‍👧x", 1, 4, "👨\u200D👩\u200D"},
      {"👨‍👩‍👧x", 2, 4, "👩\u200D"},
      {"👨‍👩‍👧x", 2, 5, "👩\u200D👧"},
      {"👨‍👩‍👧x", 5, 3, "👧x"},
      {"a\u0085b", 3, 1, "b"},
      {"東京大\xE5", 1, 7, "東京大\xE5"},
      {"東京大\xE5", 1, 6, "東京大"},
  };
  for (const ColumnsCase& c : cases) {
    EXPECT_EQ(midColumns(c.text, c.first, c.count), c.part)
        << testing::PrintToString(c.text) << " columns " << c.first << " to "
        << c.first + c.count - 1;
  }
}

TEST(MidColumns, FailsOutsideItsBounds) {
  // padColumns has no check of its own: it fails through midColumns, before the number of blanks
  // is worked out.
  const std::function<void()> calls[] = {
      [] { midColumns("abc", 0, 1); },
      [] { midColumns("abc", 1, -1); },
      [] { padColumns("abc", -1); },
  };
  for (size_t i = 0; i < std::size(calls); ++i) {
    EXPECT_THAT(calls[i], Throws<Failure>(Field(&Failure::code, code::kArgumentOutOfRange)))
        << "call " << i;
  }
}

TEST(PadColumns, CutsOrPadsToTheColumns) {
  // At 5 columns the third wide character would fill 5 and 6, so it is dropped and one blank takes
  // column 5. A width of 0 is valid and gives an empty text.
  const std::tuple<std::string, int, std::string> cases[] = {
      {"abc", 5, "abc  "},        {"abcdef", 3, "abc"},   {"", 2, "  "},
      {"José", 6, "José  "},      {"東京大", 5, "東京 "}, {"東京大", 6, "東京大"},
      {"e\u0301", 2, "e\u0301 "}, {"abc", 0, ""},
  };
  for (const auto& [text, columns, padded] : cases) {
    EXPECT_EQ(padColumns(text, columns), padded) << testing::PrintToString(text);
  }
}

}  // namespace
}  // namespace mb
