/*
 * Turns a name into an address that cannot be delivered to and into a quoted display name in front
 * of that address.
 */
#include "areaexport/mail_address.h"

namespace areaexport {

namespace {

bool isAlphanumeric(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

char lowerCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string localPart(std::string_view name) {
  std::string local;
  bool dotDue = false;
  for (char c : name) {
    if (!isAlphanumeric(c)) {
      // A dot is due only after a first letter or digit and is written only when another follows,
      // so none stands at either end and a run gives one: "O'Brien, Pat" becomes o.brien.pat.
      dotDue = !local.empty();
      continue;
    }
    if (dotDue) local += '.';
    dotDue = false;
    local += lowerCase(c);
  }
  return local.empty() ? "nobody" : local;
}

// Inside quotes only the quote and the backslash need one.
std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + '"';
}

}  // namespace

std::string invalidAddress(std::string_view name) {
  return localPart(name) + "@" + std::string(kMailDomain);
}

std::string mailbox(std::string_view name) {
  return quoted(name) + " <" + invalidAddress(name) + ">";
}

}  // namespace areaexport
