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

  // False only for a message file that cannot hold the text, told from
  // all its bytes as stored (readStoredBytes), before its fields and
  // lines are read: where the text's key is ASCII, its bytes in lower case
  // hold every hit unless a code in them folds into ASCII, which few do.
  bool mayBeIn(std::string_view fileBytes);

 private:
  TextSearch search_;
  SearchScope scope_;
  // A field, a line and a piece of a long line are each a stretch of the
  // file's bytes. Not for a key that a line end takes part in, which the
  // bytes give otherwise, nor for the empty text, found in every file.
  bool byBytes_;
  bool asciiKey_;
};

}  // namespace mb
