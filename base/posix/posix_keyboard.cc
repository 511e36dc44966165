#include "base/posix/posix_keyboard.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "base/posix/wake_pipe.h"

namespace mb {

namespace {
// How long an ESC waits for the rest of a key's sequence before it
// counts as the Esc key.
constexpr int kLoneEscMilliseconds = 50;
constexpr unsigned char kCtrlL = 0x0c;
}  // namespace

Key PosixKeyboard::nextKey() {
  for (;;) {
    if (std::optional<Key> ended = waitForKey()) return *ended;
    Key key = decoder_.takeKey();
    if (!display_ || !display_->tooSmall()) return key;
  }
}

// Nothing once the decoder holds a key; otherwise what ended the wait
// instead: a signal or the end of input.
std::optional<Key> PosixKeyboard::waitForKey() {
  if (display_) {
    for (char byte : display_->takeTypedAhead()) take(static_cast<unsigned char>(byte));
  }
  while (!decoder_.hasKey()) {
    if (ended_) {
      decoder_.timeOut();
      if (decoder_.hasKey()) break;
      return Key::of(Key::kEndOfInput);
    }
    switch (waitForInput()) {
      case Wait::kSignal:
        drainWake();
        return Key::of(Key::kOther);
      case Wait::kWindow:
        display_->redrawWhole();
        break;
      case Wait::kTimeOut:
        decoder_.timeOut();
        break;
      case Wait::kInput:
        readByte();
        break;
    }
  }
  return std::nullopt;
}

PosixKeyboard::Wait PosixKeyboard::waitForInput() {
  pollfd fds[3] = {
      {input_, POLLIN, 0}, {wakeFd_, POLLIN, 0}, {display_ ? display_->changeFd() : -1, POLLIN, 0}};
  int timeout = decoder_.waitingAfterEsc() ? kLoneEscMilliseconds : -1;
  int ready = poll(fds, 3, timeout);
  if (ready < 0) return errno == EINTR ? Wait::kSignal : Wait::kInput;
  if (ready == 0) return Wait::kTimeOut;
  if (fds[1].revents != 0) return Wait::kSignal;
  if (fds[2].revents != 0) return Wait::kWindow;
  return Wait::kInput;
}

// Each signal wakes one wait: a key read after the interrupt has been
// dealt with waits for real input again.
void PosixKeyboard::drainWake() { drainPipe(wakeFd_); }

void PosixKeyboard::readByte() {
  unsigned char byte = 0;
  ssize_t n = read(input_, &byte, 1);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  if (n <= 0) {
    ended_ = true;  // the end of input, or a terminal that hung up
  } else {
    take(byte);
  }
}

void PosixKeyboard::take(unsigned char byte) {
  if (byte == kCtrlL && display_ && decoder_.betweenKeys()) {
    display_->redrawWhole();
  } else {
    decoder_.feed(byte);
  }
}

}  // namespace mb
