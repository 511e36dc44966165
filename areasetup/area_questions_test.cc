#include "areasetup/area_questions.h"

#include <gtest/gtest.h>

namespace areasetup {
namespace {

struct MaximumCase {
  mb::Number answer;
  int16_t current;
  std::optional<int16_t> expected;
};

TEST(MaximumFor, TakesWholeAnswersInRangeKeepsOnlyAUsableValue) {
  const MaximumCase cases[] = {
      {250, 100, 250},
      {1, 0, 1},
      {32767, 5, 32767},
      {32767.4f, 5, 32767},
      {1.5f, 5, 2},  // halfway to even
      {2.5f, 5, 2},
      {0, 100, 100},  // empty or not a number: kept
      {-3, 100, 100},
      {0.4f, 100, 100},      // a fraction that rounds to 0 is no maximum
      {0, 0, std::nullopt},  // nothing to keep: asked again
      {-3, 0, std::nullopt},
      {0.4f, -2, std::nullopt},
      {32767.5f, 5, std::nullopt},  // rounds to 32768
      {40000, 5, std::nullopt},
      {1e30f, 0, std::nullopt},
  };
  for (const MaximumCase& c : cases) {
    EXPECT_EQ(maximumFor(c.answer, c.current), c.expected)
        << "answer " << c.answer << ", current " << c.current;
  }
}

}  // namespace
}  // namespace areasetup
