// The 25x80 console screen: cells and one cursor.
//
// A cell holds a glyph of the console's 8-bit character set (code page
// 437), or a character of UTF-8 text as base/text_cells.h cuts it; a wide
// character fills its cell and the right half after it. Rows 1 to 24
// scroll; row 25 lies outside the scrolling area and is reached only by
// placing the cursor there. This model is the truth: the terminal only
// shows it.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace mb {

constexpr int kScreenRows = 25;
constexpr int kScreenColumns = 80;
constexpr int kScrollRows = 24;

struct ScreenCell {
  enum Kind : unsigned char {
    kGlyph,      // glyph: a code page 437 glyph
    kCharacter,  // text: the UTF-8 bytes of one character cell; wide: it
                 // fills the next cell too
    kRightHalf,  // the right half of the wide character before it
  };
  Kind kind = kGlyph;
  unsigned char glyph = ' ';
  bool wide = false;
  std::string text;
  bool filler = false;  // the blank of column 80 before a wide character

  static ScreenCell ofGlyph(unsigned char glyph) { return {kGlyph, glyph, false, {}, false}; }
  static ScreenCell ofCharacter(std::string_view text, bool wide) {
    return {kCharacter, ' ', wide, std::string(text), false};
  }
  static ScreenCell rightHalf() { return {kRightHalf, ' ', false, {}, false}; }
  static ScreenCell wrapFiller() { return {kGlyph, ' ', false, {}, true}; }
  bool operator==(const ScreenCell&) const = default;
};

class Screen {
 public:
  Screen();

  int row() const { return row_; }
  int column() const { return column_; }
  const ScreenCell& cell(int row, int column) const { return rowOf(row)[column - 1]; }
  // A row (1-based) as bytes: each glyph's byte, each character's UTF-8
  // bytes, nothing for a right half. A row of glyphs gives its 80 bytes.
  std::string rowText(int row) const;

  // Shows the glyph at the cursor and advances; after column 80 the
  // cursor goes to column 1 of the next row.
  void put(unsigned char glyph);
  // put for each glyph in turn.
  void putGlyphs(std::string_view glyphs);
  // Shows a character of UTF-8 text, 1 or 2 columns wide, and advances
  // as put does. A wide one that would start in column 80 leaves it blank
  // and starts the next row.
  void putCharacter(std::string_view text, int width);
  // Column 1 of the next row, scrolling rows 1 to 24 at row 24; on row 25
  // the cursor stays on row 25.
  void lineEnd();
  void clear();
  void home() { placeCursor(1, 1); }
  void placeCursor(int row, int column);
  // The cursor moves of codes 28 to 31: one cell, stopping at the edges
  // of rows 1 to 24, never scrolling.
  void cursorRight();
  void cursorLeft();
  void cursorUp();
  void cursorDown();
  // Blanks the cell before the cursor and steps back onto it, across a
  // wrap to the end of the row above; both halves of a wide character,
  // and the blank that a wide character's wrap left. Returns the columns
  // stepped back.
  int eraseBack();

 private:
  // Sets the cell at the cursor's row; a wide character that it cuts in
  // two loses its other half too.
  void set(int column, ScreenCell cell);
  void advance();
  bool stepBack();
  void scroll();

  using Row = std::array<ScreenCell, kScreenColumns>;
  // Rows from 1, through the order in which they stand.
  Row& rowOf(int row) { return cells_[order_[row - 1]]; }
  const Row& rowOf(int row) const { return cells_[order_[row - 1]]; }

  std::array<Row, kScreenRows> cells_;
  // Where each row's cells lie: scrolling turns the order round instead of
  // moving every cell, as a pager scrolls once for every line it shows.
  std::array<unsigned char, kScreenRows> order_;
  int row_ = 1;
  int column_ = 1;
};

}  // namespace mb
