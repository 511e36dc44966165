#include "reader/message_display.h"

#include "base/failure.h"

namespace reader {

namespace {

// The header takes rows 1 to 4; a screen holds 16 body lines below it.
constexpr int kHeaderRows = 4;
constexpr int kMoreAtLine = 20;
constexpr int kRightColumn = 60;

void printPositionLine(ReaderState& state, int position) {
  mb::Console& c = state.session.console();
  c.printText("[");
  c.printNumber(static_cast<mb::Number>(position));
  c.printText("] Last Message is");
  c.printNumber(static_cast<mb::Number>(state.lastMessage));
  c.endLine();
}

void endOfMessages(ReaderState& state) {
  state.session.console().endLine();
  state.session.console().askText("End of Messages in this Area");
}

// False when the slot has no file: the walk goes on from it. Asked
// without a failure, since a large empty ring is walked slot by slot.
bool openMessageFile(ReaderState& state) {
  closeMessageFile(state);
  state.session.setStep(kStepOpenMessage);
  return state.session.files().openIfFound(messageFilePath(state), kMessageFile);
}

void showHeaderScreen(ReaderState& state) {
  mb::Console& c = state.session.console();
  const mb::MessageHeader& h = state.header;
  state.headerPending = false;
  c.clearScreen();
  c.printText("From: ");
  c.printText(h.from);
  c.tabTo(kRightColumn);
  c.printText(h.date);
  c.endLine();
  c.printText("To: ");
  c.printText(h.to);
  c.tabTo(kRightColumn);
  c.printText("Message #");
  c.printNumber(static_cast<mb::Number>(state.walk.slot()));
  c.endLine();
  c.printText("Subject: ");
  c.printText(h.subject);
  c.endLine();
  c.endLine();
  state.lineCounter = kHeaderRows;
}

// Before each body line: the header screen for the first, and a pause
// with a fresh header screen when the screen is full.
void pagerStep(ReaderState& state) {
  if (state.headerPending) {
    showHeaderScreen(state);
    return;
  }
  if (++state.lineCounter < kMoreAtLine) return;
  state.session.console().endLine();
  state.session.console().askText("More...");
  showHeaderScreen(state);
}

}  // namespace

void enterArea(ReaderState& state, mb::Number a) {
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
      endOfMessages(state);
      return Advance::kEndOfArea;
    }
    state.walk.advance();
    if (openMessageFile(state)) {
      state.messageOpened = true;
      return Advance::kOpened;
    }
  }
}

void showMessage(ReaderState& state) {
  mb::Files& f = state.session.files();
  state.session.setStep(kStepShowMessage);
  state.header = readStoredHeader(state);
  state.headerPending = true;
  while (!f.atEnd(kMessageFile)) {
    std::string line = f.readLine(kMessageFile);
    pagerStep(state);
    state.session.console().printText(line);
    state.session.console().endLine();
  }
  if (state.headerPending) showHeaderScreen(state);
  state.session.console().endLine();
  printPositionLine(state, state.walk.slot());
}

void jumpToMessage(ReaderState& state, mb::Number m) {
  state.walk = mb::RingWalk::after(static_cast<int>(m) - 1, state.lastMessage, state.maxMessages);
}

void storeLastRead(ReaderState& state) {
  if (!state.messageOpened) return;
  state.session.setStep(kStepStoreLastRead);
  state.area.lastRead = mb::toInt16(state.walk.slot());
  state.area.neverRead = 0;
  state.areas.write(state.area, state.areaNumber);
}

void closeMessageFile(ReaderState& state) {
  if (state.session.files().isOpen(kMessageFile)) state.session.files().closeFile(kMessageFile);
}

mb::MessageHeader readStoredHeader(ReaderState& state) {
  mb::StoredHeader stored = mb::readMessageHeader(state.session.files(), kMessageFile);
  if (!stored.complete) state.session.resume(mb::Failure{mb::code::kInputPastEnd});
  return stored.header;
}

}  // namespace reader
