/*
 * Keeps the cells and the cursor in memory. Writing goes through set, which clears the rest of a
 * wide character it cuts in two, then advance, which wraps through lineEnd and scrolls at row 24.
 * Rows are reached through order_, so the constructor must fill it before clear.
 */
#include "base/screen.h"

#include <algorithm>
#include <utility>

namespace mb {

Screen::Screen() {
  for (int row = 0; row < kScreenRows; ++row) order_[row] = static_cast<unsigned char>(row);
  clear();
}

std::string Screen::rowText(int row) const {
  std::string text;
  for (const ScreenCell& cell : rowOf(row)) {
    if (cell.kind == ScreenCell::kGlyph) text += static_cast<char>(cell.glyph);
    if (cell.kind == ScreenCell::kCharacter) text += cell.text;
  }
  return text;
}

void Screen::put(unsigned char glyph) {
  set(column_, ScreenCell::ofGlyph(glyph));
  advance();
}

void Screen::putGlyphs(std::string_view glyphs) {
  for (char glyph : glyphs) put(static_cast<unsigned char>(glyph));
}

void Screen::putCharacter(std::string_view text, int width) {
  const bool wide = width == 2;
  if (wide && column_ == kScreenColumns) {
    set(column_, ScreenCell::wrapFiller());
    advance();
  }
  set(column_, ScreenCell::ofCharacter(text, wide));
  if (wide) {
    advance();
    set(column_, ScreenCell::rightHalf());
  }
  advance();
}

void Screen::set(int column, ScreenCell cell) {
  Row& row = rowOf(row_);
  ScreenCell& old = row[column - 1];
  // Columns count from 1 and the array from 0: column - 2 is the left neighbour, column the right
  // one.
  if (old.kind == ScreenCell::kRightHalf) row[column - 2] = ScreenCell{};
  if (old.wide) row[column] = ScreenCell{};
  old = std::move(cell);
}

void Screen::advance() {
  if (++column_ > kScreenColumns) lineEnd();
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
  for (auto& r : cells_) r.fill(ScreenCell{});
  home();
}

void Screen::placeCursor(int row, int column) {
  row_ = row;
  column_ = column;
}

void Screen::cursorRight() { placeCursor(row_, std::min(column_ + 1, kScreenColumns)); }
void Screen::cursorLeft() { placeCursor(row_, std::max(column_ - 1, 1)); }
void Screen::cursorUp() { placeCursor(std::max(std::min(row_, kScrollRows + 1) - 1, 1), column_); }
void Screen::cursorDown() { placeCursor(row_ < kScrollRows ? row_ + 1 : row_, column_); }

bool Screen::stepBack() {
  if (column_ > 1) {
    --column_;
  } else if (row_ > 1) {
    --row_;
    column_ = kScreenColumns;
  } else {
    return false;
  }
  return true;
}

int Screen::eraseBack() {
  int columns = 0;
  while (stepBack()) {
    ++columns;
    const ScreenCell& back = cell(row_, column_);
    // A filler is not a character of its own, so the erasing goes on: from row 2, column 1, it
    // clears column 80 and then a narrow character in column 79, and returns 2.
    if (back.filler) {
      set(column_, ScreenCell{});
      continue;
    }
    // Moving to the left half is enough, as set then blanks the right half.
    if (back.kind == ScreenCell::kRightHalf) {
      --column_;
      ++columns;
    }
    set(column_, ScreenCell{});
    break;
  }
  return columns;
}

void Screen::scroll() {
  // The top row's storage becomes row 24 and must be blanked; row 25 stays put.
  std::rotate(order_.begin(), order_.begin() + 1, order_.begin() + kScrollRows);
  rowOf(kScrollRows).fill(ScreenCell{});
}

}  // namespace mb
