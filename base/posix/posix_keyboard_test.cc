#include "base/posix/posix_keyboard.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace mb {
namespace {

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
    fds_[1] = -1;
  }

 private:
  int fds_[2] = {-1, -1};
};

TEST(PosixKeyboardTest, DecodesItsInputUpToTheEndForEver) {
  Pipe input;
  input.send("a\r\x1b[D\x7f\x1b");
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
  EXPECT_EQ(keyboard.nextKey(), Key::character('y'));
}

}  // namespace
}  // namespace mb
