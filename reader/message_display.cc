#include "reader/message_display.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "reader/reading_position.h"

namespace reader {

namespace {

// The header takes rows 1 to 4; a screen holds 16 body lines below it.
constexpr int kHeaderRows = 4;
constexpr int kMoreAtLine = 20;
constexpr int kRightColumn = 60;

void showHeaderScreen(ReaderState& state) {
  mb::Console& c = state.session.console();
  const mb::MessageHeader& h = state.header;
  state.headerPending = false;
  c.clearScreen();
  c.printText("From: ");
  c.printText(h.from, state.charset);
  c.tabTo(kRightColumn);
  c.printText(h.date, state.charset);
  c.endLine();
  c.printText("To: ");
  c.printText(h.to, state.charset);
  c.tabTo(kRightColumn);
  c.printText("Message #");
  c.printNumber(state.walk.slot());
  c.endLine();
  c.printText("Subject: ");
  c.printText(h.subject, state.charset);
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

// The whole file is read before it is shown: its character set is one
// for the header line and the body together.
std::vector<std::string> readMessage(ReaderState& state) {
  // The tap outlives a failed read (the file is closed later): it must
  // not hold on to a local.
  auto bytes = std::make_shared<std::string>();
  state.message.tapInput([bytes](int64_t, std::string_view read) { *bytes += read; });
  state.header = readStoredHeader(state);
  std::vector<std::string> body;
  while (!state.message.atEnd()) body.push_back(state.message.readLine());
  state.message.tapInput(nullptr);
  bytes->resize(std::min(bytes->size(), static_cast<size_t>(state.message.position())));
  state.charset = mb::charsetOf(*bytes);
  return body;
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
  const std::vector<std::string> body = readMessage(state);
  state.headerPending = true;
  for (const std::string& line : body) {
    pagerStep(state);
    state.session.console().printText(line, state.charset);
    state.session.console().endLine();
  }
  if (state.headerPending) showHeaderScreen(state);
  state.session.console().endLine();
  printPositionLine(state, state.walk.slot());
}

}  // namespace reader
