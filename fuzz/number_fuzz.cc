// The number conversions on arbitrary input: textToNumber of any text is
// finite and never fails; the number text of any finite value reads back
// as that value within single-precision rounding; the number text of an
// infinity or NaN is failure 6; toInt16 of any double either gives the
// nearest whole number (halfway to even) or is failure 6, exactly when
// that number lies outside -32768 to 32767.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "base/failure.h"
#include "base/numbers.h"
#include "fuzz/fuzz_check.h"

namespace {

using mb::fuzz::check;

bool withinRounding(mb::Number back, mb::Number value) {
  return back == value || back == std::nextafter(value, back);
}

void checkNumberText(mb::Number value) {
  std::string text;
  const bool finite = std::isfinite(value);
  const bool made =
      mb::fuzz::failsOnlyWith(mb::code::kOverflow, [&] { text = mb::numberText(value); });
  check(made == finite, "numberText fails exactly for values that are not finite");
  if (!made) return;
  check(!text.empty() && (text[0] == ' ' || text[0] == '-'), "number text starts with its sign");
  check(text.find(' ', 1) == std::string::npos, "number text holds a blank after its sign");
  check(withinRounding(mb::textToNumber(text), value), "number text reads back as another value");
}

void checkReading(std::string_view text) {
  const mb::Number value = mb::textToNumber(text);
  check(std::isfinite(value), "textToNumber gave a value that is not finite");
  checkNumberText(value);
}

void checkRounding(double value) {
  const bool fits = value >= -32768.5 && value < 32767.5;
  int16_t whole = 0;
  const bool made =
      mb::fuzz::failsOnlyWith(mb::code::kOverflow, [&] { whole = mb::toInt16(value); });
  check(made == fits, "toInt16 fails exactly outside -32768.5 to 32767.5");
  if (!made) return;
  const double off = std::fabs(whole - value);
  check(off <= 0.5, "toInt16 is not the nearest whole number");
  check(off < 0.5 || whole % 2 == 0, "toInt16 does not round halfway cases to even");
}

template <typename T>
T bitsOf(const uint8_t* bytes) {
  T value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  checkReading(std::string_view(reinterpret_cast<const char*>(bytes), size));
  if (size >= sizeof(mb::Number)) checkNumberText(bitsOf<mb::Number>(bytes));
  if (size >= sizeof(double)) checkRounding(bitsOf<double>(bytes));
  return 0;
}
