#include "tests/reliability/scenarios.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/every_program.h"

namespace mb::reliability {
namespace {

// The scenarios are what the fault and interrupt sweeps run.
const testing::LeftOut kNotInScenarios[] = {
    {"arealist", "writes no file: no store for a fault or an interrupt to leave half-written"},
    {"areaexport", "writes no file: no store for a fault or an interrupt to leave half-written"},
    {"areasearch", "writes no file: no store for a fault or an interrupt to leave half-written"},
};

TEST(ScenariosTest, TryEveryProgramOrSayWhyNot) {
  std::vector<std::string> tried;
  for (const Scenario* scenario : allScenarios()) tried.push_back(scenario->program);
  EXPECT_TRUE(testing::triesEveryProgram(tried, kNotInScenarios));
}

}  // namespace
}  // namespace mb::reliability
