// The power goes at every operation of each import, with what was not
// synced kept or lost in mixes that a seed decides; the import run again
// after the power returns leaves the store of the run without a cut.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/session.h"
#include "importer/import_record.h"
#include "importer/importer.h"
#include "tests/reliability/scenarios.h"
#include "tests/reliability/store_check.h"

namespace mb::reliability {
namespace {

using testing::TestPlatform;

// Each cut is tried with the mixes of these seeds.
constexpr uint64_t kSeeds[] = {1, 2, 3, 4};

// The answers the re-run asks for: those past the ones that the record
// left by the cut holds (it gives those again itself).
std::vector<std::string> answersLeft(const Scenario& scenario, const TestPlatform& test) {
  std::optional<importer::ImportRecord> record =
      importer::latestRecord(test.readFile("IMPORTED.DAT"));
  size_t given = record ? record->answers.size() : 0;
  return {scenario.answers.begin() + static_cast<std::ptrdiff_t>(given), scenario.answers.end()};
}

using ImportRun = int (*)(Platform&);

// The import as the program runs it, and with a record at every change of
// area instead of the areas held between records.
constexpr ImportRun kRuns[] = {importer::run,
                               [](Platform& p) { return importer::runRecordingEvery(p, 0); }};

// The run again on the disk as the power left it.
int runAgain(const Scenario& scenario, TestPlatform& test, ImportRun run) {
  testing::FakeTerminal terminal;
  testing::ScriptedKeyboard keyboard{terminal};
  for (const std::string& answer : answersLeft(scenario, test)) keyboard.type(answer + "\n");
  Platform platform{terminal,        keyboard,     test.clock,      test.environment,
                    test.fileSystem, test.devices, test.interrupts, test.notes};
  return run(platform);
}

struct Tally {
  int cuts = 0;
  int lost = 0;     // message files of the run without a cut missing or not whole
  int doubled = 0;  // message files that it does not have
  int differing = 0;
};

// The paths whose bytes differ, for the failure message.
std::string differences(const Snapshot& held, const Snapshot& expected) {
  std::string paths;
  Snapshot all = held;
  all.insert(expected.begin(), expected.end());
  for (const auto& [path, bytes] : all) {
    auto h = held.find(path);
    auto e = expected.find(path);
    if (h == held.end() || e == expected.end() || h->second != e->second) paths += " " + path;
  }
  return paths;
}

void count(const Snapshot& held, const Snapshot& expected, Tally& tally) {
  for (const auto& [path, bytes] : expected) {
    auto it = held.find(path);
    if (path.ends_with(".MSG") && (it == held.end() || it->second != bytes)) ++tally.lost;
  }
  for (const auto& [path, bytes] : held) {
    if (path.ends_with(".MSG") && !expected.contains(path)) ++tally.doubled;
  }
  if (held != expected) ++tally.differing;
}

class PowerCutTest : public ::testing::TestWithParam<const Scenario*> {};

TEST_P(PowerCutTest, ARunAgainAfterACutAtEveryOperationLeavesTheStoreOfARunWithout) {
  const Scenario& scenario = *GetParam();
  const ExpectedFiles& expected = expectedFilesOf(scenario);
  Tally tally;
  for (ImportRun run : kRuns) {
    for (uint64_t seed : kSeeds) {
      for (int nth = 1;; ++nth) {
        SCOPED_TRACE("the power goes at operation " + std::to_string(nth) + ", seed " +
                     std::to_string(seed) +
                     (run == importer::run ? "" : ", a record at every change"));
        TestPlatform test;
        prepare(scenario, test, scenario.answers);
        test.memory().cutPowerAt(nth, seed);
        EXPECT_EQ(run(test.platform()), kExitNormal);
        if (!test.memory().powerReturns()) break;
        ++tally.cuts;
        EXPECT_EQ(runAgain(scenario, test, run), kExitNormal);
        count(test.files(), expected.after, tally);
        EXPECT_EQ(differences(test.files(), expected.after), "");
      }
    }
  }
  RecordProperty("cuts", tally.cuts);
  EXPECT_GT(tally.cuts, 0);
  EXPECT_EQ(tally.lost, 0);
  EXPECT_EQ(tally.doubled, 0);
  EXPECT_EQ(tally.differing, 0);
  std::cout << scenario.name << ": " << tally.cuts << " cuts, " << tally.lost << " lost, "
            << tally.doubled << " doubled, " << tally.differing << " stores that differ\n";
}

std::vector<const Scenario*> imports() {
  return {&importScenario(), &importChoosingScenario(), &importOverReadScenario()};
}

INSTANTIATE_TEST_SUITE_P(Reliability, PowerCutTest, ::testing::ValuesIn(imports()), scenarioName);

}  // namespace
}  // namespace mb::reliability
