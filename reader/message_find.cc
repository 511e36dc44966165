/*
 * Asks for a text, has listMessages list the messages that contain it, and says so when none was
 * listed.
 */
#include "reader/message_find.h"

#include <string>

#include "base/message_search.h"
#include "reader/message_list.h"

namespace reader {

namespace {

std::string trimmed(std::string_view entry) {
  const size_t first = entry.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  // For "  a b " the first is 2 and the last 4, so 3 characters are kept.
  return std::string(entry.substr(first, entry.find_last_not_of(' ') - first + 1));
}

}  // namespace

Command findMessages(ReaderState& state) {
  mb::Console& c = state.session.console();
  c.endLine();
  const std::string entry = trimmed(c.askEntry("Search for > "));
  if (!entry.empty()) state.lastSearch = entry;
  if (state.lastSearch.empty()) return {};
  mb::MessageSearch search(state.lastSearch, mb::SearchScope::kWholeMessage);
  int listed = 0;
  const Command answered = listMessages(
      state, [&search](const mb::StoredMessage& m) { return search.foundIn(m); }, listed);
  // Nothing was listed, so the screen was not cleared and the notice follows the question; its
  // character set is determined from the text, which may hold typed UTF-8.
  if (listed == 0) {
    const std::string told = "No message in this area contains " + state.lastSearch;
    c.printText(told, mb::charsetOf(told));
    c.endLine();
  }
  return answered;
}

}  // namespace reader
