// The key by which a search matches texts: the text in Unicode (UTF-8 as
// it is, code page 437 through the console's table) in NFC with full case
// folding, so that "é" finds an é stored in either set and e + U+0301
// alike, and "strasse" finds "Straße". Codes below 0x80 are the same in
// both sets: they stay as they are, letters in lower case. What is not
// UTF-8 in a UTF-8 text (a cut sequence) becomes U+FFFD.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/charset.h"

namespace mb {

// Makes keys in room of its own that the next key reuses, so that going
// over many texts costs no allocation once the room has grown.
class MatchKey {
 public:
  // The key of text; it stays until the next call.
  std::string_view of(std::string_view text, Charset charset);
  // The bytes of text with A to Z in lower case and the others as they
  // are: the key of an ASCII text, whatever its set. It stays until the
  // next call.
  std::string_view ofBytes(std::string_view text);

 private:
  void appendLowerCase(std::string_view bytes);
  void appendFolded(std::string_view run, Charset charset);
  // unicode_ folded onto the key, and emptied.
  void foldThroughLibrary();
  // unicode_ folded by the library onto the key.
  void foldRun();

  std::string key_;
  std::string unicode_;
  std::vector<int32_t> codes_;
  // The keys of the runs met so far: names and words come back in text
  // after text, and the library takes far longer than a lookup. Emptied
  // when full, so that it stays small.
  std::unordered_map<std::string, std::string> runKeys_;
};

// A case-blind search for one text in many: a text holds it when its key
// holds the key of the text searched for, as plain bytes (UTF-8 finds
// only whole code points). Every text holds the empty text.
// Whether text holds a code of 0x80 or more whose key holds a code below
// 0x80, read as code page 437 (the sharp s, "ss") or as UTF-8 (the sharp
// s, the Kelvin sign, ligatures as "fi" and a few more). Nothing else
// puts into a key an ASCII code that the text does not hold as a byte.
bool mayFoldIntoAscii(std::string_view text);

class TextSearch {
 public:
  TextSearch(std::string_view wanted, Charset charset);
  // The searcher points into wanted_.
  TextSearch(const TextSearch&) = delete;
  TextSearch& operator=(const TextSearch&) = delete;

  bool foundIn(std::string_view text, Charset charset);
  // Whether the bytes of text, A to Z in lower case, hold the key.
  bool foundInBytes(std::string_view text);
  // The key of the text searched for.
  std::string_view wanted() const { return wanted_; }

 private:
  MatchKey keys_;  // before wanted_, which is made with it
  std::string wanted_;
  // A text is looked over by skips, not at each byte that begins the
  // text searched for.
  std::boyer_moore_horspool_searcher<std::string::const_iterator> searcher_;
};

}  // namespace mb
