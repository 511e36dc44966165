#include "base/ring_walk.h"

#include "base/message_file.h"

namespace mb {

RingWalk::RingWalk(int slot, int lastMessage, int maxMessages, bool ended)
    : slot_(slot), lastMessage_(lastMessage), maxMessages_(maxMessages), ended_(ended) {}

RingWalk RingWalk::oldestFirst(int lastMessage, int maxMessages) {
  return unread(0, lastMessage, maxMessages);
}

// The end test comes before the start is moved: lastRead equal to
// lastMessage ends at once, also when both are 0.
RingWalk RingWalk::unread(int lastRead, int lastMessage, int maxMessages) {
  int start = lastRead == 0 ? lastMessage : lastRead;
  return RingWalk(start, lastMessage, maxMessages, lastRead == lastMessage);
}

RingWalk RingWalk::after(int slot, int lastMessage, int maxMessages) {
  return RingWalk(slot, lastMessage, maxMessages, false);
}

int RingWalk::advance() {
  slot_ = nextSlot(slot_, maxMessages_);
  ++advances_;
  ended_ = slot_ == lastMessage_ || advances_ >= maxMessages_;
  return slot_;
}

}  // namespace mb
