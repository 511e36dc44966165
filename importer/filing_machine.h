// Where the packet lines go, and the one table of moves between those
// states: a move that the table does not hold is a fault of the importer
// and is refused.
#pragma once

namespace importer {

// The scan starts in kPreamble; every selectArea begins a stretch in
// kBetweenMessages, and a skipped tag turns it to kSkipping. In the
// stretch, a message file goes to kInMessage, or the overflow question to
// kCopying (answer 2) or kSkipping (answer 3); the origin line of the
// message goes back to kBetweenMessages.
enum class Filing {
  kPreamble,         // before the first message: shown on the console
  kBetweenMessages,  // the area's messages are filed; lines outside them are dropped
  kInMessage,        // into the message file, up to its origin line
  kCopying,          // every line to OVERFLOW.TXT until another area is selected
  kSkipping,         // the messages of this stretch are dropped
};

enum class FilingEvent {
  kBeginStretch,  // selectArea
  kOpenMessage,   // a message file created as messageOutput
  kCloseMessage,  // the origin line of the message being filed
  kSkipStretch,   // an undefined tag skipped, or the overflow question answered 3
  kCopyStretch,   // the overflow question answered 2
};

class FilingMachine {
 public:
  explicit FilingMachine(Filing state) : state_(state) {}

  Filing state() const { return state_; }
  // The move that the table holds for the event in this state; throws
  // std::logic_error, the state unchanged, when it holds none.
  void move(FilingEvent event);

  bool operator==(const FilingMachine&) const = default;

 private:
  Filing state_;
};

}  // namespace importer
