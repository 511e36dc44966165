#include "reader/message_display.h"

#include "base/failure.h"

namespace reader {

namespace {

// The header takes rows 1 to 4; a screen holds 16 body lines below it.
constexpr int kHeaderRows = 4;
constexpr int kMoreAtLine = 20;
constexpr int kRightColumn = 60;

void printPositionLine(ReaderState& state) {
  mb::Console& c = console(state);
  c.printText("[");
  c.printNumber(state.currentMessage);
  c.printText("] Last Message is");
  c.printNumber(static_cast<mb::Number>(state.lastMessage));
  c.endLine();
}

void endOfMessages(ReaderState& state) {
  console(state).endLine();
  console(state).askText("End of Messages in this Area");
}

void moveToNextSlot(ReaderState& state) {
  state.currentMessage =
      mb::nextSlot(state.currentMessage, static_cast<mb::Number>(state.maxMessages));
  ++state.passLength;
  if (state.currentMessage == static_cast<mb::Number>(state.lastMessage) ||
      state.passLength >= state.maxMessages) {
    state.endOfArea = true;
  }
}

// False when the slot has no file: the walk goes on from it. Asked
// without a failure, since a large empty ring is walked slot by slot.
bool openMessageFile(ReaderState& state) {
  closeMessageFile(state);
  setStep(state, kStepOpenMessage);
  return files(state).openIfFound(messageFilePath(state), kMessageFile);
}

bool readWholeItem(ReaderState& state, std::string& item) {
  try {
    item = files(state).readItem(kMessageFile);
    return true;
  } catch (const mb::Failure& failure) {
    if (!resumes(state, failure, mb::code::kInputPastEnd)) throw;
    return false;
  }
}

void showHeaderScreen(ReaderState& state) {
  mb::Console& c = console(state);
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
  c.printNumber(state.currentMessage);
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
  console(state).endLine();
  console(state).askText("More...");
  showHeaderScreen(state);
}

}  // namespace

void enterArea(ReaderState& state, mb::Number a) {
  setStep(state, kStepEnterArea);
  state.area = state.areas.read(a);
  state.areaNumber = a;
  state.currentMessage = state.area.lastRead;
  state.lastMessage = state.area.lastMessage;
  state.maxMessages = state.area.maxMessages;
  state.dirPrefix = state.area.dirPrefix();
  console(state).endLine();
  printPositionLine(state);
  // The end test comes before the start is moved: an area that never
  // received a message ends at once, one never read starts after its
  // newest message.
  state.endOfArea = state.currentMessage == static_cast<mb::Number>(state.lastMessage);
  if (state.currentMessage == 0 && state.lastMessage != 0) {
    state.currentMessage = static_cast<mb::Number>(state.lastMessage);
  }
  state.messageOpened = false;
  state.passLength = 0;
}

Advance nextMessage(ReaderState& state) {
  for (;;) {
    if (state.endOfArea) {
      endOfMessages(state);
      return Advance::kEndOfArea;
    }
    moveToNextSlot(state);
    if (openMessageFile(state)) {
      state.messageOpened = true;
      return Advance::kOpened;
    }
  }
}

void showMessage(ReaderState& state) {
  mb::Files& f = files(state);
  setStep(state, kStepShowMessage);
  state.header = readStoredHeader(state);
  state.headerPending = true;
  while (!f.atEnd(kMessageFile)) {
    std::string line = f.readLine(kMessageFile);
    pagerStep(state);
    console(state).printText(line);
    console(state).endLine();
  }
  if (state.headerPending) showHeaderScreen(state);
  console(state).endLine();
  printPositionLine(state);
}

void jumpToMessage(ReaderState& state, mb::Number m) {
  state.endOfArea = false;
  state.currentMessage = m - 1;
  state.passLength = 0;
}

void storeLastRead(ReaderState& state) {
  if (!state.messageOpened) return;
  setStep(state, kStepStoreLastRead);
  state.area.lastRead = mb::toInt16(state.currentMessage);
  state.area.neverRead = 0;
  state.areas.write(state.area, state.areaNumber);
}

void closeMessageFile(ReaderState& state) {
  if (files(state).isOpen(kMessageFile)) files(state).closeFile(kMessageFile);
}

mb::MessageHeader readStoredHeader(ReaderState& state) {
  mb::MessageHeader h;
  for (std::string* item : {&h.from, &h.to, &h.date, &h.subject}) {
    if (!readWholeItem(state, *item)) break;
  }
  return h;
}

}  // namespace reader
