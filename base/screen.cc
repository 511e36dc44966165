/*
 * Holds the glyph grid and moves the cursor over it. Rows and columns count from 1 while the
 * arrays count from 0, hence the - 1 at each cell access; positions passed in must already lie on
 * the screen. Writing may push column_ to 81, but lineEnd brings it back to 1 before the call
 * returns.
 */
#include "base/screen.h"

#include <algorithm>
#include <cstring>

namespace mb {

Screen::Screen() { clear(); }

unsigned char Screen::at(int row, int column) const { return cells_[row - 1][column - 1]; }

std::string Screen::rowText(int row) const {
  const auto& cells = cells_[row - 1];
  return std::string(cells.begin(), cells.end());
}

void Screen::put(unsigned char glyph) {
  cells_[row_ - 1][column_ - 1] = glyph;
  if (++column_ > kScreenColumns) lineEnd();
}

void Screen::putGlyphs(std::string_view glyphs) {
  while (!glyphs.empty()) {
    // column_ is at most 80 here, so n is at least 1 and the loop ends. From column 78, ten glyphs
    // go out as 3 and then 7.
    size_t n = std::min(glyphs.size(), static_cast<size_t>(kScreenColumns - column_ + 1));
    std::memcpy(&cells_[row_ - 1][column_ - 1], glyphs.data(), n);
    column_ += static_cast<int>(n);
    glyphs.remove_prefix(n);
    if (column_ > kScreenColumns) lineEnd();
  }
}

void Screen::lineEnd() {
  column_ = 1;
  if (row_ == kScrollRows) {
    scroll();
  } else if (row_ < kScrollRows) {
    ++row_;
  }
}

void Screen::clear() {
  for (auto& r : cells_) r.fill(' ');
  home();
}

void Screen::placeCursor(int row, int column) {
  row_ = row;
  column_ = column;
}

void Screen::cursorRight() { placeCursor(row_, std::min(column_ + 1, kScreenColumns)); }
void Screen::cursorLeft() { placeCursor(row_, std::max(column_ - 1, 1)); }
// From row 25 this goes to row 24, and row 1 stays at 1.
void Screen::cursorUp() { placeCursor(std::max(std::min(row_, kScrollRows + 1) - 1, 1), column_); }
void Screen::cursorDown() { placeCursor(row_ < kScrollRows ? row_ + 1 : row_, column_); }

void Screen::eraseBack() {
  if (column_ > 1) {
    --column_;
  } else if (row_ > 1) {
    --row_;
    column_ = kScreenColumns;
  } else {
    return;
  }
  cells_[row_ - 1][column_ - 1] = ' ';
}

void Screen::scroll() {
  // Rows 2 to 24 move up onto 1 to 23; row 25 is outside the range and keeps its text.
  std::move(cells_.begin() + 1, cells_.begin() + kScrollRows, cells_.begin());
  cells_[kScrollRows - 1].fill(' ');
}

}  // namespace mb
