// The power goes at every operation of each import, with what was not
// synced kept or lost in mixes that a seed decides; the import run again
// after the power returns leaves the store of the run without a cut,
// MESSAGE.LOG with one run line, and no record found damaged.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "base/area_directory.h"
#include "base/failure.h"
#include "base/session.h"
#include "base/testing/area_files.h"
#include "importer/import_record.h"
#include "importer/importer.h"
#include "importer/kept_record.h"
#include "tests/reliability/scenarios.h"
#include "tests/reliability/store_check.h"

namespace mb::reliability {
namespace {

using testing::TestPlatform;

// The mixes that cuts are tried with.
constexpr uint64_t kSeeds[] = {1, 2, 3, 4};
constexpr size_t kSeedCount = std::size(kSeeds);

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
  int damaged = 0;    // re-runs that found the record damaged
  int logLines = 0;   // run lines in MESSAGE.LOG past the one expected
  int shortArea = 0;  // cuts that left MESSAGE.DAT with its last record not whole
};

// MESSAGE.DAT as the power left it ends in a record cut short or with
// its directory field lost (the new length over NULs).
bool lastRecordNotWhole(const std::string& bytes) {
  if (bytes.size() % kRecordLength != 0) return true;
  std::vector<AreaRecord> areas = testing::wholeAreas(bytes);
  if (areas.empty()) return false;
  try {
    areas.back().dirPrefix();
    return false;
  } catch (const Failure&) {
    return true;
  }
}

int runLines(const Snapshot& files) {
  auto log = files.find("MESSAGE.LOG");
  if (log == files.end()) return 0;
  int lines = 0;
  for (size_t at = log->second.find("\r\n"); at != std::string::npos;
       at = log->second.find("\r\n", at + 1)) {
    ++lines;
  }
  return lines - 1;  // the title line
}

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

// The seed of a cut: in turn from one operation to the next, the turn
// shifted by one every few operations, so that a kind of operation that
// comes at a fixed step (a message's open and its write) still meets
// every seed.
size_t seedAt(int nth, size_t shift) {
  size_t n = static_cast<size_t>(nth);
  return (n + n / kSeedCount + shift) % kSeedCount;
}

// A scenario and how many seeds each of its cuts is tried with: every
// seed for the small imports; one for the large, so that the sweep stays
// within the time of a test.
struct Sweep {
  const Scenario* scenario;
  size_t seedsPerCut;
};

void PrintTo(const Sweep& sweep, std::ostream* out) { *out << sweep.scenario->name; }

class PowerCutTest : public ::testing::TestWithParam<Sweep> {};

TEST_P(PowerCutTest, ARunAgainAfterACutAtEveryOperationLeavesTheStoreOfARunWithout) {
  const Scenario& scenario = *GetParam().scenario;
  const ExpectedFiles& expected = expectedFilesOf(scenario);
  int expectedLines = runLines(expected.after);
  Tally tally;
  for (size_t r = 0; r < std::size(kRuns); ++r) {
    ImportRun run = kRuns[r];
    bool cutWithin = true;
    for (int nth = 1; cutWithin; ++nth) {
      for (size_t s = 0; s < GetParam().seedsPerCut; ++s) {
        uint64_t seed = kSeeds[seedAt(nth, r + s)];
        SCOPED_TRACE("the power goes at operation " + std::to_string(nth) + ", seed " +
                     std::to_string(seed) + (r == 0 ? "" : ", a record at every change"));
        TestPlatform test;
        prepare(scenario, test, scenario.answers);
        test.memory().cutPowerAt(nth, seed);
        EXPECT_EQ(run(test.platform()), kExitNormal);
        cutWithin = test.memory().powerReturns();
        if (!cutWithin) break;
        ++tally.cuts;
        if (lastRecordNotWhole(test.readFile(kAreaDirectoryName))) ++tally.shortArea;
        int status = runAgain(scenario, test, run);
        EXPECT_EQ(status, kExitNormal);
        if (status == importer::kExitDamagedRecord) ++tally.damaged;
        tally.logLines += std::max(0, runLines(test.files()) - expectedLines);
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
  EXPECT_EQ(tally.damaged, 0);
  EXPECT_EQ(tally.logLines, 0);
  if (scenario.directoryAnswer) {
    EXPECT_GT(tally.shortArea, 0) << "no cut left the created area's record short";
  }
  std::cout << scenario.name << ": " << tally.cuts << " cuts, " << tally.lost << " lost, "
            << tally.doubled << " doubled, " << tally.differing << " stores that differ, "
            << tally.damaged << " records found damaged, " << tally.logLines
            << " run lines too many; " << tally.shortArea
            << " cuts left the last area record not whole\n";
}

std::vector<Sweep> imports() {
  return {{&importScenario(), kSeedCount},
          {&importChoosingScenario(), kSeedCount},
          {&importOverReadScenario(), kSeedCount},
          {&importManyScenario(), 1},
          {&importManyOverReadScenario(), 1}};
}

INSTANTIATE_TEST_SUITE_P(Reliability, PowerCutTest, ::testing::ValuesIn(imports()),
                         [](const ::testing::TestParamInfo<Sweep>& sweep) {
                           return std::string(sweep.param.scenario->name);
                         });

}  // namespace
}  // namespace mb::reliability
