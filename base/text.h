// Text operations on 8-bit texts, positions counted from 1. Bounds
// violations are failure 5.
#pragma once

#include <string>
#include <string_view>

namespace mb {

std::string leftPart(std::string_view s, int n);
std::string rightPart(std::string_view s, int n);
std::string midPart(std::string_view s, int start, int n);
// midPart without a copy: the part stays as long as s does.
std::string_view midView(std::string_view s, int start, int n);
// Overwrites t from start with s, never past the end of t.
std::string replaceAt(std::string_view t, int start, std::string_view s);
// Position of p in s at or after start; 0 when there is none.
int findText(std::string_view s, std::string_view p, int start = 1);
std::string blanks(int n);
std::string charOf(int code);
int lengthOf(std::string_view s);

// s cut or padded with blanks to exactly width characters.
std::string padTo(std::string_view s, size_t width);
// A stored field without the blanks that pad it to its columns.
std::string_view withoutFill(std::string_view field);

}  // namespace mb
