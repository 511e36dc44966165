// Terminal input bytes to console keys.
//
// Enter is CR or LF (an LF right after a CR belongs to it), Backspace is
// DEL or BS, Left Arrow is ESC [ D or ESC O D, and an ESC that no further
// byte follows in time is Esc. Every other escape sequence (CSI and SS3
// with their parameters, OSC and the other strings up to BEL or ST) is
// swallowed whole, so that no key of a function key's sequence reaches a
// prompt. From a terminal whose locale is UTF-8, a whole UTF-8 sequence of
// a code point from U+00A0 on is a kText key; other bytes 128-255 are
// dropped (all of them elsewhere); other control bytes are kOther.
#pragma once

#include <deque>
#include <string>

#include "base/cp437.h"
#include "base/platform.h"

namespace mb {

class KeyDecoder {
 public:
  explicit KeyDecoder(GlyphEncoding encoding = GlyphEncoding::kAscii) : encoding_(encoding) {}
  void feed(unsigned char byte);
  // The reader waited in vain for the byte after an ESC.
  void timeOut();
  // An ESC stands alone so far: the reader waits a little for more.
  bool waitingAfterEsc() const { return state_ == State::kEscape; }
  // No sequence is under way: the next byte starts a key.
  bool betweenKeys() const { return state_ == State::kGround && partial_.empty(); }

  bool hasKey() const { return !keys_.empty(); }
  Key takeKey();

 private:
  enum class State { kGround, kEscape, kIntermediate, kControl, kSs3, kString, kStringEsc };

  void ground(unsigned char byte);
  void gather(unsigned char byte);
  void escape(unsigned char byte);
  void sequence(unsigned char byte);
  void string(unsigned char byte);
  void finishSequence(unsigned char final);
  void emit(Key::Kind kind) { keys_.push_back(Key::of(kind)); }

  GlyphEncoding encoding_;
  State state_ = State::kGround;
  std::string partial_;      // the bytes of a UTF-8 sequence so far
  bool parameters_ = false;  // the sequence holds parameter or intermediate bytes
  bool afterCr_ = false;
  std::deque<Key> keys_;
};

}  // namespace mb
