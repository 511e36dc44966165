#include "areaexport/mail_address.h"

#include <utf8proc.h>

#include <cstdlib>
#include <memory>

#include "base/digest.h"

namespace areaexport {

namespace {

constexpr size_t kDigestDigits = 8;

bool isAlphanumeric(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

char lowerCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The name with its marks taken off and compatibility forms made plain:
// "Jürgen" becomes "Jurgen", a full-width "Ａ" an "A".
std::string plainForm(std::string_view name) {
  if (isAscii(name)) return std::string(name);
  utf8proc_uint8_t* mapped = nullptr;
  const utf8proc_ssize_t length = utf8proc_map(
      reinterpret_cast<const utf8proc_uint8_t*>(name.data()),
      static_cast<utf8proc_ssize_t>(name.size()), &mapped,
      static_cast<utf8proc_option_t>(UTF8PROC_DECOMPOSE | UTF8PROC_COMPAT | UTF8PROC_STRIPMARK));
  std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owned(mapped, &std::free);
  if (length < 0) return std::string(name);
  return std::string(reinterpret_cast<const char*>(mapped), static_cast<size_t>(length));
}

std::string localPart(std::string_view name) {
  std::string local;
  bool dotDue = false;
  for (char c : plainForm(name)) {
    if (!isAlphanumeric(c)) {
      dotDue = !local.empty();
      continue;
    }
    if (dotDue) local += '.';
    dotDue = false;
    local += lowerCase(c);
  }
  if (!local.empty()) return local;
  if (isAscii(name)) return "nobody";
  return "x" + mb::digestText(mb::digestOf(name)).substr(0, kDigestDigits);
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

// RFC 2047 keeps encoded words out of quoted strings.
std::vector<FieldPiece> mailbox(std::string_view name) {
  return mailbox(name, invalidAddress(name));
}

std::vector<FieldPiece> mailbox(std::string_view name, std::string_view address) {
  const std::string bracketed = "<" + std::string(address) + ">";
  if (isAscii(name)) return {{quoted(name) + " " + bracketed}};
  return {{std::string(name), true}, {bracketed}};
}

}  // namespace areaexport
