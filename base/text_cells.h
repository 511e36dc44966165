// The cells of a UTF-8 text, as a terminal draws them: a cell holds one
// code point of non-zero width with the zero-width code points after it
// (combining marks, variation selectors, joiners), and fills one or two
// columns. Widths are those of utf8proc 2.8's table, the same whatever
// the locale; a code below 32 fills one column.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace mb {

struct TextCell {
  enum Kind {
    kCharacter,  // drawn as its bytes
    kControl,    // a code below 32 or 127: it acts or shows its picture,
                 // as in code page 437
    kReplaced,   // drawn as U+FFFD in one column: a C1 code, a format
                 // character (bidirectional and other invisible ones, the
                 // joiners aside), a line or paragraph separator, a
                 // zero-width code point with no character to join, or
                 // bytes that are not UTF-8
  };
  Kind kind;
  int width;      // 1 or 2 columns
  size_t length;  // bytes of the text, at least 1
};

// The cell that starts at byte at; at < text.size().
TextCell cellAt(std::string_view text, size_t at);

// The columns that the cells of text fill.
int textColumns(std::string_view text);

// The cells that lie wholly inside columns first to first + count - 1
// (from 1), as midView takes bytes: a cell that crosses either edge is
// left out. The part stays as long as text does. first below 1 or count
// below 0 is failure 5.
std::string_view midColumns(std::string_view text, int first, int count);

// The cells of text within columns 1 to columns, then blanks up to
// exactly that many columns.
std::string padColumns(std::string_view text, int columns);

}  // namespace mb
