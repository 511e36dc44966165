// The 25x80 console screen: cells of 8-bit glyphs and one cursor.
//
// Rows 1 to 24 scroll; row 25 lies outside the scrolling area and is
// reached only by placing the cursor there. This model is the truth: the
// terminal only shows it.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace mb {

constexpr int kScreenRows = 25;
constexpr int kScreenColumns = 80;
constexpr int kScrollRows = 24;

class Screen {
 public:
  Screen();

  int row() const { return row_; }
  int column() const { return column_; }
  unsigned char at(int row, int column) const;
  // The 80 glyphs of a row (1-based).
  std::string rowText(int row) const;

  // Shows the glyph at the cursor and advances; after column 80 the
  // cursor goes to column 1 of the next row.
  void put(unsigned char glyph);
  // put for each glyph in turn.
  void putGlyphs(std::string_view glyphs);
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
  // wrap to the end of the row above.
  void eraseBack();

 private:
  void scroll();

  std::array<std::array<unsigned char, kScreenColumns>, kScreenRows> cells_;
  int row_ = 1;
  int column_ = 1;
};

}  // namespace mb
