/*
 * Runs a program on the real clock, environment, files and devices, but with a terminal that
 * discards what is drawn. runOnStreams gives runProgram a callback that builds this platform for
 * one run, calls the program with two sinks over the standard descriptors, and then tells the
 * notes gathered meanwhile.
 */
#include "base/posix/stream_main.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "base/posix/errno_failure.h"
#include "base/posix/kept_notes.h"
#include "base/posix/posix_clock.h"
#include "base/posix/posix_devices.h"
#include "base/posix/posix_environment.h"
#include "base/posix/posix_file_system.h"
#include "base/posix/posix_main.h"
#include "base/posix/posix_signals.h"

namespace mb {

namespace {

// The console of a program that has none: nothing is ever drawn.
class NoTerminal : public Terminal {
 public:
  std::optional<std::pair<int, int>> startPosition() override { return std::nullopt; }
  void streamGlyphs(std::string_view) override {}
  void streamCharacter(std::string_view, int) override {}
  void streamLineEnd() override {}
  void streamErase(int) override {}
  void enterScreenMode() override {}
  void draw(const Screen&) override {}
  void bell() override {}
};

// A program that asks for a key learns at once that input has ended, so it cannot hang waiting.
class NoKeyboard : public Keyboard {
 public:
  Key nextKey() override { return Key::of(Key::kEndOfInput); }
};

class StreamSink : public DeviceSink {
 public:
  explicit StreamSink(int fd) : fd_(fd) {}
  void write(std::string_view bytes) override {
    // A write may take only part of the bytes: if 4 of 10 go out, the loop goes on with the other
    // 6. An interrupted write removes nothing and is tried again.
    while (!bytes.empty()) {
      ssize_t n = ::write(fd_, bytes.data(), bytes.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && errno == EPIPE) throw Interrupted{SIGPIPE};
      if (n < 0) throw errnoFailure(errno);
      bytes.remove_prefix(static_cast<size_t>(n));
    }
  }
  // The descriptor belongs to the process, so it stays open for whatever is written after the
  // program closes its sink.
  void close() override {}

 private:
  int fd_;
};

int runOnStreamPlatform(const StreamRun& run, const CommandLine& commandLine, Notes& notes) {
  PosixInterrupts interrupts;
  NoTerminal terminal;
  NoKeyboard keyboard;
  PosixEnvironment environment;
  PosixClock clock;
  PosixFileSystem fileSystem(".");
  PosixDevices devices(environment);
  Platform platform{terminal, keyboard, clock, environment, fileSystem, devices, interrupts, notes};
  StreamSink output(STDOUT_FILENO);
  StreamSink errors(STDERR_FILENO);
  return run(platform, commandLine, output, errors);
}

}  // namespace

int runOnStreams(const ProgramInfo& program, int argc, char** argv, const StreamRun& run) {
  return runProgram(program, argc, argv, [&](const CommandLine& commandLine) {
    // Kept outside the platform's function, so that the notes are told only after the platform and
    // its interrupts are gone.
    KeptNotes notes;
    const int status = runOnStreamPlatform(run, commandLine, notes);
    tellLines(program, notes.text());
    return status;
  });
}

}  // namespace mb
