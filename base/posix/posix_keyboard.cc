#include "base/posix/posix_keyboard.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace mb {

namespace {
// How long an ESC waits for the rest of a key's sequence before it
// counts as the Esc key.
constexpr int kLoneEscMilliseconds = 50;
}  // namespace

Key PosixKeyboard::nextKey() {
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
      case Wait::kTimeOut:
        decoder_.timeOut();
        break;
      case Wait::kInput:
        readBytes();
        break;
    }
  }
  return decoder_.takeKey();
}

PosixKeyboard::Wait PosixKeyboard::waitForInput() {
  pollfd fds[2] = {{input_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
  int timeout = decoder_.waitingAfterEsc() ? kLoneEscMilliseconds : -1;
  int ready = poll(fds, wakeFd_ >= 0 ? 2 : 1, timeout);
  if (ready < 0) return errno == EINTR ? Wait::kSignal : Wait::kInput;
  if (ready == 0) return Wait::kTimeOut;
  if (fds[1].revents != 0) return Wait::kSignal;
  return Wait::kInput;
}

// Each signal wakes one wait: a key read after the interrupt has been
// dealt with waits for real input again.
void PosixKeyboard::drainWake() {
  pollfd ready = {wakeFd_, POLLIN, 0};
  char bytes[64];
  while (poll(&ready, 1, 0) > 0 && read(wakeFd_, bytes, sizeof bytes) > 0) {
  }
}

void PosixKeyboard::readBytes() {
  unsigned char bytes[256];
  ssize_t n = read(input_, bytes, sizeof bytes);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  if (n <= 0) {
    ended_ = true;  // the end of input, or a terminal that hung up
    return;
  }
  for (ssize_t i = 0; i < n; ++i) decoder_.feed(bytes[i]);
}

}  // namespace mb
