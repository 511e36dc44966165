#include "importer/filing.h"

#include "base/charset.h"
#include "base/text.h"
#include "base/text_cells.h"
#include "importer/overflow.h"
#include "importer/scan_states.h"

namespace importer {

namespace {

constexpr int kMessageRow = 15;
constexpr int kMessageTextWidth = 75;

void showMessageLine(ImportState& state) {
  const mb::Charset charset = composeMessageLine(state.block.header, state.shownLine);
  state.session.console().moveCursor(kMessageRow, 1);
  state.session.console().printNumber(state.resumable.current.lastMessage);
  state.session.console().printText(state.shownLine, charset);
  state.session.console().endLine();
}

// A plain substring test; an empty name is in every non-empty addressee.
bool addressedToUser(const ImportState& state) {
  const std::string& to = state.block.header.to;
  return mb::findText(to, state.myName) != 0 || mb::findText(to, state.myAlias) != 0;
}

std::string newMailEntry(const ImportState& state) {
  const CurrentArea& current = state.resumable.current;
  return " " + mb::digitsOf(mb::Number(current.areaNumber)) + "/" +
         mb::digitsOf(mb::Number(current.lastMessage)) + "    ";
}

}  // namespace

// The text is put together in the room it had for the message before.
mb::Charset composeMessageLine(const mb::MessageHeader& h, std::string& text) {
  text.assign("  From ").append(h.from).append("to ").append(h.to).append("on ").append(h.date);
  // Cut and padded by the columns it fills on the screen.
  const mb::Charset charset = mb::charsetOf(text);
  if (charset == mb::Charset::kUtf8) {
    text = mb::padColumns(text, kMessageTextWidth);
  } else {
    text.resize(static_cast<size_t>(kMessageTextWidth), ' ');
  }
  return charset;
}

void beginMessage(ImportState& state) {
  if (!filesMessages(state)) return;
  CurrentArea& current = state.resumable.current;
  if (current.stopRule.asksBeforeNextMessage() && !askOverflow(state)) return;
  // A damaged directory field names no directory to file into.
  state.session.setStep(kStepCreateMessage);
  current.area.checkDirectory();
  int slot = mb::nextSlot(current.lastMessage, current.maxMessages);
  openMessageFile(state, mb::messageFileName(state.dirPrefix, slot));
  ++current.filedCount;
  current.lastMessage = slot;
  if (current.lastRead == slot) current.lastRead = 0;
}

void completeMessage(ImportState& state) {
  if (filingOf(state) != Filing::kInMessage) return;
  closeMessageFile(state);
  showMessageLine(state);
  state.resumable.current.stopRule.completed(state.resumable.current.lastMessage);
  if (addressedToUser(state)) state.newMail += newMailEntry(state);
}

}  // namespace importer
