#include "base/text_cells.h"

#include <utf8proc.h>

#include <algorithm>
#include <cstdint>

#include "base/failure.h"
#include "base/utf8.h"

namespace mb {

namespace {

constexpr char32_t kZeroWidthNonJoiner = 0x200C;
constexpr char32_t kZeroWidthJoiner = 0x200D;

bool isC1(char32_t code) { return code >= 0x80 && code <= 0x9F; }

// Nothing from data may reach the terminal as a control, nor reorder,
// hide or break what is drawn. The joiners stay: emoji sequences hold them.
bool replaced(char32_t code) {
  if (isC1(code)) return true;
  if (code == kZeroWidthNonJoiner || code == kZeroWidthJoiner) return false;
  const utf8proc_category_t category = utf8proc_category(static_cast<utf8proc_int32_t>(code));
  return category == UTF8PROC_CATEGORY_CF || category == UTF8PROC_CATEGORY_ZL ||
         category == UTF8PROC_CATEGORY_ZP;
}

int widthOf(char32_t code) { return utf8proc_charwidth(static_cast<utf8proc_int32_t>(code)); }

// Past the C0 and C1 codes and 127, what is left of zero width is the
// combining marks (variation selectors among them) and the joiners.
bool joins(char32_t code) { return code > 0x9F && widthOf(code) == 0 && !replaced(code); }

bool isAscii(char byte) { return static_cast<unsigned char>(byte) < 0x80; }

TextCell firstOfCell(char32_t code, size_t length) {
  if (code < 32 || code == 127) return {TextCell::kControl, 1, length};
  if (code < 127) return {TextCell::kCharacter, 1, length};
  if (replaced(code)) return {TextCell::kReplaced, 1, length};
  // A zero-width code point here has no character before it to join.
  const int width = widthOf(code);
  return {width == 0 ? TextCell::kReplaced : TextCell::kCharacter, width == 0 ? 1 : width, length};
}

}  // namespace

TextCell cellAt(std::string_view text, size_t at) {
  // A byte below 0x80 that no byte of 0x80 or more follows is a cell of
  // its own: most cells of most texts, taken without decoding.
  if (isAscii(text[at]) && (at + 1 == text.size() || isAscii(text[at + 1]))) {
    return firstOfCell(static_cast<unsigned char>(text[at]), 1);
  }
  const Utf8Step step = decodeUtf8(text, at);
  if (step.kind != Utf8Step::kCharacter) return {TextCell::kReplaced, 1, step.length};
  TextCell cell = firstOfCell(step.code, step.length);
  if (cell.kind != TextCell::kCharacter) return cell;
  // A code below 0x80 never joins: most cells end at the first test.
  while (at + cell.length < text.size() && !isAscii(text[at + cell.length])) {
    const Utf8Step mark = decodeUtf8(text, at + cell.length);
    if (mark.kind != Utf8Step::kCharacter || !joins(mark.code)) break;
    cell.length += mark.length;
  }
  return cell;
}

namespace {

// The cells of one byte and one column from at: the bytes below 0x80 but
// the last before a high byte, which may take combining marks. Texts are
// walked a run of them at a time.
size_t singleCells(std::string_view text, size_t at) {
  const size_t run = asciiLength(text.substr(at));
  return run > 0 && at + run < text.size() ? run - 1 : run;
}

}  // namespace

int textColumns(std::string_view text) {
  int columns = 0;
  for (size_t at = 0; at < text.size();) {
    if (const size_t run = singleCells(text, at)) {
      columns += static_cast<int>(run);
      at += run;
      continue;
    }
    const TextCell cell = cellAt(text, at);
    columns += cell.width;
    at += cell.length;
  }
  return columns;
}

std::string_view midColumns(std::string_view text, int first, int count) {
  if (first < 1 || count < 0) throw Failure{code::kArgumentOutOfRange};
  const int64_t last = int64_t{first} + count - 1;
  size_t start = std::string_view::npos;
  size_t end = 0;
  int64_t column = 1;
  for (size_t at = 0; at < text.size() && column <= last;) {
    if (const auto run = static_cast<int64_t>(singleCells(text, at))) {
      const int64_t from = std::max(column, int64_t{first});
      const int64_t to = std::min(column + run - 1, last);
      if (from <= to) {
        if (start == std::string_view::npos) start = at + static_cast<size_t>(from - column);
        end = at + static_cast<size_t>(to - column) + 1;
      }
      column += run;
      at += static_cast<size_t>(run);
      continue;
    }
    const TextCell cell = cellAt(text, at);
    if (column >= first && column + cell.width - 1 <= last) {
      if (start == std::string_view::npos) start = at;
      end = at + cell.length;
    }
    column += cell.width;
    at += cell.length;
  }
  return start == std::string_view::npos ? std::string_view() : text.substr(start, end - start);
}

std::string padColumns(std::string_view text, int columns) {
  const std::string_view kept = midColumns(text, 1, columns);
  std::string padded(kept);
  padded.append(static_cast<size_t>(columns - textColumns(kept)), ' ');
  return padded;
}

}  // namespace mb
