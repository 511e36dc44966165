// The reading order of an area's ring of slots, the same for every program:
// slot after slot by nextSlot, ending with lastMessage. A walk whose
// lastMessage lies off the ring (0, or above a lowered maxMessages) never
// meets it and ends after one full lap instead, so every walk ends.
// Slots whose file is missing are the caller's to pass over.
#pragma once

namespace mb {

class RingWalk {
 public:
  // A walk that has ended before its first slot.
  RingWalk() = default;

  // Every kept message once, the oldest first: from the slot after
  // lastMessage round to lastMessage; none when lastMessage is 0.
  static RingWalk oldestFirst(int lastMessage, int maxMessages);
  // The unread messages: the slots after lastRead up to lastMessage; none
  // when the two are equal. lastRead 0 counts the whole ring unread, as
  // oldestFirst does.
  static RingWalk unread(int lastRead, int lastMessage, int maxMessages);
  // The slots after `slot` up to lastMessage; a whole lap when `slot` is
  // lastMessage itself.
  static RingWalk after(int slot, int lastMessage, int maxMessages);

  bool ended() const { return ended_; }
  // The slot last advanced to; before the first advance, the one the walk
  // starts after.
  int slot() const { return slot_; }
  // Moves on to the next slot and returns it; the walk may end there.
  // Called only while the walk has not ended.
  int advance();

 private:
  RingWalk(int slot, int lastMessage, int maxMessages, bool ended);

  int slot_ = 0;
  int lastMessage_ = 0;
  int maxMessages_ = 0;
  int advances_ = 0;
  bool ended_ = true;
};

}  // namespace mb
