// Names of the message base as mail addresses that reach nobody: the
// domain is one of the names reserved as invalid.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "areaexport/encoded_words.h"

namespace areaexport {

constexpr std::string_view kMailDomain = "messagebase.invalid";

// The letters and digits of the UTF-8 name in lower case, accents taken
// off the letters that have a plain form, every other run of characters
// one dot, at the invalid domain. A name with other letters only gets a
// digest of itself (x and eight hexadecimal digits), and a name without
// letters or digits "nobody".
std::string invalidAddress(std::string_view name);

// The invalidAddress of each name met, made once: a base has few
// senders and few addressees, each in many messages. Memory stays
// bounded: past kNames names it starts again.
class AddressBook {
 public:
  std::string_view addressOf(std::string_view name);

 private:
  static constexpr size_t kNames = 4096;

  // Looked up by a string_view without making a string of it.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };

  std::unordered_map<std::string, std::string, NameHash, std::equal_to<>> addresses_;
};

// The field: the display name, then the address in angle brackets; an
// ASCII name quoted, on one line with the address ("Marta Lindqvist"
// <marta.lindqvist@messagebase.invalid>); any other as encoded words,
// bare, then the address, folded as appendFoldedField folds.
void appendMailboxField(std::string& out, std::string_view field, std::string_view name,
                        std::string_view address);

}  // namespace areaexport
