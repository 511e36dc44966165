// Names of the message base as mail addresses that reach nobody: the
// domain is one of the names reserved as invalid.
#pragma once

#include <string>
#include <string_view>

namespace areaexport {

constexpr std::string_view kMailDomain = "messagebase.invalid";

// The letters and digits of the name in lower case, every other run of
// characters one dot, at the invalid domain; "nobody" for a name
// without letters or digits.
std::string invalidAddress(std::string_view name);

// The name as a quoted display name, then the address in angle
// brackets: "Marta Lindqvist" <marta.lindqvist@messagebase.invalid>.
std::string mailbox(std::string_view name);

}  // namespace areaexport
