#include "tests/reliability/scenarios.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/area_directory.h"
#include "base/testing/area_files.h"
#include "tests/every_program.h"

namespace mb::reliability {
namespace {

// The scenarios are what the fault and interrupt sweeps run.
const testing::LeftOut kNotInScenarios[] = {
    {"arealist", "writes no file: no store for a fault or an interrupt to leave half-written"},
    {"areaexport", "writes no file: no store for a fault or an interrupt to leave half-written"},
    {"areasearch", "writes no file: no store for a fault or an interrupt to leave half-written"},
};

// The importer is entered three times, once for each of its scenarios.
TEST(ScenariosTest, TryEveryProgramOrSayWhyNot) {
  std::vector<std::string> tried;
  for (const Scenario* scenario : allScenarios()) tried.push_back(scenario->program);
  EXPECT_TRUE(testing::triesEveryProgram(tried, kNotInScenarios));
}

// What the fault-free run of a large import leaves: the message files in
// each directory, the areas by tag, the messages copied to OVERFLOW.TXT.
struct LargeImport {
  const Scenario& scenario;
  std::map<std::string, int> filesIn;
  std::vector<std::string> tags;
  int overflowCopies;
};

std::map<std::string, int> messageFilesByDirectory(const Snapshot& files) {
  std::map<std::string, int> count;
  for (const auto& [path, bytes] : files) {
    if (path.ends_with(".MSG")) ++count[path.substr(0, path.rfind('/'))];
  }
  return count;
}

int occurrences(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The power-cut sweep relies on these imports meeting every question,
// creating an area and filling the rings as their comments say.
TEST(ScenariosTest, LargeImportsFileWhatTheirCommentsSay) {
  const LargeImport imports[] = {
      {importManyScenario(),
       {{"MAIL/CHAT", 9}, {"MAIL/ECHO", 14}, {"NEWS", 10}},
       {"ECHO", "CHAT", "NEWS"},
       2},
      {importManyOverReadScenario(),
       {{"MAIL/CHAT", 10}, {"MAIL/ECHO", 12}, {"NEWS", 5}},
       {"ECHO", "CHAT", "NEWS"},
       0},
  };
  for (const LargeImport& import : imports) {
    SCOPED_TRACE(import.scenario.name);
    const Snapshot& after = expectedFilesOf(import.scenario).after;
    EXPECT_EQ(messageFilesByDirectory(after), import.filesIn);
    std::vector<std::string> tags;
    for (const AreaRecord& area : testing::wholeAreas(after.at(kAreaDirectoryName))) {
      tags.push_back(area.areaId.substr(0, area.areaId.find_last_not_of(' ') + 1));
    }
    EXPECT_EQ(tags, import.tags);
    auto overflow = after.find("OVERFLOW.TXT");
    EXPECT_EQ(overflow == after.end() ? 0 : occurrences(overflow->second, "Body of message"),
              import.overflowCopies);
    EXPECT_EQ(occurrences(after.at("MESSAGE.LOG"), "\r\n"), 2) << "the title and one run line";
  }
}

}  // namespace
}  // namespace mb::reliability
