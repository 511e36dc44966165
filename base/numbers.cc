#include "base/numbers.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "base/failure.h"

namespace mb {

namespace {

// Whole values below this print as plain digits.
constexpr double kWholeLimit = 1e16;
constexpr int kSignificantDigits = 16;
// Fixed notation for decimal exponents from -1 to 15.
constexpr int kLowestFixedExponent = -1;
constexpr int kHighestFixedExponent = 15;

// More digits than this before the exponent, and the number reads as 0.
constexpr size_t kMaxMantissaDigits = 18;
// The exponent, less the digits after the point, must lie within this.
constexpr int kMaxScale = 306;
// Beyond every scale that can still be in range, whatever the fraction.
constexpr int kExponentCap = 10000;

// The 16 significant digits of a positive value, rounded half to even from
// its exact binary value, and the decimal exponent of the first of them.
struct Decimal {
  std::string digits;
  int exponent;
};

Decimal roundedDecimal(double magnitude) {
  // A float widened to double is exact, and glibc rounds the exact value
  // correctly: "d.ddddddddddddddde+XX".
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.*e", kSignificantDigits - 1, magnitude);
  const std::string text = buffer;
  const size_t e = text.find('e');
  return {text.substr(0, 1) + text.substr(2, e - 2), std::stoi(text.substr(e + 1))};
}

// Drops the zeros at the end of the digits after the point, then the point
// when nothing is left after it.
std::string withoutTrailingZeros(std::string text) {
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text;
}

std::string fixedText(const Decimal& d) {
  if (d.exponent < 0) return withoutTrailingZeros("." + d.digits);
  const size_t point = static_cast<size_t>(d.exponent) + 1;
  return withoutTrailingZeros(d.digits.substr(0, point) + "." + d.digits.substr(point));
}

std::string exponentText(const Decimal& d) {
  char exponent[16];
  std::snprintf(exponent, sizeof exponent, "E%c%03d", d.exponent < 0 ? '-' : '+',
                std::abs(d.exponent));
  return withoutTrailingZeros(d.digits.substr(0, 1) + "." + d.digits.substr(1)) + exponent;
}

std::string magnitudeText(double magnitude) {
  if (magnitude < kWholeLimit && magnitude == std::floor(magnitude)) {
    return std::to_string(static_cast<long long>(magnitude));
  }
  const Decimal d = roundedDecimal(magnitude);
  if (d.exponent >= kLowestFixedExponent && d.exponent <= kHighestFixedExponent) {
    return fixedText(d);
  }
  return exponentText(d);
}

// The value of c as a digit of the radix, or -1.
int digitValue(char c, int radix) {
  int value = -1;
  if (c >= '0' && c <= '9') value = c - '0';
  if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
  if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
  return value < radix ? value : -1;
}

// The radix that a letter after "&" names, or 0 when it names none.
int radixOfLetter(char letter) {
  switch (letter) {
    case 'H':
    case 'h':
      return 16;
    case 'O':
    case 'o':
    case 'Q':
    case 'q':
      return 8;
    case 'B':
    case 'b':
      return 2;
    default:
      return 0;
  }
}

// The text after "&": an optional radix letter (octal without one), then
// digits forming a 16-bit value taken as signed.
Number radixNumber(std::string_view text) {
  int radix = text.empty() ? 0 : radixOfLetter(text[0]);
  if (radix == 0) {
    radix = 8;
  } else {
    text.remove_prefix(1);
  }
  long value = 0;
  size_t count = 0;
  for (; count < text.size(); ++count) {
    const int digit = digitValue(text[count], radix);
    if (digit < 0) break;
    value = value * radix + digit;
    if (value > 0xFFFF) return 0;
  }
  if (count == 0) return 0;
  return static_cast<Number>(value > 0x7FFF ? value - 0x10000 : value);
}

// Takes an optional "+" or "-" off the front; true for "-".
bool takeSign(std::string_view& text) {
  if (text.empty() || (text[0] != '+' && text[0] != '-')) return false;
  const bool negative = text[0] == '-';
  text.remove_prefix(1);
  return negative;
}

// Takes the run of decimal digits off the front.
std::string_view takeDigits(std::string_view& text) {
  size_t n = 0;
  while (n < text.size() && text[n] >= '0' && text[n] <= '9') ++n;
  const std::string_view digits = text.substr(0, n);
  text.remove_prefix(n);
  return digits;
}

bool isExponentLetter(char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }

// The exponent part at the start of text: 0 when there is none, nothing
// when a letter has no digit after it. Large exponents saturate.
std::optional<int> exponentPart(std::string_view text) {
  if (text.empty() || !isExponentLetter(text[0])) return 0;
  text.remove_prefix(1);
  const bool negative = takeSign(text);
  const std::string_view digits = takeDigits(text);
  if (digits.empty()) return std::nullopt;
  int value = 0;
  for (char c : digits) value = std::min(value * 10 + (c - '0'), kExponentCap);
  return negative ? -value : value;
}

// digits times ten to the scale, correctly rounded to single precision
// (straight from decimal, so no double rounding on the way); beyond single
// precision it is the largest value of its sign.
Number nearestNumber(bool negative, const std::string& digits, int scale) {
  const std::string text = (negative ? "-" : "") + digits + "e" + std::to_string(scale);
  const float value = std::strtof(text.c_str(), nullptr);
  return std::isinf(value) ? std::copysign(FLT_MAX, value) : value;
}

Number decimalNumber(std::string_view text) {
  const bool negative = takeSign(text);
  std::string digits(takeDigits(text));
  int fractionDigits = 0;
  if (!text.empty() && text[0] == '.') {
    text.remove_prefix(1);
    const std::string_view fraction = takeDigits(text);
    digits.append(fraction);
    fractionDigits = static_cast<int>(fraction.size());
  }
  if (digits.empty() || digits.size() > kMaxMantissaDigits) return 0;
  const std::optional<int> exponent = exponentPart(text);
  if (!exponent) return 0;
  const int scale = *exponent - fractionDigits;
  if (scale < -kMaxScale || scale > kMaxScale) return 0;
  return nearestNumber(negative, digits, scale);
}

}  // namespace

std::string numberText(Number value) {
  // Only an arithmetic overflow makes a value that is not finite.
  if (!std::isfinite(value)) throw Failure{code::kOverflow};
  return (value < 0 ? "-" : " ") + magnitudeText(std::fabs(static_cast<double>(value)));
}

Number textToNumber(std::string_view text) {
  const size_t start = text.find_first_not_of(" \t\n");
  if (start == std::string_view::npos) return 0;
  text.remove_prefix(start);
  if (text[0] == '&') return radixNumber(text.substr(1));
  return decimalNumber(text);
}

Number nearestWhole(Number value) { return std::nearbyint(value); }

std::optional<int> countWithin(Number value, int low, int high) {
  if (value < static_cast<Number>(low) || value > static_cast<Number>(high)) return std::nullopt;
  return static_cast<int>(nearestWhole(value));
}

int16_t toInt16(double value) {
  // nearbyint rounds in the default mode: to nearest, halfway to even.
  const double whole = std::nearbyint(value);
  // Written so that NaN fails too.
  if (!(whole >= INT16_MIN && whole <= INT16_MAX)) throw Failure{code::kOverflow};
  return static_cast<int16_t>(whole);
}

std::string digitsOf(Number value) { return numberText(value).substr(1); }

}  // namespace mb
