// The one rule by which the reader's search and areasearch find a text in
// a stored message: case-blind on the match key (base/match_key.h), in
// the sender, the addressee and the subject without the blanks that fill
// their columns, and, unless only the headers are searched, in the body.
// Plain substrings, no patterns.
#pragma once

#include <string_view>

#include "base/match_key.h"
#include "base/stored_message.h"

namespace mb {

enum class SearchScope { kWholeMessage, kHeaders };

class MessageSearch {
 public:
  // The text as typed or given on a command line: UTF-8, or code page 437
  // when it is not.
  MessageSearch(std::string_view wanted, SearchScope scope);

  bool foundIn(const StoredMessage& message);

 private:
  TextSearch search_;
  SearchScope scope_;
};

}  // namespace mb
