/*
 * Checks which slots are opened along an area's ring and which slot is stored as last read. The
 * first two tests are tables: a case builds an area on disk, walks it to its end and compares the
 * slots opened. The other two open one message, store the position and compare encoded bytes, so
 * that a change to an unrelated field fails too.
 */
#include "reader/reading_position.h"

#include <gtest/gtest.h>

#include "base/session.h"
#include "base/testing/slot_lists.h"
#include "base/testing/test_platform.h"
#include "reader/reader_test_support.h"

namespace reader {
namespace {

using mb::testing::concat;
using mb::testing::range;
using testing::areaRecord;
using testing::AreaWalk;
using testing::writeAreas;
using testing::writeSlots;

struct RingCase {
  const char* name;
  int maxMessages, lastRead, lastMessage;
  std::vector<int> slots;  // the files that exist
  std::vector<int> shown;
  int storedLastRead;  // 0: nothing was opened, the record stays as it was
};

// The walk starts after lastRead and ends at lastMessage, wrapping at maxMessages: with 100 slots,
// 99 read and 2 newest, it opens 100, 1 and 2. The stored value is the slot where the walk
// stopped, not the last one opened: with 4 and 5 present and the newest, 6, missing, 6 is stored.
TEST(ReadingPositionTest, TheWalkAlongTheRing) {
  const RingCase cases[] = {
      {"never received a message", 100, 0, 0, {}, {}, 0},
      {"everything read", 10, 5, 5, range(1, 10), {}, 0},
      {"new area, slots 4 to 100 missing", 100, 0, 3, range(1, 3), {1, 2, 3}, 3},
      {"full ring starts after the newest", 100, 0, 57, range(1, 100),
       concat(range(58, 100), range(1, 57)), 57},
      {"across the top of the ring", 100, 99, 2, range(1, 100), {100, 1, 2}, 2},
      {"the newest slot missing", 10, 3, 6, {4, 5}, {4, 5}, 6},
      {"lastMessage 0 ends after one pass", 10, 5, 0, {2, 7}, {7, 2}, 5},
      {"lastMessage beyond a lowered ring", 5, 0, 8, range(1, 8), range(1, 5), 5},
      {"lastRead beyond a lowered ring", 5, 9, 3, range(1, 9), {1, 2, 3}, 3},
  };
  for (const RingCase& c : cases) {
    SCOPED_TRACE(c.name);
    AreaWalk area(c.maxMessages, c.lastRead, c.lastMessage, c.slots);
    EXPECT_EQ(area.walk(), c.shown);
    mb::AreaRecord stored = area.leave();
    if (c.storedLastRead == 0) {
      EXPECT_EQ(area.test.readFile("MESSAGE.DAT"), area.before);
    } else {
      EXPECT_EQ(stored.lastRead, c.storedLastRead);
      EXPECT_EQ(stored.neverRead, 0);
    }
  }
}

struct JumpCase {
  const char* name;
  int maxMessages, lastRead, lastMessage;
  std::vector<int> slots;
  int jump;
  std::vector<int> shown;
};

// A jump replaces the walk with one that starts after the slot before the asked one, so it also
// works in an area read to its end. Asking for 3 starts after 2 and, as 3 is missing, opens 4.
TEST(ReadingPositionTest, AJumpOpensTheAskedSlotOrTheNextOneAfterIt) {
  const JumpCase cases[] = {
      {"missing slot", 10, 0, 6, {1, 2, 4, 5, 6}, 3, {4, 5, 6}},
      {"a slot of the previous lap", 100, 0, 40, concat(range(1, 40), {100}), 100,
       concat({100}, range(1, 40))},
      {"in an area read to its end", 10, 5, 5, range(1, 5), 2, {2, 3, 4, 5}},
      {"the newest slot itself", 10, 5, 5, range(1, 5), 5, {5}},
      {"lastMessage 0", 10, 0, 0, {3, 9}, 4, {9, 3}},
  };
  for (const JumpCase& c : cases) {
    SCOPED_TRACE(c.name);
    AreaWalk area(c.maxMessages, c.lastRead, c.lastMessage, c.slots);
    jumpToMessage(area.state, c.jump);
    EXPECT_EQ(area.walk(), c.shown);
  }
}

TEST(ReadingPositionTest, AJumpBackStoresTheLowerSlot) {
  AreaWalk area(100, 50, 60, range(1, 60));
  jumpToMessage(area.state, 10);
  ASSERT_EQ(nextMessage(area.state), Advance::kOpened);
  // The record as first written but for lastRead, 10 in place of 50, and neverRead.
  mb::AreaRecord expected = areaRecord("Ring", "MAIL\\RING", 100, 10, 60);
  expected.neverRead = 0;
  EXPECT_EQ(area.leave().encode(), expected.encode());
}

TEST(ReadingPositionTest, TheReadingPositionIsWrittenIntoTheWholeRecordOnly) {
  mb::testing::TestPlatform test;
  mb::AreaRecord first = areaRecord("First area", "MAIL\\ONE", 20, 0, 2);
  mb::AreaRecord second =
      areaRecord("Second area with a longer description", "MAIL\\TWO", 30, 4, 9);
  // Values unlike the first area's, so a mix-up of the two records would show.
  second.areaId = "SECOND_TAG12";
  second.initialized = "01-02-1987 03:04:05";
  writeAreas(test, {first, second});
  writeSlots(test, "MAIL/TWO", {5});
  std::string before = test.readFile("MESSAGE.DAT");
  {
    mb::Session session(test.platform());
    ReaderState state(session);
    state.areas.open();
    enterArea(state, 2);
    ASSERT_EQ(nextMessage(state), Advance::kOpened);
    storeLastRead(state);
  }
  std::string after = test.readFile("MESSAGE.DAT");
  std::string expected = before;
  // The second record starts at byte 128, so lastRead is bytes 222 and 223; slot 5 follows the
  // stored 4.
  expected[128 + 94] = 5;  // lastRead, low byte first
  expected[128 + 95] = 0;
  expected[128 + 98] = 0;  // neverRead
  expected[128 + 99] = 0;
  EXPECT_EQ(after, expected);
}

}  // namespace
}  // namespace reader
