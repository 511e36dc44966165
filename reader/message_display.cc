#include "reader/message_display.h"

#include "reader/reading_position.h"

namespace reader {

namespace {

// The header takes rows 1 to 4; a screen holds 16 body lines below it.
constexpr int kHeaderRows = 4;
constexpr int kMoreAtLine = 20;
constexpr int kRightColumn = 60;

void showHeaderScreen(ReaderState& state) {
  mb::Console& c = state.session.console();
  const mb::MessageHeader& h = state.shown.header;
  const mb::Charset charset = state.shown.charset;
  state.headerPending = false;
  c.clearScreen();
  c.printText("From: ");
  c.printText(h.from, charset);
  c.tabTo(kRightColumn);
  c.printText(h.date, charset);
  c.endLine();
  c.printText("To: ");
  c.printText(h.to, charset);
  c.tabTo(kRightColumn);
  c.printText("Message #");
  c.printNumber(state.walk.slot());
  c.endLine();
  c.printText("Subject: ");
  c.printText(h.subject, charset);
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
  // Sets the counter back to 4, so the line that caused the pause is the first of the new screen.
  showHeaderScreen(state);
}

// The whole file is read before it is shown: its character set is one
// for the header line and the body together. A file that ends inside its
// header is a resume point, as readStoredHeader says.
void readMessage(ReaderState& state) {
  mb::readStoredMessage(state.message, state.shown);
  if (!state.shown.complete) state.session.resume(mb::Failure{mb::code::kInputPastEnd});
}

}  // namespace

void printPositionLine(ReaderState& state, int position) {
  mb::Console& c = state.session.console();
  c.printText("[");
  c.printNumber(position);
  c.printText("] Last Message is");
  c.printNumber(state.lastMessage);
  c.endLine();
}

void tellEndOfArea(ReaderState& state) {
  state.session.console().endLine();
  state.session.console().askText("End of Messages in this Area");
}

void showMessage(ReaderState& state) {
  state.session.setStep(kStepShowMessage);
  readMessage(state);
  const mb::StoredMessage& shown = state.shown;
  state.headerPending = true;
  for (size_t i = 0; i < shown.lineCount(); ++i) {
    pagerStep(state);
    state.session.console().printText(shown.line(i), shown.charset);
    state.session.console().endLine();
  }
  if (state.headerPending) showHeaderScreen(state);
  state.session.console().endLine();
  printPositionLine(state, state.walk.slot());
}

}  // namespace reader
