// Names of the message base as mail addresses that reach nobody: the
// domain is one of the names reserved as invalid.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "areaexport/encoded_words.h"

namespace areaexport {

constexpr std::string_view kMailDomain = "messagebase.invalid";

// The letters and digits of the UTF-8 name in lower case, accents taken
// off the letters that have a plain form, every other run of characters
// one dot, at the invalid domain. A name with other letters only gets a
// digest of itself (x and eight hexadecimal digits), and a name without
// letters or digits "nobody".
std::string invalidAddress(std::string_view name);

// The display name, then the address in angle brackets, as the pieces of
// a header field: an ASCII name quoted, in one piece with the address
// ("Marta Lindqvist" <marta.lindqvist@messagebase.invalid>); any other
// as encoded words, bare, then the address.
std::vector<FieldPiece> mailbox(std::string_view name);
// The same with the name's invalidAddress made before.
std::vector<FieldPiece> mailbox(std::string_view name, std::string_view address);

}  // namespace areaexport
