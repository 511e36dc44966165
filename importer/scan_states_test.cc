#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <vector>

#include "importer/filing_machine.h"
#include "importer/stop_rule.h"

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

constexpr Filing kStates[] = {Filing::kPreamble, Filing::kBetweenMessages, Filing::kInMessage,
                              Filing::kCopying, Filing::kSkipping};
constexpr FilingEvent kEvents[] = {FilingEvent::kBeginStretch, FilingEvent::kOpenMessage,
                                   FilingEvent::kCloseMessage, FilingEvent::kSkipStretch,
                                   FilingEvent::kCopyStretch};

// The moves that a packet can call for, said in other words than the
// table's: a stretch begins from anywhere; while a stretch files its
// messages, a message file opens, a skipped tag or the overflow question
// turns it to skipping and the question to copying; only a message being
// filed is closed.
std::optional<Filing> moveOf(Filing from, FilingEvent event) {
  const bool filing = from == Filing::kBetweenMessages || from == Filing::kInMessage;
  switch (event) {
    case FilingEvent::kBeginStretch:
      return Filing::kBetweenMessages;
    case FilingEvent::kOpenMessage:
      return filing ? std::optional(Filing::kInMessage) : std::nullopt;
    case FilingEvent::kCloseMessage:
      return from == Filing::kInMessage ? std::optional(Filing::kBetweenMessages) : std::nullopt;
    case FilingEvent::kSkipStretch:
      return filing ? std::optional(Filing::kSkipping) : std::nullopt;
    case FilingEvent::kCopyStretch:
      return filing ? std::optional(Filing::kCopying) : std::nullopt;
  }
  return std::nullopt;
}

TEST(FilingMachineTest, EveryMoveOfTheTableIsMadeAndEveryOtherIsRefused) {
  for (Filing from : kStates) {
    for (FilingEvent event : kEvents) {
      SCOPED_TRACE(::testing::Message()
                   << "state " << static_cast<int>(from) << ", event " << static_cast<int>(event));
      FilingMachine machine(from);
      if (std::optional<Filing> to = moveOf(from, event)) {
        machine.move(event);
        EXPECT_EQ(machine.state(), *to);
      } else {
        EXPECT_THROW(machine.move(event), std::logic_error);
        EXPECT_EQ(machine.state(), from);
      }
    }
  }
}

}  // namespace
}  // namespace importer
