/*
 * Runs searches over a small message store and compares the exit status, the hits and the error
 * lines separately. Expected hits are named by area and slot and turned into text by linesOf in
 * the order given, so the comparison checks the order as well as the contents.
 */
#include "areasearch/areasearch.h"

#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <string>
#include <vector>

#include "areasearch/program_info.h"
#include "base/testing/search_store.h"
#include "base/testing/stream_workspace.h"

namespace areasearch {
namespace {

// The line of each hit of the store, by "area:slot".
const std::map<std::string, std::string> kLines = {
    {"1:1",
     "1\tCOOKING\t1\t12 Mar 24  18:02:11\tJos\u00e9 M\u00fcller\tCr\u00e8me br\u00fbl\u00e9e\n"},
    {"1:2", "1\tCOOKING\t2\t13 Mar 24  09:00:00\tBob Jones\tRe: Cr\u00e8me br\u00fbl\u00e9e\n"},
    {"1:3", "1\tCOOKING\t3\t12 Mar 24  18:02:11\tMarta Lindqvist\tSourdough\n"},
    {"3:1", "3\tTECH\t1\t\tAnn Lee\t\n"},
    // The tab of the subject as its picture, so that it splits no field.
    {"3:2", "3\tTECH\t2\t14 Mar 24  10:00:00\tKenji\t\u6771\u4eac\u25cboffice\n"},
};

std::string linesOf(const std::vector<std::string>& hits) {
  std::string lines;
  // at throws for a hit that has no line, so a mistyped key fails the test and adds no empty text.
  for (const std::string& hit : hits) lines += kLines.at(hit);
  return lines;
}

int searchIn(mb::testing::StreamWorkspace& w, const Query& query) {
  return w.run([&](mb::Platform& platform, mb::DeviceSink& output, mb::DeviceSink& errors) {
    return areasearch::run(platform, {output, errors}, query);
  });
}

class AreaSearchTest : public ::testing::Test, public mb::testing::StreamWorkspace {
 protected:
  // The test framework makes a new fixture for each test, so a store damaged by one test does not
  // reach the next.
  AreaSearchTest() { mb::testing::writeSearchStore(test); }

  int search(const std::string& text, std::vector<std::string> areas = {},
             mb::SearchScope scope = mb::SearchScope::kWholeMessage) {
    return searchIn(*this, {text, std::move(areas), scope});
  }
};

TEST_F(AreaSearchTest, EverySearchOfTheTablePrintsItsHitsInAreaAndRingOrder) {
  for (const mb::testing::SearchCase& c : mb::testing::searchCases()) {
    // Each case is compared with its own output alone.
    test.devices.output.clear();
    // GONE is not among the areas: its missing directory would turn every status into
    // kExitTrouble.
    const int status = search(c.text, {"1", "EMPTY", "TECH"}, c.scope);
    EXPECT_EQ(status, c.hits.empty() ? kExitNotFound : kExitFound) << c.name;
    EXPECT_EQ(output(), linesOf(c.hits)) << c.name;
    EXPECT_EQ(errors(), "") << c.name;
  }
}

TEST_F(AreaSearchTest, AreasNamedTwiceAreSearchedTwiceInTheOrderNamed) {
  // Area 1 is named by tag and by number. Area 2 adds no hit between the two passes.
  EXPECT_EQ(search("lindqvist", {"COOKING", "2", "1"}), kExitFound);
  EXPECT_EQ(output(), linesOf({"1:2", "1:3", "1:2", "1:3"}));
}

// The area without its directory is told once, at the first slot of its
// walk, and the status says so after every other area has been searched.
TEST_F(AreaSearchTest, AMissingAreaDirectoryIsToldAndPassedOver) {
  // The hits are still written, but trouble outranks them in the status.
  EXPECT_EQ(search("a"), kExitTrouble);
  EXPECT_EQ(output(), linesOf({"1:1", "1:2", "1:3", "3:1", "3:2"}));
  EXPECT_EQ(errors(), "areasearch: Error 76 reading GONE\\2.MSG: No such file or directory\n");
  test.devices.output.clear();
  EXPECT_EQ(search("zebra", {"GONE"}), kExitTrouble);
  EXPECT_EQ(output() + errors(),
            "areasearch: Error 76 reading GONE\\2.MSG: No such file or directory\n");
}

TEST_F(AreaSearchTest, AnUnreadableMessageFileIsToldAndPassedOver) {
  // The first open is MESSAGE.DAT's.
  test.fileSystem.failAt(mb::testing::FaultyFileSystem::kOpen, 2, mb::code::kMediaError);
  // Slot 1 does not hold the text, so the hits are the same as with every file readable. Only the
  // status and the error line show the fault.
  EXPECT_EQ(search("lindqvist", {"COOKING"}), kExitTrouble);
  EXPECT_EQ(output(), linesOf({"1:2", "1:3"}));
  EXPECT_EQ(errors(), "areasearch: Error 72 reading COOK\\1.MSG\n");
}

TEST_F(AreaSearchTest, ADamagedDirectoryFieldIsToldAndItsAreaPassedOver) {
  std::string directory = test.readFile("MESSAGE.DAT");
  // The 32 bytes after the first record's 12-byte tag are its directory field. Without the marker
  // no path can be derived, so the area fails before its first slot.
  directory.replace(12, 32, std::string(32, ' '));
  test.writeFile("MESSAGE.DAT", directory);
  EXPECT_EQ(search("ann", {"1", "3"}), kExitTrouble);
  EXPECT_EQ(output(), linesOf({"3:1"}));
  EXPECT_EQ(errors(), "areasearch: Error 5 reading the directory of area 1\n");
}

TEST(AreaSearchAreasTest, NoSearchWithoutTheAreasItNames) {
  enum Directory { kNone, kEmpty, kStore };
  struct Case {
    const char* name;
    Directory directory;
    std::vector<std::string> areas;
    std::string errors;
  };
  // Names are resolved before any search, so area 1 gives no hits when NOPE follows it.
  const Case cases[] = {
      {"no MESSAGE.DAT",
       kNone,
       {},
       "areasearch: no message base in /home/mira/mail; define its areas with areasetup\n"},
      {"an empty MESSAGE.DAT",
       kEmpty,
       {},
       "areasearch: no message base in /home/mira/mail; define its areas with areasetup\n"},
      {"an area that is not there",
       kStore,
       {"1", "NOPE"},
       "areasearch: no area NOPE in MESSAGE.DAT\n"},
      {"an area number beyond the last", kStore, {"5"}, "areasearch: no area 5 in MESSAGE.DAT\n"},
  };
  for (const Case& c : cases) {
    mb::testing::StreamWorkspace w;
    if (c.directory == kStore) mb::testing::writeSearchStore(w.test);
    if (c.directory == kEmpty) w.test.writeFile("MESSAGE.DAT", "");
    EXPECT_EQ(searchIn(w, {"a", c.areas}), kExitTrouble) << c.name;
    EXPECT_EQ(w.output(), "") << c.name;
    EXPECT_EQ(w.errors(), c.errors) << c.name;
    // A missing MESSAGE.DAT must not be created by looking for it.
    EXPECT_EQ(w.test.exists("MESSAGE.DAT"), c.directory != kNone) << c.name;
  }
}

TEST_F(AreaSearchTest, AFailedWriteEndsTheSearch) {
  // The output takes 10 bytes and then fails: "1", a tab, "COOKING" and a tab, the start of the
  // first hit's line. Unlike a failed read, this is not passed over, so no later hit is tried.
  test.devices.failAfter["output"] = {10, mb::code::kDiskFull};
  EXPECT_EQ(search("a"), kExitTrouble);
  EXPECT_EQ(errors(), "areasearch: Error 61 writing the output\n");
  EXPECT_EQ(output(), kLines.at("1:1").substr(0, 10));
}

TEST_F(AreaSearchTest, AnInterruptEndsTheSearchQuietly) {
  // The signal is set before the run and noticed before the first hit is written. SIGINT is 2,
  // which makes the status 130.
  test.interrupts.signal = SIGINT;
  EXPECT_EQ(search("a"), 128 + SIGINT);
  EXPECT_EQ(output() + errors(), "");
}

TEST_F(AreaSearchTest, NoFileIsChanged) {
  const mb::testing::Snapshot before = test.files();
  // The search covers all areas, the one without its directory included, so a run with trouble is
  // shown to change nothing either.
  search("a");
  EXPECT_EQ(test.files(), before);
}

}  // namespace
}  // namespace areasearch
