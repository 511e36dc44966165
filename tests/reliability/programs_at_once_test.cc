// Two built programs let go at the same moment, over and over: the ones
// that only read run side by side; beside one that changes the base, and
// beside a second reader, exactly one runs and the other is refused in a
// line that names it, with its own status; and a MESSAGE.DAT that a run
// created is its own until it holds a record, so no run beside it finds
// it or keeps it. Each program holds the base until the test reads what
// it drew (its output starts full), so the two really overlap.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/area_directory.h"
#include "base/posix/lock_holder.h"
#include "base/testing/area_files.h"
#include "base/testing/temp_directory.h"
#include "importer/import_test_support.h"
#include "tests/program_starts.h"
#include "tests/terminal/child_process.h"
#include "tests/terminal/scratch_directory.h"

namespace mb::reliability {
namespace {

using terminal_testing::builtProgram;
using terminal_testing::ChildProcess;
using terminal_testing::ChildResult;
using terminal_testing::ScratchDirectory;
using terminal_testing::StartGate;
using testing::commandOf;

// Enough rounds that each of the two comes first in some, within a few
// seconds for all the pairs.
constexpr int kRounds = 12;
constexpr double kSettleSeconds = 5;

enum class Outcome { kBothRun, kOneRuns };

struct Pair {
  const char* first;
  const char* second;
  Outcome outcome;
  bool withBase;  // else the directory is empty: whichever starts creates MESSAGE.DAT
};

const Pair kPairs[] = {
    // Readers beside readers.
    {"arealist", "areaexport", Outcome::kBothRun, true},
    {"areaexport", "areasearch", Outcome::kBothRun, true},
    {"areasearch", "arealist", Outcome::kBothRun, true},
    {"areaexport", "areaexport", Outcome::kBothRun, true},
    {"loriket", "areasearch", Outcome::kBothRun, true},
    {"arealist", "loriket", Outcome::kBothRun, true},
    // A program that changes the base beside anything.
    {"importer", "areasetup", Outcome::kOneRuns, true},
    {"importer", "importer", Outcome::kOneRuns, true},
    {"areasetup", "areasetup", Outcome::kOneRuns, true},
    {"areasetup", "loriket", Outcome::kOneRuns, true},
    {"importer", "loriket", Outcome::kOneRuns, true},
    {"importer", "arealist", Outcome::kOneRuns, true},
    {"areasetup", "areaexport", Outcome::kOneRuns, true},
    {"importer", "areasearch", Outcome::kOneRuns, true},
    // Two readers.
    {"loriket", "loriket", Outcome::kOneRuns, true},
    // A run that creates MESSAGE.DAT beside one that would read it; both
    // create it when they come first.
    {"areasetup", "arealist", Outcome::kOneRuns, false},
    {"importer", "loriket", Outcome::kOneRuns, false},
    {"areasetup", "importer", Outcome::kOneRuns, false},
    {"arealist", "loriket", Outcome::kOneRuns, false},
};

// ECHO with one message from Bob, which areaexport, areasearch and
// arealist all write about; no packet, so the importer changes nothing.
void writeBase(const ScratchDirectory& dir) {
  std::filesystem::create_directories(dir.path() / "MAIL" / "ECHO");
  dir.write(
      kAreaDirectoryName,
      testing::directoryBytes({importer::testing::areaRecord("ECHO", "MAIL\\ECHO", 9, 0, 1)}));
  dir.write("MAIL/ECHO/1.MSG",
            importer::testing::storedFile({.tag = "ECHO", .from = "Bob Jones", .to = "All"}));
}

// A program's run alone, and the files it leaves.
struct Alone {
  ChildResult result;
  testing::Snapshot after;
};

class ProgramsAtOnceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (builtProgram("importer").empty()) GTEST_SKIP() << "MB_BIN_DIR names no built programs";
  }
  void reset(bool withBase) {
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
      std::filesystem::remove_all(entry.path());
    if (withBase) writeBase(dir_);
  }
  const Alone& alone(const std::string& program, bool withBase);
  void runPair(const Pair& pair);

  ScratchDirectory dir_{"mb-at-once"};
  std::map<std::pair<std::string, bool>, Alone> alone_;
};

const Alone& ProgramsAtOnceTest::alone(const std::string& program, bool withBase) {
  auto [at, added] = alone_.try_emplace({program, withBase});
  if (added) {
    reset(withBase);
    at->second.result = ChildProcess(commandOf(program), dir_.path()).finish();
    at->second.after = testing::snapshotOf(dir_.path());
  }
  return at->second;
}

// Whether the process holds a lock on MESSAGE.DAT, by the system's table.
bool holdsBase(const ScratchDirectory& dir, pid_t pid) {
  const int fd = ::open((dir.path() / kAreaDirectoryName).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const std::vector<pid_t> holders = lockHoldersOf(fd);
  ::close(fd);
  return std::find(holders.begin(), holders.end(), pid) != holders.end();
}

// Waits until one of the two has ended (a refused start ends at once) or,
// where both are to run, until the system's table shows both holding the
// base; at most kSettleSeconds.
void settle(const ScratchDirectory& dir, Outcome outcome, ChildProcess& a, ChildProcess& b) {
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::duration<double>(kSettleSeconds);
  while (std::chrono::steady_clock::now() < deadline) {
    if (a.ended() || b.ended()) return;
    if (outcome == Outcome::kBothRun && holdsBase(dir, a.pid()) && holdsBase(dir, b.pid())) return;
    ::usleep(200);
  }
}

void ProgramsAtOnceTest::runPair(const Pair& pair) {
  const Alone& first = alone(pair.first, pair.withBase);
  const Alone& second = alone(pair.second, pair.withBase);
  // A program that wrote nothing would not hold the base while the other
  // starts.
  ASSERT_FALSE(first.result.output.empty());
  ASSERT_FALSE(second.result.output.empty());
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    reset(pair.withBase);
    StartGate gate;
    ChildProcess a(commandOf(pair.first), dir_.path(), {.gate = &gate, .holdOutput = true});
    ChildProcess b(commandOf(pair.second), dir_.path(), {.gate = &gate, .holdOutput = true});
    gate.open();
    settle(dir_, pair.outcome, a, b);
    const bool aEnded = a.ended();
    const bool bEnded = b.ended();
    const ChildResult ra = a.finish();
    const ChildResult rb = b.finish();
    if (pair.outcome == Outcome::kBothRun) {
      EXPECT_FALSE(aEnded || bEnded)
          << "one did not wait for the other: " << ra.errors << rb.errors;
      EXPECT_EQ(ra.status, first.result.status) << ra.errors;
      EXPECT_EQ(ra.output, first.result.output);
      EXPECT_EQ(ra.errors, first.result.errors);
      EXPECT_EQ(rb.status, second.result.status) << rb.errors;
      EXPECT_EQ(rb.output, second.result.output);
      EXPECT_EQ(rb.errors, second.result.errors);
      EXPECT_EQ(testing::snapshotOf(dir_.path()), first.after);
      continue;
    }
    ASSERT_NE(aEnded, bEnded) << "exactly one is refused: " << ra.errors << rb.errors;
    const auto& [refused, refusedName, ran, ranName, ranAlone] =
        aEnded ? std::tie(ra, pair.first, rb, pair.second, second)
               : std::tie(rb, pair.second, ra, pair.first, first);
    EXPECT_EQ(refused.errors,
              std::string(refusedName) + ": MESSAGE.DAT is in use by " + ranName + "\n");
    EXPECT_EQ(refused.status, testing::startOf(refusedName).refusedStatus);
    EXPECT_EQ(refused.output, "");
    EXPECT_EQ(ran.status, ranAlone.result.status) << ran.errors;
    EXPECT_EQ(ran.output, ranAlone.result.output);
    EXPECT_EQ(ran.errors, ranAlone.result.errors);
    EXPECT_EQ(testing::snapshotOf(dir_.path()), ranAlone.after);
  }
}

TEST_F(ProgramsAtOnceTest, RunSideBySideOrOneIsRefused) {
  for (const Pair& pair : kPairs) {
    SCOPED_TRACE(std::string(pair.first) + " beside " + pair.second +
                 (pair.withBase ? "" : ", no MESSAGE.DAT"));
    runPair(pair);
  }
}

}  // namespace
}  // namespace mb::reliability
