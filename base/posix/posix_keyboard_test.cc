/*
 * Drives PosixKeyboard through pipes in place of a terminal, a signal's wake descriptor and the
 * window's change descriptor. Everything runs in one thread, so the bytes must be in a pipe before
 * nextKey is called; with nothing to read and no ESC pending, the call would wait for ever. A fake
 * display counts redraws and can claim to be too small for a set number of questions.
 */
#include "base/posix/posix_keyboard.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <string>
#include <utility>

namespace mb {
namespace {

// Owns both ends of a pipe. Closing the writer makes the reader see the end of input once the
// bytes already sent have been read.
class Pipe {
 public:
  Pipe() { EXPECT_EQ(pipe2(fds_, O_CLOEXEC), 0); }
  ~Pipe() {
    closeWriter();
    close(fds_[0]);
  }
  int reader() const { return fds_[0]; }
  void send(const std::string& bytes) {
    ASSERT_EQ(write(fds_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void closeWriter() {
    if (fds_[1] >= 0) close(fds_[1]);
    // Marks the end as closed, so that the destructor doesn't close it again after a test has done
    // so.
    fds_[1] = -1;
  }

 private:
  int fds_[2] = {-1, -1};
};

TEST(PosixKeyboardTest, DecodesItsInputUpToTheEndForEver) {
  Pipe input;
  input.send("a\r\x1b[D\x7f\x1b");
  // With the writer gone, the last ESC is settled by the end of input and not by the time-out.
  input.closeWriter();
  PosixKeyboard keyboard(input.reader(), -1);
  EXPECT_EQ(keyboard.nextKey(), Key::character('a'));
  EXPECT_EQ(keyboard.nextKey(), Key::of(Key::kEnter));
  EXPECT_EQ(keyboard.nextKey(), Key::of(Key::kLeft));
  EXPECT_EQ(keyboard.nextKey(), Key::of(Key::kBackspace));
  EXPECT_EQ(keyboard.nextKey(), Key::of(Key::kEsc)) << "an ESC at the end stands alone";
  EXPECT_EQ(keyboard.nextKey(), Key::of(Key::kEndOfInput));
  EXPECT_EQ(keyboard.nextKey(), Key::of(Key::kEndOfInput));
}

TEST(PosixKeyboardTest, ALoneEscIsEscAfterAShortWait) {
  Pipe input;
  PosixKeyboard keyboard(input.reader(), -1);
  // The writer stays open, so only the 50 ms time-out can turn this ESC into a key. The bounds
  // below leave room for timer slack and a slow machine.
  input.send("\x1b");
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(keyboard.nextKey(), Key::of(Key::kEsc));
  auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, std::chrono::milliseconds(40));
  EXPECT_LT(waited, std::chrono::milliseconds(500));
  input.send("x");
  EXPECT_EQ(keyboard.nextKey(), Key::character('x'));
}

// A signal noted while the keyboard waits ends the wait, once.
TEST(PosixKeyboardTest, ASignalEndsTheWait) {
  Pipe input;
  Pipe wake;
  PosixKeyboard keyboard(input.reader(), wake.reader());
  wake.send("\1");
  EXPECT_EQ(keyboard.nextKey(), Key::of(Key::kOther));
  input.send("y");
  // Had the wake byte been left in its pipe, this call would return kOther again, since the wake
  // descriptor is checked before the input.
  EXPECT_EQ(keyboard.nextKey(), Key::character('y'));
}

// A display that counts its redraws and is too small for a number of
// questions; a change of the window's size is a byte in a pipe.
class CountingDisplay : public KeyboardDisplay {
 public:
  int changeFd() override { return change.reader(); }
  void redrawWhole() override {
    ++redraws;
    char byte;
    // Empties the change pipe without waiting. A byte left there would make the keyboard see a
    // window change at each wait and redraw without end.
    while (poll(std::array{pollfd{change.reader(), POLLIN, 0}}.data(), 1, 0) > 0) {
      if (read(change.reader(), &byte, 1) <= 0) break;
    }
  }
  // Counts down one per question and stops at 0: with 2 it answers true, true, then false from
  // there on.
  bool tooSmall() override { return smallFor > 0 && smallFor-- > 0; }
  // Hands the text over and leaves it empty, because the keyboard asks again on each nextKey.
  std::string takeTypedAhead() override { return std::exchange(typedAhead, {}); }

  Pipe change;
  std::string typedAhead;
  int redraws = 0;
  int smallFor = 0;
};

TEST(PosixKeyboardTest, CtrlLAndAChangeOfSizeRedrawAndAreNoKeys) {
  Pipe input;
  CountingDisplay display;
  PosixKeyboard keyboard(input.reader(), -1, &display);
  // The literal is split because "\x0ca" would be read as one hex escape.
  input.send(
      "\x0c"
      "a");
  EXPECT_EQ(keyboard.nextKey(), Key::character('a'));
  EXPECT_EQ(display.redraws, 1);
  // Both pipes are ready at once; the window is dealt with first, and the next wait finds the b.
  display.change.send("\1");
  input.send("b");
  EXPECT_EQ(keyboard.nextKey(), Key::character('b'));
  EXPECT_EQ(display.redraws, 2);
  input.send(
      "\x1b[\x0c"
      "D");
  EXPECT_EQ(keyboard.nextKey(), Key::of(Key::kOther)) << "inside a sequence it is the sequence's";
  EXPECT_EQ(display.redraws, 2);
}

TEST(PosixKeyboardTest, KeysTypedWhileTheWindowIsTooSmallAreThrownAway) {
  Pipe input;
  CountingDisplay display;
  // The question is asked once per key, so the 1 and the 2 are dropped and Enter gets through.
  display.smallFor = 2;
  PosixKeyboard keyboard(input.reader(), -1, &display);
  input.send("12\r");
  EXPECT_EQ(keyboard.nextKey(), Key::of(Key::kEnter));
  input.closeWriter();
  // Still too small, yet the end of input is returned without asking the display.
  display.smallFor = 5;
  EXPECT_EQ(keyboard.nextKey(), Key::of(Key::kEndOfInput)) << "the end is no key to throw away";
}

// Keys that the display read while it waited for the terminal's answer
// come first, as typed.
TEST(PosixKeyboardTest, KeysTheDisplayReadAheadComeFirst) {
  Pipe input;
  CountingDisplay display;
  // The first nextKey feeds all three bytes: the Ctrl-L causes the redraw, and Enter waits in the
  // decoder ahead of the 2 in the pipe.
  display.typedAhead = "1\x0c\r";
  PosixKeyboard keyboard(input.reader(), -1, &display);
  input.send("2");
  EXPECT_EQ(keyboard.nextKey(), Key::character('1'));
  EXPECT_EQ(keyboard.nextKey(), Key::of(Key::kEnter));
  EXPECT_EQ(display.redraws, 1);
  EXPECT_EQ(keyboard.nextKey(), Key::character('2'));
}

// What the program does not take as a key stays for the shell.
TEST(PosixKeyboardTest, ReadsNoByteBeyondTheKeyItGives) {
  Pipe input;
  PosixKeyboard keyboard(input.reader(), -1);
  input.send("x\x1b[Dls\r");
  EXPECT_EQ(keyboard.nextKey(), Key::character('x'));
  EXPECT_EQ(keyboard.nextKey(), Key::of(Key::kLeft));
  // If the keyboard had taken too much, the read below would now return at once instead of
  // waiting.
  input.closeWriter();
  char rest[16];
  EXPECT_EQ(std::string(rest, static_cast<size_t>(read(input.reader(), rest, sizeof rest))),
            "ls\r");
}

}  // namespace
}  // namespace mb
