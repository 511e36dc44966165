#include "reader/message_list.h"

#include <vector>

#include "base/field_text.h"
#include "base/message_file.h"
#include "base/ring_walk.h"
#include "base/text.h"

namespace reader {

namespace {

constexpr int kRowsPerPage = 20;
constexpr int kSenderColumns = 20;
constexpr int kSubjectColumns = 50;

// The field without its fill blanks, in exactly this many columns.
std::string column(std::string_view field, mb::Charset charset, int columns) {
  return mb::textInColumns(mb::withoutFill(field), charset, columns);
}

// The slots after the reading position up to the newest, as N reads them.
std::vector<bool> unreadSlots(const ReaderState& state) {
  std::vector<bool> unread(static_cast<size_t>(std::max(state.maxMessages, 0)) + 1);
  mb::RingWalk walk = mb::RingWalk::unread(state.walk.slot(), state.lastMessage, state.maxMessages);
  while (!walk.ended()) unread[walk.advance()] = true;
  return unread;
}

// The message of the slot read whole into message; false for an empty slot.
bool readSlot(ReaderState& state, int slot, mb::StoredMessage& message) {
  mb::File file = state.session.files().openIfFound(mb::messageFileName(state.dirPrefix, slot));
  if (!file.isOpen()) return false;
  mb::readStoredMessage(file, message);
  file.close();
  return true;
}

// Between two pages; true to go on to the next one.
bool nextPage(ReaderState& state, Command& answered) {
  mb::Console& c = state.session.console();
  c.endLine();
  const std::string answer = c.askText("More...");
  if (answer.empty()) return true;
  answered = commandOf(answer, state.maxMessages);
  if (answered.kind != Command::kJump) answered = {};
  return false;
}

}  // namespace

std::string listRow(int slot, bool unread, const mb::StoredMessage& message) {
  std::string number = std::to_string(slot);
  std::string row = std::string(5 - std::min<size_t>(number.size(), 5), ' ') + number;
  row += unread ? " * " : "   ";
  row += column(message.header.from, message.charset, kSenderColumns) + " ";
  const std::string subject = column(message.header.subject, message.charset, kSubjectColumns);
  return row + std::string(mb::withoutFill(subject));
}

Command listMessages(ReaderState& state, const ListFilter& filter, int& listed) {
  mb::Console& c = state.session.console();
  state.session.setStep(kStepOpenMessage);
  const std::vector<bool> unread = unreadSlots(state);
  mb::StoredMessage message;
  listed = 0;
  Command answered;
  mb::RingWalk walk = mb::RingWalk::oldestFirst(state.lastMessage, state.maxMessages);
  while (!walk.ended()) {
    const int slot = walk.advance();
    if (!readSlot(state, slot, message) || !filter(message)) continue;
    if (listed > 0 && listed % kRowsPerPage == 0 && !nextPage(state, answered)) return answered;
    if (listed % kRowsPerPage == 0) c.clearScreen();
    c.printPictures(listRow(slot, unread[slot], message), message.charset);
    c.endLine();
    ++listed;
  }
  return answered;
}

}  // namespace reader
