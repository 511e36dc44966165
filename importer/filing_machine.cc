/*
 * Moves the filing state by finding the one row for the current state and event. Only a begun
 * stretch leads out of the preamble, copying or skipping, so opening or closing a message file
 * there is refused.
 */
#include "importer/filing_machine.h"

#include <stdexcept>
#include <string>

namespace importer {

namespace {

// One allowed move. A pair of from and event may stand in one row only: of two such rows the later
// would never be reached.
struct FilingMove {
  Filing from;
  FilingEvent event;
  Filing to;
};

// A message whose origin line never came leaves kInMessage standing: the
// next message file, the overflow question or the next tag moves on from
// there.
constexpr FilingMove kMoves[] = {
    {Filing::kPreamble, FilingEvent::kBeginStretch, Filing::kBetweenMessages},
    {Filing::kBetweenMessages, FilingEvent::kBeginStretch, Filing::kBetweenMessages},
    {Filing::kInMessage, FilingEvent::kBeginStretch, Filing::kBetweenMessages},
    {Filing::kCopying, FilingEvent::kBeginStretch, Filing::kBetweenMessages},
    {Filing::kSkipping, FilingEvent::kBeginStretch, Filing::kBetweenMessages},
    {Filing::kBetweenMessages, FilingEvent::kOpenMessage, Filing::kInMessage},
    {Filing::kInMessage, FilingEvent::kOpenMessage, Filing::kInMessage},
    {Filing::kInMessage, FilingEvent::kCloseMessage, Filing::kBetweenMessages},
    {Filing::kBetweenMessages, FilingEvent::kSkipStretch, Filing::kSkipping},
    {Filing::kInMessage, FilingEvent::kSkipStretch, Filing::kSkipping},
    {Filing::kBetweenMessages, FilingEvent::kCopyStretch, Filing::kCopying},
    {Filing::kInMessage, FilingEvent::kCopyStretch, Filing::kCopying},
};

}  // namespace

void FilingMachine::move(FilingEvent event) {
  for (const FilingMove& m : kMoves) {
    if (m.from == state_ && m.event == event) {
      state_ = m.to;
      return;
    }
  }
  // The enumerators appear as numbers counted from 0: kCloseMessage in kPreamble gives "event 2 in
  // state 0".
  throw std::logic_error("no filing move for event " + std::to_string(static_cast<int>(event)) +
                         " in state " + std::to_string(static_cast<int>(state_)));
}

}  // namespace importer
