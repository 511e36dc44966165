/*
 * Checks StopRule by itself, without a packet or files. Each case names a rule, the slots
 * completed in turn and the expected answers; asks() replays the slots and collects what the rule
 * says at each point.
 */
#include "importer/scan_states.h"

#include <gtest/gtest.h>

#include <vector>

namespace importer {
namespace {

// The arguments run maxMessages, lastRead, neverRead: counters(3, 2, 1) gives stop slot 3,
// counters(3, 2, 0) stop slot 2.
mb::AreaRecord counters(int16_t maxMessages, int16_t lastRead, int16_t neverRead) {
  mb::AreaRecord record;
  record.maxMessages = maxMessages;
  record.lastRead = lastRead;
  record.neverRead = neverRead;
  return record;
}

// Whether the question comes before the first message and after each of
// the slots completed in turn.
std::vector<bool> asks(StopRule rule, const std::vector<int>& completedSlots) {
  // One answer is taken before any slot completes, so the expected list is one longer than the
  // slots: slots 3, 1, 2 need four answers.
  std::vector<bool> answers = {rule.asksBeforeNextMessage()};
  for (int slot : completedSlots) {
    rule.completed(slot);
    answers.push_back(rule.asksBeforeNextMessage());
  }
  return answers;
}

TEST(StopRuleTest, TheQuestionComesAfterTheStopSlotOrAtOnce) {
  const struct {
    const char* name;
    StopRule rule;
    std::vector<int> slots;
    std::vector<bool> asks;
  } cases[] = {
      {"never read: after slot maxMessages",
       StopRule::of(counters(3, 2, 1)),
       {1, 2, 3},
       {false, false, false, true}},
      {"read: after slot lastRead",
       StopRule::of(counters(3, 2, 0)),
       {3, 1, 2},
       {false, false, false, true}},
      {"once asking, completing other slots does not stop it",
       StopRule::of(counters(2, 1, 0)),
       {1, 2},
       {false, true, true}},
      {"lastRead 0: before the first message", StopRule::of(counters(3, 0, 0)), {}, {true}},
      {"never read with maxMessages 0: before the first message",
       StopRule::of(counters(0, 5, 1)),
       {},
       {true}},
      {"lastRead -1 of a damaged record: after slot -1",
       StopRule::of(counters(3, -1, 0)),
       {1, -1},
       {false, false, true}},
      {"answered: no slot brings it back, -1 neither",
       StopRule::never(),
       {-1, 0, 1},
       {false, false, false, false}},
  };
  // asks() takes the rule by value, so replaying the slots leaves the rule in the table unchanged.
  for (const auto& c : cases) {
    EXPECT_EQ(asks(c.rule, c.slots), c.asks) << c.name;
  }
}

}  // namespace
}  // namespace importer
