#include "reader/reading_position.h"

#include "base/failure.h"
#include "reader/message_display.h"

namespace reader {

namespace {

// False when the slot has no file: the walk goes on from it. Asked
// without a failure, since a large empty ring is walked slot by slot.
bool openMessageFile(ReaderState& state) {
  closeMessageFile(state);
  state.session.setStep(kStepOpenMessage);
  state.area.checkDirectory();
  state.message = state.session.files().openIfFound(messageFilePath(state));
  return state.message.isOpen();
}

}  // namespace

void enterArea(ReaderState& state, int a) {
  state.session.setStep(kStepEnterArea);
  state.area = state.areas.read(a);
  state.areaNumber = a;
  state.lastMessage = state.area.lastMessage;
  state.maxMessages = state.area.maxMessages;
  state.dirPrefix = state.area.dirPrefix();
  state.session.console().endLine();
  // The stored lastRead, before a 0 moves the start after the newest message.
  printPositionLine(state, state.area.lastRead);
  state.walk = mb::RingWalk::unread(state.area.lastRead, state.lastMessage, state.maxMessages);
  state.messageOpened = false;
}

Advance nextMessage(ReaderState& state) {
  for (;;) {
    if (state.walk.ended()) {
      tellEndOfArea(state);
      return Advance::kEndOfArea;
    }
    state.walk.advance();
    if (openMessageFile(state)) {
      state.messageOpened = true;
      return Advance::kOpened;
    }
  }
}

void jumpToMessage(ReaderState& state, int m) {
  state.walk = mb::RingWalk::after(m - 1, state.lastMessage, state.maxMessages);
}

void storeLastRead(ReaderState& state) {
  if (!state.messageOpened) return;
  state.session.setStep(kStepStoreLastRead);
  state.area.lastRead = mb::toInt16(state.walk.slot());
  state.area.neverRead = 0;
  state.areas.write(state.area, state.areaNumber);
}

void closeMessageFile(ReaderState& state) {
  if (state.message.isOpen()) state.message.close();
}

mb::MessageHeader readStoredHeader(ReaderState& state) {
  mb::StoredHeader stored = mb::readMessageHeader(state.message);
  if (!stored.complete) state.session.resume(mb::Failure{mb::code::kInputPastEnd});
  return stored.header;
}

}  // namespace reader
