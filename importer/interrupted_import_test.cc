/*
 * Checks the message counts told after a cut-off import, first through whole runs and then by
 * calling countMessages directly. The runs of the first test share one platform, so each goes on
 * from the record that the run before it left, and their order matters.
 */
#include "importer/interrupted_import.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "importer/import_test_support.h"

namespace importer {
namespace {

using testing::areaRecord;
using testing::ImporterTest;
using testing::Message;
using testing::Packet;

// Five messages, the second and the fourth under tags that no area has:
// a run without answers stops at the question of the first of them, the
// run after it (one answer) at the second.
class InterruptedImportTest : public ImporterTest {
 protected:
  InterruptedImportTest() {
    defineAreas({areaRecord("ECHO1", "MAIL\\ECHO1", 100)});
    for (const char* tag : {"ECHO1", "NEW1", "ECHO1", "NEW2", "ECHO1"}) {
      packet.message(Message{.tag = tag});
    }
  }
  Packet packet;
};

TEST_F(InterruptedImportTest, TheNoteCountsFromThePacketsStartOverTheRunsCutOff) {
  EXPECT_EQ(runWith(packet), 128 + SIGHUP);
  EXPECT_EQ(test.notes.lines,
            std::vector<std::string>{
                "interrupted after 1 of the packet's 5 messages; run importer again to finish"});
  test.notes.lines.clear();
  answers.type("3");
  // The answer gets the run past NEW1; it stops at NEW2, the fourth message, with three before it.
  EXPECT_EQ(runWith(packet), 128 + SIGHUP);
  EXPECT_EQ(test.notes.lines,
            std::vector<std::string>{
                "interrupted after 3 of the packet's 5 messages; run importer again to finish"});
  test.notes.lines.clear();
  answers.type("3");
  EXPECT_EQ(runWith(packet), mb::kExitNormal);
  EXPECT_EQ(test.notes.lines, std::vector<std::string>{});
}

TEST_F(InterruptedImportTest, StartLinesAreCountedBeforeAnOffsetAndInAll) {
  test.writeFile("MSGINPUT.DAT", packet.bytes());
  // No import runs here: countMessages opens the packet itself, so a newly built state is enough.
  mb::Session session(test.platform());
  ImportState state(session);
  // Searching from 1 passes over the start line at offset 0.
  const size_t second = packet.bytes().find("Msg #", 1);
  ASSERT_NE(second, std::string::npos);
  struct Case {
    int64_t offset;
    MessageCount count;
  };
  // A message counts as before only when its start is less than the offset: at the second start
  // line that is one message, a byte further two.
  const Case cases[] = {
      {0, {0, 5}},
      {static_cast<int64_t>(second), {1, 5}},
      {static_cast<int64_t>(second) + 1, {2, 5}},
      {static_cast<int64_t>(packet.bytes().size()), {5, 5}},
  };
  for (const Case& c : cases) {
    MessageCount count = countMessages(state, c.offset);
    EXPECT_EQ(count.before, c.count.before) << c.offset;
    EXPECT_EQ(count.total, c.count.total) << c.offset;
  }
}

}  // namespace
}  // namespace importer
