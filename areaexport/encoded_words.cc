#include "areaexport/encoded_words.h"

#include <algorithm>
#include <cstdint>

#include "base/utf8.h"

namespace areaexport {

namespace {

constexpr size_t kLineLimit = 76;
constexpr std::string_view kWordStart = "=?UTF-8?B?";
constexpr std::string_view kWordEnd = "?=";
constexpr size_t kWordFrame = kWordStart.size() + kWordEnd.size();
// The longest code point, which every word must be able to hold.
constexpr size_t kLongestCodePoint = 4;

std::string base64(std::string_view bytes) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t at = 0; at < bytes.size(); at += 3) {
    const size_t n = std::min<size_t>(3, bytes.size() - at);
    uint32_t group = 0;
    for (size_t i = 0; i < 3; ++i) {
      const uint32_t byte = i < n ? static_cast<unsigned char>(bytes[at + i]) : 0;
      group = group << 8 | byte;
    }
    for (size_t i = 0; i < 4; ++i) {
      out += i <= n ? kDigits[(group >> (18 - 6 * i)) & 63] : '=';
    }
  }
  return out;
}

// The bytes that a word may hold in room columns: four base64
// characters for every three bytes.
size_t wordBytes(size_t room) { return room < kWordFrame ? 0 : (room - kWordFrame) / 4 * 3; }

class FoldedField {
 public:
  FoldedField(std::string& out, std::string_view name) : out_(out), column_(name.size() + 1) {
    out_.append(name).append(":");
  }

  void plain(std::string_view text) {
    if (!first_ && column_ + 1 + text.size() > kLineLimit) fold();
    put(text);
  }

  void encoded(std::string_view text) {
    while (!text.empty()) {
      size_t bytes = wordBytes(room());
      if (bytes < kLongestCodePoint && !fresh_) {
        fold();
        bytes = wordBytes(room());
      }
      const std::string_view piece = mb::codePointPrefix(text, std::max(bytes, kLongestCodePoint));
      put(std::string(kWordStart) + base64(piece) + std::string(kWordEnd));
      text.remove_prefix(piece.size());
    }
  }

  void end() { out_ += '\n'; }

 private:
  // The columns left after the blank before the next piece.
  size_t room() const { return kLineLimit > column_ + 1 ? kLineLimit - column_ - 1 : 0; }

  void fold() {
    out_ += '\n';
    column_ = 0;
    fresh_ = true;
  }

  void put(std::string_view text) {
    out_.append(" ").append(text);
    column_ += 1 + text.size();
    first_ = false;
    fresh_ = false;
  }

  std::string& out_;
  size_t column_;
  bool first_ = true;  // nothing of the value written yet
  bool fresh_ = true;  // nothing written on this line yet
};

}  // namespace

bool isAscii(std::string_view text) { return mb::asciiLength(text) == text.size(); }

void appendFoldedField(std::string& out, std::string_view name,
                       const std::vector<FieldPiece>& pieces) {
  FoldedField field(out, name);
  for (const FieldPiece& piece : pieces) {
    if (piece.encoded) {
      field.encoded(piece.text);
    } else {
      field.plain(piece.text);
    }
  }
  field.end();
}

// One plain piece, the first, is never folded: it is written as it is.
void appendTextField(std::string& out, std::string_view name, std::string_view text) {
  if (!isAscii(text)) {
    appendFoldedField(out, name, {{std::string(text), true}});
    return;
  }
  out.append(name).append(": ").append(text).append("\n");
}

}  // namespace areaexport
