// Keys from the bytes of a file descriptor: the terminal in raw mode, or
// whatever standard input is when it is no terminal.
#pragma once

#include <optional>
#include <string>

#include "base/platform.h"
#include "base/posix/key_decoder.h"

namespace mb {

// What the keyboard asks of the display between keys.
class KeyboardDisplay {
 public:
  virtual ~KeyboardDisplay() = default;
  // Readable once the window changed size (-1: never).
  virtual int changeFd() = 0;
  // Draws the whole screen again, taking any change of size.
  virtual void redrawWhole() = 0;
  // The window is too small to show the screen.
  virtual bool tooSmall() = 0;
  // Keys that the display read from the input ahead of its own answer,
  // given once.
  virtual std::string takeTypedAhead() = 0;
};

class PosixKeyboard : public Keyboard {
 public:
  // wakeFd becomes readable when a signal is noted (-1: none). With a
  // display, Ctrl-L and every change of the window's size draw the whole
  // screen again, and keys typed while the window is too small are thrown
  // away, so that no question is answered out of sight.
  // Typed UTF-8 is taken when the terminal's locale is UTF-8.
  PosixKeyboard(int input, int wakeFd, KeyboardDisplay* display = nullptr,
                GlyphEncoding encoding = GlyphEncoding::kAscii)
      : input_(input), wakeFd_(wakeFd), display_(display), decoder_(encoding) {}

  // kOther when a signal interrupts the wait, so that the caller looks
  // at its interrupts; kEndOfInput at the end of input, for ever after.
  // Input is read a byte at a time: what the program does not take as a
  // key stays for whoever reads the terminal next.
  Key nextKey() override;

 private:
  enum class Wait { kInput, kSignal, kWindow, kTimeOut };
  std::optional<Key> waitForKey();
  Wait waitForInput();
  void readByte();
  void take(unsigned char byte);
  void drainWake();

  int input_;
  int wakeFd_;
  KeyboardDisplay* display_;
  bool ended_ = false;
  KeyDecoder decoder_;
};

}  // namespace mb
