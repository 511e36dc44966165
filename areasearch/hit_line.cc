#include "areasearch/hit_line.h"

#include "base/charset.h"
#include "base/text.h"
#include "base/text_pictures.h"

namespace areasearch {

namespace {

// A tag is taken from the packet as bytes, so it has a character set of
// its own.
std::string fieldText(std::string_view field, mb::Charset charset) {
  return mb::pictureText(mb::withoutFill(field), charset);
}

}  // namespace

void appendHitLine(std::string& out, size_t areaNumber, const mb::AreaRecord& area, int slot,
                   const mb::StoredMessage& message) {
  const mb::MessageHeader& h = message.header;
  const std::string_view tag = mb::withoutFill(area.areaId);
  out += std::to_string(areaNumber) + '\t' + fieldText(tag, mb::charsetOf(tag)) + '\t' +
         std::to_string(slot) + '\t' + fieldText(h.date, message.charset) + '\t' +
         fieldText(h.from, message.charset) + '\t' + fieldText(h.subject, message.charset) + '\n';
}

}  // namespace areasearch
