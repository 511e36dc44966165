// Small runs that faults and interrupts are tried on: an import of a
// packet into two areas and one created at the undefined-tag question;
// an import that meets the overflow question and puts an undefined tag
// into an area chosen from the list; an import into full rings of read
// messages, each new one over a longer old one; a save in the reader;
// and an area setup that defines two areas and edits one.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/platform.h"
#include "base/testing/test_platform.h"
#include "tests/reliability/store_check.h"

namespace mb::reliability {

// How a program reports a failure it does not resume.
enum class Report {
  kFatal,       // importer, arealist: the fatal report, "EXIT ", the final report
  kReaderHalt,  // the reader: "ERROR … ON LINE …", "PROGRAM HALT", the final report
  kFinalOnly,   // areasetup: the final report alone
};

struct Scenario {
  const char* name;
  const char* program;  // as MB_PROGRAMS names it
  int (*run)(Platform& platform);
  // Writes the message base the run starts from.
  void (*prepare)(testing::TestPlatform& test);
  // Each typed, then Enter.
  std::vector<std::string> answers;
  Report report;
  // The message files after the run without faults.
  std::vector<std::string> messageFiles = {};
  // The answer that the program refuses and asks again when the directory
  // it names cannot be made (the importer's new area).
  std::optional<size_t> directoryAnswer = std::nullopt;
};

const Scenario& importScenario();
const Scenario& importChoosingScenario();
const Scenario& importOverReadScenario();
// Tens of messages over three areas, one of them created: into fresh
// areas, and into full rings that go round more than once.
const Scenario& importManyScenario();
const Scenario& importManyOverReadScenario();
const Scenario& saveScenario();
const Scenario& setupScenario();
const std::vector<const Scenario*>& allScenarios();
// A scenario in test output: its name.
void PrintTo(const Scenario* scenario, std::ostream* out);
// The name of a test run on a scenario.
std::string scenarioName(const ::testing::TestParamInfo<const Scenario*>& run);

// The files before the run and after the run without faults (made once).
const ExpectedFiles& expectedFilesOf(const Scenario& scenario);

// Prepares the message base and types the answers.
void prepare(const Scenario& scenario, testing::TestPlatform& test,
             const std::vector<std::string>& answers);

// The trimmed screen ends with this report of a failure with this code:
// the program's own report, then the final report, their step numbers
// alike. (When MESSAGE.DAT itself cannot be opened, the handler's test of
// its length fails in turn: the final report for 54 stands alone.)
::testing::AssertionResult endsWithReport(Report report, const std::string& screen, int code);

}  // namespace mb::reliability
