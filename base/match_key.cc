#include "base/match_key.h"

#include <utf8proc.h>

#include <algorithm>
#include <cstring>

#include "base/cp437.h"
#include "base/failure.h"
#include "base/utf8.h"

namespace mb {

namespace {

constexpr auto kFolding =
    static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE | UTF8PROC_CASEFOLD);

constexpr size_t kMaxRunKeys = 1024;

char lowerCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

// No unified ideograph has a case or a decomposition, or takes part in a
// composition, and Unicode's stability policy keeps it so: each is its
// own key and stands between what comes before and after it, as a code
// below 0x80 does. Texts in Chinese and Japanese are full of them.
bool isUnifiedIdeograph(char32_t code) {
  return (code >= 0x4E00 && code <= 0x9FFF) || (code >= 0x3400 && code <= 0x4DBF) ||
         (code >= 0x20000 && code <= 0x323AF);
}

size_t nonAsciiLength(std::string_view text) {
  size_t length = 0;
  while (length < text.size() && static_cast<unsigned char>(text[length]) >= 0x80) ++length;
  return length;
}

}  // namespace

// Folding a code below 0x80 never depends on its neighbours, and nothing
// composes with such a code that follows it; so only the runs of codes of
// 0x80 and more, each with the code before it (the e of e + U+0301), go
// through the library, and the rest is a copy in lower case.
std::string_view MatchKey::of(std::string_view text, Charset charset) {
  key_.clear();
  while (!text.empty()) {
    const size_t ascii = asciiLength(text);
    if (ascii == text.size()) {
      appendLowerCase(text);
      break;
    }
    const size_t runStart = ascii > 0 ? ascii - 1 : 0;
    appendLowerCase(text.substr(0, runStart));
    const size_t runEnd = ascii + nonAsciiLength(text.substr(ascii));
    appendFolded(text.substr(runStart, runEnd - runStart), charset);
    text.remove_prefix(runEnd);
  }
  return key_;
}

std::string_view MatchKey::ofBytes(std::string_view text) {
  key_.clear();
  appendLowerCase(text);
  return key_;
}

// Eight codes at a time: adding 0x3F to a byte without its high bit sets
// that bit from 'A' on, adding 0x25 from past 'Z' on, and no sum carries
// into the next byte; 0x20 added to the letters between (bytes whose
// high bit was clear) makes them small.
void MatchKey::appendLowerCase(std::string_view bytes) {
  constexpr uint64_t kHighBits = 0x8080808080808080ULL;
  const size_t from = key_.size();
  key_.resize(from + bytes.size());
  char* out = key_.data() + from;
  size_t i = 0;
  for (uint64_t word; i + sizeof word <= bytes.size(); i += sizeof word) {
    std::memcpy(&word, bytes.data() + i, sizeof word);
    const uint64_t low = word & ~kHighBits;
    const uint64_t fromA = low + 0x3F3F3F3F3F3F3F3FULL;
    const uint64_t pastZ = low + 0x2525252525252525ULL;
    word |= (fromA & ~pastZ & ~word & kHighBits) >> 2;
    std::memcpy(out + i, &word, sizeof word);
  }
  for (; i < bytes.size(); ++i) out[i] = lowerCase(bytes[i]);
}

void MatchKey::appendFolded(std::string_view run, Charset charset) {
  for (size_t at = 0; at < run.size();) {
    if (charset == Charset::kCp437) {
      const auto byte = static_cast<unsigned char>(run[at++]);
      unicode_ +=
          byte < 0x80 ? std::string_view(&run[at - 1], 1) : glyphText(byte, GlyphEncoding::kUtf8);
      continue;
    }
    const Utf8Step step = decodeUtf8(run, at);
    if (step.kind == Utf8Step::kCharacter && isUnifiedIdeograph(step.code)) {
      foldThroughLibrary();
      key_.append(run.substr(at, step.length));
    } else {
      unicode_ +=
          step.kind == Utf8Step::kCharacter ? run.substr(at, step.length) : kReplacementCharacter;
    }
    at += step.length;
  }
  foldThroughLibrary();
}

// The code before a run stands alone when an ideograph begins the run.
void MatchKey::foldThroughLibrary() {
  if (unicode_.size() == 1) appendLowerCase(unicode_);
  if (unicode_.size() <= 1) {
    unicode_.clear();
    return;
  }
  if (auto known = runKeys_.find(unicode_); known != runKeys_.end()) {
    key_.append(known->second);
    unicode_.clear();
    return;
  }
  if (runKeys_.size() == kMaxRunKeys) runKeys_.clear();
  const size_t from = key_.size();
  foldRun();
  runKeys_.emplace(unicode_, key_.substr(from));
  unicode_.clear();
}

void MatchKey::foldRun() {
  const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(unicode_.data());
  const auto size = static_cast<utf8proc_ssize_t>(unicode_.size());
  auto decompose = [&] {
    return utf8proc_decompose(bytes, size, codes_.data(),
                              static_cast<utf8proc_ssize_t>(codes_.size()), kFolding);
  };
  utf8proc_ssize_t count = decompose();
  if (count > static_cast<utf8proc_ssize_t>(codes_.size())) {
    codes_.resize(static_cast<size_t>(count));
    count = decompose();
  }
  // The text was made valid UTF-8: the library fails only for a text too
  // long for its sizes.
  if (count < 0) throw Failure{code::kOutOfMemory};
  const utf8proc_ssize_t length = utf8proc_reencode(codes_.data(), count, kFolding);
  if (length < 0) throw Failure{code::kOutOfMemory};
  key_.append(reinterpret_cast<const char*>(codes_.data()), static_cast<size_t>(length));
}

// Byte 0xE1 is the sharp s of code page 437, and in UTF-8 begins U+1E96
// to U+1E9E and U+1FEF among others; the rest are whole sequences.
bool mayFoldIntoAscii(std::string_view text) {
  static constexpr std::string_view kFoldingIntoAscii[] = {
      "\u00DF", "\u0130", "\u0149", "\u017F", "\u01F0", "\u037E", "\u212A", "\xEF\xAC",
  };
  for (size_t at = asciiLength(text); at < text.size();
       at += 1 + asciiLength(text.substr(at + 1))) {
    if (text[at] == '\xE1') return true;
    const std::string_view rest = text.substr(at);
    for (std::string_view folding : kFoldingIntoAscii) {
      if (rest.starts_with(folding)) return true;
    }
  }
  return false;
}

TextSearch::TextSearch(std::string_view wanted, Charset charset)
    : wanted_(keys_.of(wanted, charset)), searcher_(wanted_.begin(), wanted_.end()) {}

bool TextSearch::foundIn(std::string_view text, Charset charset) {
  const std::string_view key = keys_.of(text, charset);
  return std::search(key.begin(), key.end(), searcher_) != key.end() || wanted_.empty();
}

bool TextSearch::foundInBytes(std::string_view text) {
  const std::string_view key = keys_.ofBytes(text);
  return std::search(key.begin(), key.end(), searcher_) != key.end() || wanted_.empty();
}

}  // namespace mb
