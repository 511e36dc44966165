// Numbers as the programs hold them (single precision), their text, and
// their conversion to the 16-bit integers of records and positions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mb {

using Number = float;

// A blank or "-", then the digits: whole values below 10^16 without a
// point, others with 16 significant digits, fixed or with a 3-digit
// exponent, trailing zeros dropped. printNumber adds one blank.
std::string numberText(Number value);

// The number at the start of a text; 0 when there is none. Never fails:
// a value beyond single precision reads as the largest one of its sign.
Number textToNumber(std::string_view text);

// Rounds to the nearest whole number, halfway cases to even; failure 6
// outside -32768 to 32767.
int16_t toInt16(double value);

// The nearest whole number, halfway cases to even, with no range limit:
// how a fractional answer is taken before it is tested.
Number nearestWhole(Number value);

// How a tested answer becomes a count: when value, as it stands, lies in
// low to high, its nearest whole number; else nothing. (Where an answer
// is taken whole before its test, value is nearestWhole of it.)
std::optional<int> countWithin(Number value, int low, int high);

// numberText without its sign position: the digits of a slot number.
std::string digitsOf(Number value);

}  // namespace mb
