// SIGINT, SIGTERM and SIGHUP at every point where a program looks for
// them, and the end of keyboard input at every question.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "base/area_directory.h"
#include "base/session.h"
#include "importer/importer.h"
#include "tests/reliability/scenarios.h"
#include "tests/reliability/store_check.h"

namespace mb::reliability {
namespace {

using testing::TestPlatform;

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// A signal that arrives just before the k-th time the program looks for
// one: at a file operation, a key, a draw or a pause.
class SignalAtLook : public Interrupts {
 public:
  SignalAtLook(testing::FakeInterrupts& noted, int k, int signal)
      : noted_(noted), k_(k), signal_(signal) {}
  int pending() override {
    if (++looks == k_) noted_.signal = signal_;
    return noted_.pending();
  }
  int looks = 0;

 private:
  testing::FakeInterrupts& noted_;
  int k_;
  int signal_;
};

// The keys run out; then the signal is noted (0: only the end of input).
class SignalWhenKeysRunOut : public Keyboard {
 public:
  SignalWhenKeysRunOut(TestPlatform& test, int signal) : test_(test), signal_(signal) {}
  Key nextKey() override {
    Key key = test_.keyboard.nextKey();
    if (key.kind == Key::kEndOfInput && signal_ != 0) test_.interrupts.signal = signal_;
    return key;
  }

 private:
  TestPlatform& test_;
  int signal_;
};

// A message file that holds more than nothing and less than the whole.
bool holdsACutMessage(const TestPlatform& test, const ExpectedFiles& expected) {
  for (const auto& [path, held] : test.files()) {
    auto whole = expected.after.find(path);
    if (path.ends_with(".MSG") && !held.empty() && whole != expected.after.end() &&
        held != whole->second) {
      return true;
    }
  }
  return false;
}

// What every interrupted run leaves: the status, no report, a store that
// lost nothing, files with what was written to them; the reader stores
// no reading position that its run had not already stored.
void expectInterruptedRun(const Scenario& scenario, const TestPlatform& test, int status,
                          int signal) {
  const ExpectedFiles& expected = expectedFilesOf(scenario);
  EXPECT_EQ(status, 128 + signal);
  EXPECT_EQ(test.screen().find("at pgm-ctr:"), std::string::npos) << test.screen();
  EXPECT_TRUE(storeIsSound(test, expected));
  EXPECT_TRUE(filesHoldPrefixes(test, expected));
  if (scenario.report == Report::kReaderHalt) {
    std::string areas = test.readFile(kAreaDirectoryName);
    EXPECT_TRUE(areas == expected.before.at(kAreaDirectoryName) ||
                areas == expected.after.at(kAreaDirectoryName));
  }
}

class InterruptTest : public ::testing::TestWithParam<const Scenario*> {};

TEST_P(InterruptTest, ASignalAtEveryPointWhereTheProgramLooks) {
  const Scenario& scenario = *GetParam();
  int interruptedRuns = 0;
  int cutMessages = 0;
  for (int signal : kSignals) {
    for (int k = 1;; ++k) {
      SCOPED_TRACE("signal " + std::to_string(signal) + " at look " + std::to_string(k));
      TestPlatform test;
      prepare(scenario, test, scenario.answers);
      SignalAtLook interrupts(test.interrupts, k, signal);
      Platform platform{test.terminal,   test.keyboard, test.clock, test.environment,
                        test.fileSystem, test.devices,  interrupts, test.notes};
      int status = scenario.run(platform);
      if (interrupts.looks < k) {
        EXPECT_EQ(status, kExitNormal);
        break;
      }
      ++interruptedRuns;
      expectInterruptedRun(scenario, test, status, signal);
      if (holdsACutMessage(test, expectedFilesOf(scenario))) ++cutMessages;
    }
  }
  RecordProperty("interruptedRuns", interruptedRuns);
  EXPECT_GT(interruptedRuns, 0);
  // An interrupt in the middle of a message leaves the lines written so
  // far in its file.
  if (scenario.run == importer::run) {
    EXPECT_GT(cutMessages, 0);
  }
}

TEST_P(InterruptTest, TheKeysRunOutAtEveryQuestion) {
  const Scenario& scenario = *GetParam();
  for (int signal : {0, SIGINT, SIGTERM}) {
    for (size_t given = 0; given < scenario.answers.size(); ++given) {
      SCOPED_TRACE("signal " + std::to_string(signal) + " after " + std::to_string(given) +
                   " answers");
      TestPlatform test;
      prepare(scenario, test,
              {scenario.answers.begin(),
               scenario.answers.begin() + static_cast<std::ptrdiff_t>(given)});
      SignalWhenKeysRunOut keyboard(test, signal);
      Platform platform{test.terminal,   keyboard,     test.clock,      test.environment,
                        test.fileSystem, test.devices, test.interrupts, test.notes};
      int status = scenario.run(platform);
      expectInterruptedRun(scenario, test, status, signal == 0 ? SIGHUP : signal);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Reliability, InterruptTest, ::testing::ValuesIn(allScenarios()),
                         scenarioName);

}  // namespace
}  // namespace mb::reliability
