#include "base/posix/posix_devices.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <thread>

#include "base/failure.h"
#include "base/posix/errno_failure.h"

extern char** environ;

namespace mb {

namespace {

constexpr const char* kSpooler = "lp";
constexpr const char* kNoSpooler = "no print spooler: lp is not installed";
constexpr int kCommandPollMilliseconds = 10;

// With the system's words for the error.
Failure writeFailure(int err) {
  return errnoFailure(err, err == ENOSPC ? code::kOutOfPaper : code::kDeviceError);
}

double secondsNow() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Writes everything to a non-blocking descriptor; a device that takes no
// byte for the whole time-out does not answer. stopped, when given, is
// asked whenever the device takes nothing; once it holds, the rest of the
// bytes is dropped and the result is false.
bool writeAll(int fd, std::string_view bytes, double timeoutSeconds,
              const std::function<bool()>& stopped = nullptr) {
  double deadline = secondsNow() + timeoutSeconds;
  while (!bytes.empty()) {
    ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
      deadline = secondsNow() + timeoutSeconds;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) throw writeFailure(errno);
    if (stopped && stopped()) return false;
    double left = deadline - secondsNow();
    if (left <= 0) throw Failure{code::kDeviceTimeout};
    pollfd ready = {fd, POLLOUT, 0};
    poll(&ready, 1, stopped ? kCommandPollMilliseconds : static_cast<int>(left * 1000) + 1);
  }
  return true;
}

// A file or a device path, appended to.
class FileSink : public DeviceSink {
 public:
  FileSink(int fd, double timeoutSeconds) : fd_(fd), timeoutSeconds_(timeoutSeconds) {}
  ~FileSink() override {
    if (fd_ >= 0) ::close(fd_);
  }

  void write(std::string_view bytes) override { writeAll(fd_, bytes, timeoutSeconds_); }

  void close() override {
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) throw writeFailure(errno);
  }

 private:
  int fd_;
  double timeoutSeconds_;
};

// A shell command reading the bytes on its standard input. The pipe's
// read end is kept open here as well, so that a command that quits early
// is found out the same way whatever its timing: never by a write that
// fails, always at the close, by its status or the bytes it left.
class CommandSink : public DeviceSink {
 public:
  CommandSink(pid_t pid, int input, int unread, int errors, std::string& words,
              double timeoutSeconds)
      : pid_(pid),
        input_(input),
        unread_(unread),
        errors_(errors),
        words_(words),
        timeoutSeconds_(timeoutSeconds) {}
  ~CommandSink() override {
    if (input_ >= 0) finish();
  }

  void write(std::string_view bytes) override;

  // A failure carries what the command said, its reason.
  void close() override {
    if (int failure = finish()) throw Failure{failure, said_};
  }

 private:
  bool ended();
  int finish();
  int waitForEnd();
  void keepWords();

  pid_t pid_;
  int input_;
  int unread_;
  int errors_;
  std::string& words_;
  std::string said_;  // on its error output, once it failed
  double timeoutSeconds_;
  bool reaped_ = false;
  bool quit_ = false;  // it ended before taking all the bytes
  int status_ = 0;
};

// Once the command has ended, the rest of the bytes is dropped: the close
// reports it.
void CommandSink::write(std::string_view bytes) {
  if (!quit_) quit_ = !writeAll(input_, bytes, timeoutSeconds_, [this] { return ended(); });
}

bool CommandSink::ended() {
  if (!reaped_) reaped_ = waitpid(pid_, &status_, WNOHANG) == pid_;
  return reaped_;
}

// Ends the command's input and waits for its status: the failure code,
// or 0. What a failing command said on its error output is kept.
int CommandSink::finish() {
  ::close(input_);
  input_ = -1;
  int failure = waitForEnd();
  int left = 0;
  if (ioctl(unread_, FIONREAD, &left) != 0) left = 0;
  ::close(unread_);
  bool succeeded = WIFEXITED(status_) && WEXITSTATUS(status_) == 0 && left == 0 && !quit_;
  if (failure == 0 && !succeeded) failure = code::kDeviceError;
  if (failure != 0) keepWords();
  ::close(errors_);
  return failure;
}

int CommandSink::waitForEnd() {
  double deadline = secondsNow() + timeoutSeconds_;
  while (!ended()) {
    if (secondsNow() > deadline) return code::kDeviceTimeout;
    std::this_thread::sleep_for(std::chrono::milliseconds(kCommandPollMilliseconds));
  }
  return 0;
}

void CommandSink::keepWords() {
  char bytes[4096];
  int64_t offset = 0;
  for (ssize_t n; (n = pread(errors_, bytes, sizeof bytes, offset)) > 0; offset += n) {
    said_.append(bytes, static_cast<size_t>(n));
  }
  if (!said_.empty() && said_.back() == '\n') said_.pop_back();
  if (!said_.empty()) words_ += said_ + '\n';
}

std::unique_ptr<DeviceSink> openFile(const std::string& path, double timeoutSeconds) {
  int fd =
      ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) throw errnoFailure(errno, code::kDeviceError);
  return std::make_unique<FileSink>(fd, timeoutSeconds);
}

// An unnamed file for what a command writes on its error output: a
// file, unlike a pipe, never fills and stops the command.
int wordsFile(const std::string& directory) {
  std::string name = directory + "/mb-spooler-XXXXXX";
  int fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd >= 0) unlink(name.c_str());
  return fd;
}

// Starts /bin/sh -c command with the read end of a pipe as its standard
// input, its output going nowhere, so that it cannot draw over the
// screen, and its error output into the words file.
std::unique_ptr<DeviceSink> startCommand(const std::string& command, int errors, std::string& words,
                                         double timeoutSeconds) {
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) {
    Failure failure = errnoFailure(errno, code::kDeviceError);
    ::close(errors);
    throw failure;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[0], 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, errors, 2);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
  pid_t pid = 0;
  int err = posix_spawn(&pid, "/bin/sh", &actions, &attributes, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (err != 0) {
    for (int fd : {pipeFds[0], pipeFds[1], errors}) ::close(fd);
    throw errnoFailure(err, code::kDeviceError);
  }
  fcntl(pipeFds[1], F_SETFL, O_NONBLOCK);
  return std::make_unique<CommandSink>(pid, pipeFds[1], pipeFds[0], errors, words, timeoutSeconds);
}

}  // namespace

std::unique_ptr<DeviceSink> PosixDevices::open(const std::string& name) {
  auto value = environment_.get(name);
  if (!value || value->empty()) {
    if (name != "LPT1") throw Failure{code::kDeviceError};
    if (!spoolerInstalled()) {
      words_ += std::string(kNoSpooler) + '\n';
      throw Failure{code::kDeviceError, kNoSpooler};
    }
    std::unique_ptr<DeviceSink> spooler = command(kSpooler);
    spooler->setTakesUtf8();
    return spooler;
  }
  if ((*value)[0] == '|') return command(value->substr(1));
  return openFile(*value, timeoutSeconds_);
}

std::unique_ptr<DeviceSink> PosixDevices::command(const std::string& command) {
  int errors = wordsFile(environment_.get("TMPDIR").value_or("/tmp"));
  if (errors < 0) errors = wordsFile("/tmp");
  if (errors < 0) throw errnoFailure(errno, code::kDeviceError);
  return startCommand(command, errors, words_, timeoutSeconds_);
}

// The spooler is looked for at the open, so that a machine without one
// fails there rather than when the last byte has gone.
bool PosixDevices::spoolerInstalled() {
  std::string path = environment_.get("PATH").value_or("/usr/bin:/bin");
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = std::min(path.find(':', start), path.size());
    std::string directory = end > start ? path.substr(start, end - start) : ".";
    if (access((directory + "/" + kSpooler).c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace mb
