#include "base/message_search.h"

#include "base/text.h"

namespace mb {

MessageSearch::MessageSearch(std::string_view wanted, SearchScope scope)
    : search_(wanted, charsetOf(wanted)), scope_(scope) {}

bool MessageSearch::foundIn(const StoredMessage& message) {
  const MessageHeader& h = message.header;
  for (const std::string* field : {&h.from, &h.to, &h.subject}) {
    if (search_.foundIn(withoutFill(*field), message.charset)) return true;
  }
  return scope_ == SearchScope::kWholeMessage && search_.foundIn(message.body, message.charset);
}

}  // namespace mb
