/*
 * Holds the number text, the reading of numbers and the roundings to exact results, mostly through
 * tables of cases run in a loop. The expected floats are compared without tolerance, since the
 * conversions promise correct rounding. The reading tests share expectReads, and the overflow
 * tests share one matcher.
 */
#include "base/numbers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include "base/failure.h"

namespace mb {
namespace {

using ::testing::Field;
using ::testing::Throws;

// Matches a callable that throws Failure with the overflow code, which is why the tests wrap their
// calls in lambdas.
const auto kFailsWithOverflow = Throws<Failure>(Field(&Failure::code, code::kOverflow));

struct TextCase {
  Number value;
  const char* text;
};

TEST(NumberText, FollowsTheNumberTextRules) {
  // The exponent of the first digit picks the form: 0.1f has -1 and stays fixed, 0.05f has -2 and
  // takes an exponent. The float 1e16f lies just above 10^16, so it is no longer printed as plain
  // digits.
  const TextCase cases[] = {
      {0.0f, " 0"},
      {-0.0f, " 0"},
      {7.0f, " 7"},
      {-3.0f, "-3"},
      {32767.0f, " 32767"},
      {-40000.0f, "-40000"},
      {2.5f, " 2.5"},
      {-2.5f, "-2.5"},
      {0.5f, " .5"},
      {0.1f, " .1000000014901161"},
      {-0.1f, "-.1000000014901161"},
      {123456.7f, " 123456.703125"},
      {8388607.5f, " 8388607.5"},
      {0.05f, " 5.000000074505806E-002"},
      {0.0625f, " 6.25E-002"},
      {1e16f, " 1.000000027256422E+016"},
      {9999999198822400.0f, " 9999999198822400"},  // the largest whole value below 10^16
      {1e20f, " 1.000000020040877E+020"},
      {FLT_MAX, " 3.402823466385289E+038"},
      {1e-40f, " 9.99994610111476E-041"},
      {std::numeric_limits<float>::denorm_min(), " 1.401298464324817E-045"},
      // Exact halfway cases at the 16th digit go to the even digit.
      {512.00006103515625f, " 512.0000610351562"},
      {512.00018310546875f, " 512.0001831054688"},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(numberText(c.value), c.text) << "value " << c.value;
  }
}

TEST(NumberText, FailsForValuesThatAreNotFinite) {
  EXPECT_THAT([] { numberText(std::numeric_limits<float>::infinity()); }, kFailsWithOverflow);
  EXPECT_THAT([] { numberText(std::nanf("")); }, kFailsWithOverflow);
}

TEST(DigitsOf, DropsTheSignPosition) {
  EXPECT_EQ(digitsOf(12.0f), "12");
  EXPECT_EQ(digitsOf(-3.0f), "3");
  EXPECT_EQ(digitsOf(0.5f), ".5");
}

struct ReadCase {
  const char* text;
  Number value;
};

// A mismatch does not stop the loop, so one run reports each failing text.
void expectReads(const std::vector<ReadCase>& cases) {
  for (const ReadCase& c : cases) {
    const Number read = textToNumber(c.text);
    // Exact comparison: the reading is correctly rounded.
    EXPECT_EQ(read, c.value) << "text \"" << c.text << "\"";
  }
}

TEST(TextToNumber, ReadsTheNumberAtTheStart) {
  // Only blank, tab and line feed are skipped at the front, so a carriage return before 42 gives
  // 0. A sign must touch its digits: "- 5" is 0.
  expectReads({
      {"12", 12.0f},  {"12abc", 12.0f}, {"", 0.0f},      {"abc", 0.0f},
      {"1,5", 1.0f},  {"12 5", 12.0f},  {"1.5.3", 1.5f}, {" \t\n42", 42.0f},
      {"\r42", 0.0f}, {"-3", -3.0f},    {"+7", 7.0f},    {"-", 0.0f},
      {"- 5", 0.0f},  {"+-5", 0.0f},    {".5", 0.5f},    {"-.5", -0.5f},
      {"5.", 5.0f},   {".", 0.0f},      {"0.1", 0.1f},   {"123456.7", 123456.7f},
  });
}

TEST(TextToNumber, ReadsAnExponent) {
  // An exponent letter without digits spoils the whole number: "12else" reads as 0, while "12abc"
  // reads as 12.
  expectReads({
      {"1E3", 1000.0f},
      {"1e3", 1000.0f},
      {"2D2", 200.0f},
      {"2d-2", 0.02f},
      {"1.5E+2", 150.0f},
      {"12e5x", 1.2e6f},
      {"1E0003", 1000.0f},
      {"12E", 0.0f},
      {"12E+", 0.0f},
      {"12D-", 0.0f},
      {"12else", 0.0f},
      {"E5", 0.0f},
      {".E5", 0.0f},
  });
}

TEST(TextToNumber, LimitsTheDigitsToEighteen) {
  // Leading zeros and digits after the point count too: 1234567890123456.789 has 16 + 3 = 19
  // digits and reads as 0.
  expectReads({
      {"123456789012345678", 123456789012345678.0f},
      {"1234567890123456789", 0.0f},
      {"000000000000000001", 1.0f},
      {"0000000000000000001", 0.0f},
      {"12345678901234567.8", 12345678901234567.8f},
      {"1234567890123456.789", 0.0f},
      {"-1234567890123456789", 0.0f},
  });
}

TEST(TextToNumber, LimitsTheScaleTo306) {
  // The limit applies to the exponent less the fraction digits: .1E307 has scale 307 - 1 = 306 and
  // is read, then held at FLT_MAX, while 10E-307 has scale -307 and gives 0. The very long
  // exponents saturate first, so they cannot overflow an int.
  expectReads({
      {"1E306", FLT_MAX},
      {"-1E306", -FLT_MAX},
      {"1E307", 0.0f},
      {".1E307", FLT_MAX},
      {"1.5E307", FLT_MAX},
      {"15E306", FLT_MAX},
      {"1E-306", 0.0f},
      {"1E-307", 0.0f},
      {"10E-307", 0.0f},
      {"1E99999999999", 0.0f},
      {"1E-99999999999", 0.0f},
  });
}

TEST(TextToNumber, RoundsCorrectlyToSinglePrecision) {
  // 16777217 lies halfway between two floats and goes to the even one, 16777216; 16777219 goes up
  // for the same reason.
  expectReads({
      {"3.4028235E38", FLT_MAX},
      {"3.5E38", FLT_MAX},
      {"-1E39", -FLT_MAX},
      {"1E-45", std::numeric_limits<float>::denorm_min()},
      {"16777217", 16777216.0f},
      {"16777219", 16777220.0f},
      // A hair above the midpoint of 1 and the next value: rounding through
      // double would land on the midpoint and then go down to 1.
      {"1.00000005960464478", 1.00000011920928955078125f},
  });
}

TEST(TextToNumber, ReadsRadixNumbersAsSigned16Bit) {
  // Values above 32767 wrap by 65536: &HFFFF is 65535 - 65536 = -1. One more, &H10000 or octal
  // &200000, is out of range and reads as 0. Reading stops at the first character that is no digit
  // of the radix, so &q18 is 1.
  expectReads({
      {"&HFFFF", -1.0f},
      {"&hff", 255.0f},
      {"&H7FFF", 32767.0f},
      {"&H8000", -32768.0f},
      {"&H10000", 0.0f},
      {"&H0000000001", 1.0f},
      {"&H1G", 1.0f},
      {"&H", 0.0f},
      {"&Hx", 0.0f},
      {"  &H10", 16.0f},
      {"&O17", 15.0f},
      {"&o17", 15.0f},
      {"&Q17", 15.0f},
      {"&q18", 1.0f},
      {"&17", 15.0f},
      {"&177777", -1.0f},
      {"&200000", 0.0f},
      {"&8", 0.0f},
      {"&", 0.0f},
      {"&B101", 5.0f},
      {"&b1111111111111111", -1.0f},
      {"&B10000000000000000", 0.0f},
      {"&B2", 0.0f},
      {"&-1", 0.0f},
  });
}

struct RoundCase {
  double value;
  int16_t whole;
};

TEST(ToInt16, RoundsHalfwayToEven) {
  // The range is tested after rounding: -32768.5 goes to the even -32768 and passes, whereas
  // 32767.5 would become 32768 and fails in the next test.
  const RoundCase cases[] = {
      {0.0, 0},           {0.4999, 0},        {0.5, 0},           {1.5, 2},
      {2.5, 2},           {3.5, 4},           {-2.5, -2},         {-3.5, -4},
      {2.5000001, 3},     {-0.7, -1},         {32767.0, 32767},   {32767.4, 32767},
      {-32768.0, -32768}, {-32768.5, -32768}, {-32767.5, -32768},
  };
  for (const RoundCase& c : cases) {
    EXPECT_EQ(toInt16(c.value), c.whole) << "value " << c.value;
  }
}

TEST(ToInt16, FailsOutsideTheRange) {
  const double cases[] = {32767.5,
                          32768.0,
                          -32768.6,
                          -32769.0,
                          1e10,
                          std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN()};
  for (double value : cases) {
    EXPECT_THAT([value] { toInt16(value); }, kFailsWithOverflow) << "value " << value;
  }
}

}  // namespace
}  // namespace mb

namespace mb {
namespace {

TEST(NearestWhole, RoundsHalfToEvenWithoutARangeLimit) {
  const std::pair<Number, Number> cases[] = {
      {0.3f, 0}, {0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {-0.6f, -1}, {1e30f, 1e30f}, {40000.4f, 40000}};
  for (auto [value, whole] : cases) EXPECT_EQ(nearestWhole(value), whole) << value;
}

// The bounds are tested on the value as it stands; only then is it
// taken whole.
TEST(CountWithin, TestsTheValueAsItStandsThenTakesItWhole) {
  struct Case {
    Number value;
    int low, high;
    std::optional<int> count;
  };
  // 0.6 would round to 1 and 3.4 to 3, yet both lie outside 1 to 3 and give nothing. A count of 0
  // is a real answer, distinct from the empty {}.
  const Case cases[] = {
      {1, 1, 3, 1},          {3, 1, 3, 3},       {2.5f, 1, 3, 2}, {1.4f, 1, 3, 1},
      {0.6f, 1, 3, {}},      {3.4f, 1, 3, {}},   {0, 1, 3, {}},   {4, 1, 3, {}},
      {0, 0, 0, 0},          {-0.0f, 0, 5, 0},   {-1, 0, 5, {}},  {32767, 1, 32767, 32767},
      {1e30f, 1, 32767, {}}, {-1e30f, 0, 5, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(countWithin(c.value, c.low, c.high), c.count)
        << c.value << " in " << c.low << " to " << c.high;
  }
}

}  // namespace
}  // namespace mb
