/*
 * Checks the order in which a RingWalk hands out slots, mostly from tables of cases. slotsOf
 * drains a walk into a vector, which the test compares with the list spelled out in the case,
 * printing the case's name on a mismatch. The last test looks instead at where a walk stands
 * between steps. Slots run from 1 to maxMessages, and the step after the top slot is slot 1.
 */
#include "base/ring_walk.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/testing/slot_lists.h"

namespace mb {
namespace {

using testing::concat;
using testing::range;

// The slots a walk advances to, until it ends; a walk that does not end
// within a few laps shows as one slot too many.
std::vector<int> slotsOf(RingWalk walk) {
  // The loop stops at 1001 slots, far more than a case here lists, so an endless walk fails its
  // comparison instead of hanging the test.
  constexpr size_t kLimit = 1000;
  std::vector<int> slots;
  while (!walk.ended() && slots.size() <= kLimit) slots.push_back(walk.advance());
  return slots;
}

struct WalkCase {
  const char* name;
  int lastMessage, maxMessages;
  std::vector<int> slots;
};

TEST(RingWalkTest, OldestFirstEndsWithLastMessage) {
  const WalkCase cases[] = {
      {"never received a message", 0, 10, {}},
      {"not wrapped: the ring ends at the top", 10, 10, range(1, 10)},
      {"not wrapped: empty slots above lastMessage", 3, 10, concat(range(4, 10), range(1, 3))},
      {"wrapped", 4, 6, {5, 6, 1, 2, 3, 4}},
      {"a ring of one slot", 1, 1, {1}},
      {"lastMessage above a lowered maxMessages: one lap", 8, 5, range(1, 5)},
  };
  for (const WalkCase& c : cases) {
    EXPECT_EQ(slotsOf(RingWalk::oldestFirst(c.lastMessage, c.maxMessages)), c.slots) << c.name;
  }
}

// The table for after uses this struct too; there lastRead is simply the slot that the walk sets
// out from.
struct UnreadCase {
  const char* name;
  int lastRead, lastMessage, maxMessages;
  std::vector<int> slots;
};

TEST(RingWalkTest, UnreadRunsFromLastReadToLastMessage) {
  const UnreadCase cases[] = {
      {"everything read", 5, 5, 10, {}},
      {"nothing ever stored", 0, 0, 10, {}},
      {"not wrapped", 2, 5, 10, {3, 4, 5}},
      {"wrapped across the top", 99, 2, 100, {100, 1, 2}},
      {"lastRead 0: the whole ring, oldest first", 0, 3, 5, {4, 5, 1, 2, 3}},
      {"lastRead above a lowered maxMessages", 8, 3, 5, {1, 2, 3}},
      {"lastMessage 0 is off the ring: one lap", 5, 0, 10, concat(range(6, 10), range(1, 5))},
      {"lastMessage above maxMessages: one lap", 2, 12, 4, {3, 4, 1, 2}},
  };
  for (const UnreadCase& c : cases) {
    EXPECT_EQ(slotsOf(RingWalk::unread(c.lastRead, c.lastMessage, c.maxMessages)), c.slots)
        << c.name;
  }
}

// Equal slots tell after and unread apart: unread(5, 5, 10) is empty because nothing is unread,
// while after(3, 3, 5) goes round the whole ring and ends on 3.
TEST(RingWalkTest, AfterASlotGoesOnToLastMessage) {
  const UnreadCase cases[] = {
      {"from slot 0 on", 0, 3, 10, {1, 2, 3}},
      {"past lastMessage: round the ring to it", 4, 2, 6, {5, 6, 1, 2}},
      {"from lastMessage itself: a whole lap", 3, 3, 5, {4, 5, 1, 2, 3}},
      {"lastMessage 0: one lap", 6, 0, 8, {7, 8, 1, 2, 3, 4, 5, 6}},
  };
  for (const UnreadCase& c : cases) {
    EXPECT_EQ(slotsOf(RingWalk::after(c.lastRead, c.lastMessage, c.maxMessages)), c.slots)
        << c.name;
  }
}

TEST(RingWalkTest, SlotIsWhereTheWalkStands) {
  RingWalk walk = RingWalk::unread(0, 3, 5);
  EXPECT_EQ(walk.slot(), 3) << "lastRead 0 starts after lastMessage";
  walk.advance();
  EXPECT_EQ(walk.slot(), 4);
  EXPECT_EQ(RingWalk::unread(7, 7, 9).slot(), 7);
  // A default-constructed walk has ended from the start, so a loop over it does nothing.
  EXPECT_TRUE(RingWalk().ended());
}

}  // namespace
}  // namespace mb
