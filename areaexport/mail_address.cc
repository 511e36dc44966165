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
  local += 'x';
  return local.append(mb::digestText(mb::digestOf(name)), 0, kDigestDigits);
}

// Inside quotes only the quote and the backslash need one; the runs
// between them are written at once.
void appendQuoted(std::string& out, std::string_view text) {
  out += '"';
  size_t run = 0;
  for (size_t at = 0; at < text.size(); ++at) {
    if (text[at] != '"' && text[at] != '\\') continue;
    out.append(text.substr(run, at - run)).append("\\");
    run = at;
  }
  out.append(text.substr(run)).append("\"");
}

}  // namespace

std::string invalidAddress(std::string_view name) {
  return localPart(name) + "@" + std::string(kMailDomain);
}

std::string_view AddressBook::addressOf(std::string_view name) {
  auto known = addresses_.find(name);
  if (known != addresses_.end()) return known->second;
  if (addresses_.size() >= kNames) addresses_.clear();
  return addresses_.emplace(std::string(name), invalidAddress(name)).first->second;
}

// RFC 2047 keeps encoded words out of quoted strings. An ASCII name is
// one piece, the first, which is never folded: it is written as it is.
void appendMailboxField(std::string& out, std::string_view field, std::string_view name,
                        std::string_view address) {
  if (!isAscii(name)) {
    std::string bracketed(1, '<');
    bracketed.append(address).append(">");
    appendFoldedField(out, field, {{std::string(name), true}, {bracketed}});
    return;
  }
  out.append(field).append(": ");
  appendQuoted(out, name);
  out.append(" <").append(address).append(">\n");
}

}  // namespace areaexport
