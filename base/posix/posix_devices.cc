#include "base/posix/posix_devices.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "base/failure.h"

extern char** environ;

namespace mb {

namespace {

constexpr const char* kSpooler = "lp";

int writeFailure(int err) { return err == ENOSPC ? code::kOutOfPaper : code::kDeviceError; }

double secondsNow() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Writes everything to a non-blocking descriptor; a device that takes no
// byte for the whole time-out does not answer.
void writeAll(int fd, std::string_view bytes, double timeoutSeconds) {
  double deadline = secondsNow() + timeoutSeconds;
  while (!bytes.empty()) {
    ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
      deadline = secondsNow() + timeoutSeconds;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) throw Failure{writeFailure(errno)};
    double left = deadline - secondsNow();
    if (left <= 0) throw Failure{code::kDeviceTimeout};
    pollfd ready = {fd, POLLOUT, 0};
    poll(&ready, 1, static_cast<int>(left * 1000) + 1);
  }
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
    if (::close(fd) != 0 && errno != EINTR) throw Failure{writeFailure(errno)};
  }

 private:
  int fd_;
  double timeoutSeconds_;
};

// A shell command reading the bytes on its standard input.
class CommandSink : public DeviceSink {
 public:
  CommandSink(pid_t pid, int fd, double timeoutSeconds)
      : pid_(pid), fd_(fd), timeoutSeconds_(timeoutSeconds) {}
  ~CommandSink() override {
    if (fd_ >= 0) finish();
  }

  void write(std::string_view bytes) override { writeAll(fd_, bytes, timeoutSeconds_); }

  void close() override {
    if (int failure = finish()) throw Failure{failure};
  }

 private:
  // Ends the command's input and waits for its status: the failure code,
  // or 0.
  int finish() {
    ::close(fd_);
    fd_ = -1;
    double deadline = secondsNow() + timeoutSeconds_;
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (secondsNow() > deadline) return code::kDeviceTimeout;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    bool succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return succeeded ? 0 : code::kDeviceError;
  }

  pid_t pid_;
  int fd_;
  double timeoutSeconds_;
};

std::unique_ptr<DeviceSink> openFile(const std::string& path, double timeoutSeconds) {
  int fd =
      ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) throw Failure{code::kDeviceError};
  return std::make_unique<FileSink>(fd, timeoutSeconds);
}

// Starts /bin/sh -c command with the read end of a pipe as its standard
// input and its output going nowhere, so that it cannot draw over the
// screen.
std::unique_ptr<DeviceSink> startCommand(const std::string& command, double timeoutSeconds) {
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) throw Failure{code::kDeviceError};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[0], 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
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
  ::close(pipeFds[0]);
  if (err != 0) {
    ::close(pipeFds[1]);
    throw Failure{code::kDeviceError};
  }
  fcntl(pipeFds[1], F_SETFL, O_NONBLOCK);
  return std::make_unique<CommandSink>(pid, pipeFds[1], timeoutSeconds);
}

}  // namespace

std::unique_ptr<DeviceSink> PosixDevices::open(const std::string& name) {
  auto value = environment_.get(name);
  if (!value || value->empty()) {
    if (name != "LPT1" || !spoolerInstalled()) throw Failure{code::kDeviceError};
    return startCommand(kSpooler, timeoutSeconds_);
  }
  if ((*value)[0] == '|') return startCommand(value->substr(1), timeoutSeconds_);
  return openFile(*value, timeoutSeconds_);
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
