// Header text that is not ASCII, as mail carries it: encoded words of
// RFC 2047 (UTF-8, base64), and header lines folded between words.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace areaexport {

bool isAscii(std::string_view text);

// A part of a header field's value: ASCII text written as it is, or UTF-8
// text written as encoded words.
struct FieldPiece {
  std::string text;
  bool encoded = false;
};

// "name:", then the pieces one blank apart, every line at most 76
// columns where it can be: a line is folded before a plain piece that
// would pass them (a plain piece never before the first), and encoded
// text fills each line with words of whole code points, as long as the
// room allows. Mail readers join adjacent words; as some take the blank
// between two words in a name for a blank of the name, a name gets as
// few words as its lines allow.
void appendFoldedField(std::string& out, std::string_view name,
                       const std::vector<FieldPiece>& pieces);

// "name: text": the text as it is when it is ASCII, else as encoded words.
void appendTextField(std::string& out, std::string_view name, std::string_view text);

}  // namespace areaexport
