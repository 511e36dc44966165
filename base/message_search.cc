#include "base/message_search.h"

#include "base/text.h"
#include "base/utf8.h"

namespace mb {

MessageSearch::MessageSearch(std::string_view wanted, SearchScope scope)
    : search_(wanted, charsetOf(wanted)),
      scope_(scope),
      byBytes_(!search_.wanted().empty() &&
               search_.wanted().find_first_of("\r\n") == std::string_view::npos),
      asciiKey_(asciiLength(search_.wanted()) == search_.wanted().size()) {}

bool MessageSearch::foundIn(const StoredMessage& message) {
  const MessageHeader& h = message.header;
  for (const std::string* field : {&h.from, &h.to, &h.subject}) {
    if (search_.foundIn(withoutFill(*field), message.charset)) return true;
  }
  return scope_ == SearchScope::kWholeMessage && search_.foundIn(message.body, message.charset);
}

// A text whose key is not ASCII is in no ASCII file; a file with codes of
// 0x80 and more is left to its fields then. A text whose key is ASCII is
// found in the keys of the fields only where their bytes hold it, unless
// some code of 0x80 or more folds into ASCII there.
bool MessageSearch::mayBeIn(std::string_view fileBytes) {
  if (!byBytes_) return true;
  const size_t ascii = asciiLength(fileBytes);
  if (!asciiKey_) return ascii != fileBytes.size();
  return search_.foundInBytes(fileBytes) || mayFoldIntoAscii(fileBytes.substr(ascii));
}

}  // namespace mb
