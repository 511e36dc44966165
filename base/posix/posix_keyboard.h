// Keys from the bytes of a file descriptor: the terminal in raw mode, or
// whatever standard input is when it is no terminal.
#pragma once

#include "base/platform.h"
#include "base/posix/key_decoder.h"

namespace mb {

class PosixKeyboard : public Keyboard {
 public:
  // wakeFd becomes readable when a signal is noted (-1: none).
  PosixKeyboard(int input, int wakeFd) : input_(input), wakeFd_(wakeFd) {}

  // kOther when a signal interrupts the wait, so that the caller looks
  // at its interrupts; kEndOfInput at the end of input, for ever after.
  Key nextKey() override;

 private:
  enum class Wait { kInput, kSignal, kTimeOut };
  Wait waitForInput();
  void readBytes();
  void drainWake();

  int input_;
  int wakeFd_;
  bool ended_ = false;
  KeyDecoder decoder_;
};

}  // namespace mb
