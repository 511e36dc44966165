/*
 * Each print judges the set from the field's bytes, so callers pass none.
 */
#include "base/field_text.h"

#include "base/text.h"
#include "base/text_cells.h"

namespace mb {

// Columns must not be negative, since the cast would make it huge.
std::string textInColumns(std::string_view text, Charset charset, int columns) {
  if (charset == Charset::kUtf8) return padColumns(text, columns);
  return padTo(text, static_cast<size_t>(columns));
}

void printField(Console& console, std::string_view field) {
  console.printText(field, charsetOf(field));
}

// Twelve bytes of UTF-8 filling 8 cells gain 4 blanks for 12 columns.
void printField(Console& console, std::string_view field, int columns) {
  const Charset charset = charsetOf(field);
  if (charset == Charset::kCp437) return console.printText(field);
  console.printText(textInColumns(field, charset, columns), charset);
}

}  // namespace mb
