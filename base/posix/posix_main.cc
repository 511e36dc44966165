#include "base/posix/posix_main.h"

#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "base/cp437.h"
#include "base/posix/guide_location.h"
#include "base/posix/kept_notes.h"
#include "base/posix/posix_clock.h"
#include "base/posix/posix_devices.h"
#include "base/posix/posix_environment.h"
#include "base/posix/posix_file_system.h"
#include "base/posix/posix_keyboard.h"
#include "base/posix/posix_signals.h"
#include "base/posix/posix_terminal.h"
#include "base/posix/posix_window.h"
#include "base/posix/run_lock.h"
#include "base/told_lines.h"

namespace mb {

namespace {

// The terminal's modes for the run: keys one at a time, unechoed, CR as
// typed; Ctrl-C still raises SIGINT. Ctrl-Z and Ctrl-\ are plain keys,
// since stopping or dumping core would leave the terminal raw. Output in
// flight is not dropped at a signal, so the last screen arrives whole.
class RawMode {
 public:
  explicit RawMode(int fd) : fd_(fd) {
    if (!isatty(fd) || tcgetattr(fd, &saved_) != 0) return;
    termios raw = saved_;
    raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | ISTRIP);
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
    raw.c_lflag |= ISIG | NOFLSH;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    raw.c_cc[VSUSP] = _POSIX_VDISABLE;
    raw.c_cc[VQUIT] = _POSIX_VDISABLE;
    active_ = tcsetattr(fd, TCSANOW, &raw) == 0;
  }
  ~RawMode() {
    if (active_) tcsetattr(fd_, TCSADRAIN, &saved_);
  }
  RawMode(const RawMode&) = delete;
  RawMode& operator=(const RawMode&) = delete;

 private:
  int fd_;
  bool active_ = false;
  termios saved_{};
};

// The printer's words, taken however the run ends.
class PrinterWords {
 public:
  PrinterWords(const PosixDevices& devices, std::string& words)
      : devices_(devices), words_(words) {}
  ~PrinterWords() { words_ = devices_.words(); }
  PrinterWords(const PrinterWords&) = delete;
  PrinterWords& operator=(const PrinterWords&) = delete;

 private:
  const PosixDevices& devices_;
  std::string& words_;
};

// Everything that touches the machine lives here, so that it is all put
// back (terminal, modes, signal handlers) before the caller goes on; the
// printer's words are handed out, to be told after that with the notes.
int runOnPlatform(const ProgramRun& run, const CommandLine& commandLine, Notes& notes,
                  std::string& printerWords) {
  PosixInterrupts interrupts;
  RawMode rawMode(STDIN_FILENO);
  PosixEnvironment environment;
  PosixWindowChanges window;
  const GlyphEncoding encoding = localeEncoding(environment);
  PosixTerminal terminal(STDOUT_FILENO, STDIN_FILENO, encoding, &window);
  PosixKeyboard keyboard(STDIN_FILENO, interrupts.wakeFd(), &terminal, encoding);
  PosixClock clock;
  PosixFileSystem fileSystem(".");
  PosixDevices devices(environment);
  PrinterWords keepWords(devices, printerWords);
  Platform platform{terminal, keyboard, clock, environment, fileSystem, devices, interrupts, notes};
  return run(platform, commandLine);
}

int runLocked(const ProgramInfo& program, const std::function<int(const CommandLine&)>& locked,
              const CommandLine& commandLine) {
  RunLock lock(".", program.use);
  if (lock.refused()) {
    const std::string holder = lock.holder().empty() ? "another program" : lock.holder();
    tellLines(program, "MESSAGE.DAT is in use by " + holder);
    return program.statuses.refused;
  }
  try {
    return locked(commandLine);
  } catch (const std::exception& e) {
    tellLines(program, std::string("Unexpected failure: ") + e.what());
  } catch (...) {
    tellLines(program, "Unexpected failure");
  }
  return program.statuses.failed;
}

}  // namespace

void tellLines(const ProgramInfo& program, std::string_view text) {
  const std::string told = toldLines(program.name, text);
  std::fwrite(told.data(), 1, told.size(), stderr);
}

int runProgram(const ProgramInfo& program, int argc, char** argv,
               const std::function<int(const CommandLine& commandLine)>& locked) {
  const std::vector<std::string_view> args(argv + std::min(argc, 1), argv + argc);
  const OptionsReading reading = readOptions(program, args, guideLocation());
  if (reading.run) return runLocked(program, locked, reading.commandLine);
  std::fputs(reading.output.c_str(), stdout);
  std::fputs(reading.error.c_str(), stderr);
  return std::fflush(stdout) == 0 ? reading.status : kExitFailed;
}

int runOnTerminal(const ProgramInfo& program, int argc, char** argv, const ProgramRun& run) {
  return runProgram(program, argc, argv, [&](const CommandLine& commandLine) {
    KeptNotes notes;
    std::string printerWords;
    const int status = runOnPlatform(run, commandLine, notes, printerWords);
    tellLines(program, notes.text() + printerWords);
    return status;
  });
}

int runOnTerminal(const ProgramInfo& program, int argc, char** argv,
                  int (*run)(Platform& platform)) {
  return runOnTerminal(program, argc, argv,
                       [run](Platform& platform, const CommandLine&) { return run(platform); });
}

}  // namespace mb
