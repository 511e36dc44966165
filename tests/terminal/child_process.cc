/*
 * Starts a program with its three standard streams on pipes, feeds it input, and gathers its
 * output, errors and status before a deadline. The constructor forks; the child waits at its gate,
 * if it has one, then changes directory and executes the program. finish hands the pipes to one
 * poll loop and then reaps the child. The destructor kills and reaps a program still running, so
 * an abandoned child leaves no process behind.
 */
#include "tests/terminal/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string>

namespace mb::terminal_testing {

namespace {

struct Pipes {
  int input[2] = {-1, -1};
  int output[2] = {-1, -1};
  int errors[2] = {-1, -1};
  // Close-on-exec leaves the program only the copies that dup2 puts on 0, 1 and 2; a stray writing
  // end would keep a reader from seeing the end.
  bool open() {
    return pipe2(input, O_CLOEXEC) == 0 && pipe2(output, O_CLOEXEC) == 0 &&
           pipe2(errors, O_CLOEXEC) == 0;
  }
};

void closeFd(int& fd) {
  close(fd);
  fd = -1;
}

// A pipe's writing end filled so that the next write waits; the bytes it
// took.
size_t fill(int fd) {
  fcntl(fd, F_SETPIPE_SZ, 4096);  // the smallest, a page
  const int flags = fcntl(fd, F_GETFL);
  // Nonblocking only while filling, so that a full pipe ends the loop with EAGAIN. The child's
  // copy shares this flag, so without the restore below the program's write would fail instead of
  // waiting.
  fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  const std::string page(4096, '.');
  size_t filled = 0;
  for (ssize_t n; (n = write(fd, page.data(), page.size())) > 0;) filled += static_cast<size_t>(n);
  fcntl(fd, F_SETFL, flags);
  return filled;
}

[[noreturn]] void becomeChild(const std::vector<std::string>& argv, const std::string& directory,
                              const Pipes& pipes, const StartGate* gate) {
  dup2(pipes.input[0], 0);
  dup2(pipes.output[1], 1);
  dup2(pipes.errors[1], 2);
  if (gate) {
    // read returns 0 once every copy of the writing end is closed, so a child that kept its own
    // copy would wait forever.
    close(gate->openEnd());
    char byte;
    while (read(gate->waitEnd(), &byte, 1) < 0 && errno == EINTR) {
    }
  }
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  if (chdir(directory.c_str()) == 0) execvp(args[0], args.data());
  _exit(127);
}

// Feeds the input and collects both outputs until the child closes them
// or the deadline passes.
void exchange(int input, int output, int errors, std::string_view toSend, ChildResult& result,
              std::chrono::steady_clock::time_point deadline) {
  // A blocking write of a long input could wait on a program that itself waits for its full output
  // to be read.
  fcntl(input, F_SETFL, O_NONBLOCK);
  if (toSend.empty()) closeFd(input);
  while (output >= 0 || errors >= 0) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd fds[3] = {{input, POLLOUT, 0}, {output, POLLIN, 0}, {errors, POLLIN, 0}};
    if (poll(fds, 3, static_cast<int>(left.count())) < 0 && errno != EINTR) break;
    if (fds[0].revents != 0) {
      ssize_t n = write(input, toSend.data(), toSend.size());
      if (n > 0) toSend.remove_prefix(static_cast<size_t>(n));
      if (n < 0 || toSend.empty()) closeFd(input);
    }
    int* streams[] = {&output, &errors};
    std::string* into[] = {&result.output, &result.errors};
    for (int i = 0; i < 2; ++i) {
      if (fds[i + 1].revents == 0) continue;
      char buffer[4096];
      ssize_t n = read(*streams[i], buffer, sizeof buffer);
      if (n > 0)
        into[i]->append(buffer, static_cast<size_t>(n));
      else
        closeFd(*streams[i]);
    }
  }
  for (int fd : {input, output, errors}) {
    if (fd >= 0) close(fd);
  }
}

// SIGINT, signal 2, gives 130.
int statusOf(int wait) { return WIFEXITED(wait) ? WEXITSTATUS(wait) : 128 + WTERMSIG(wait); }

}  // namespace

StartGate::StartGate() { pipe2(ends_, O_CLOEXEC); }

StartGate::~StartGate() {
  for (int fd : ends_) {
    if (fd >= 0) close(fd);
  }
}

void StartGate::open() { closeFd(ends_[1]); }

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::string& directory,
                           ChildStart start) {
  signal(SIGPIPE, SIG_IGN);  // a child that quits before reading its input
  Pipes pipes;
  if (!pipes.open()) return;
  // Done before the fork, so that the program cannot write ahead of the filler.
  if (start.holdOutput) heldBytes_ = fill(pipes.output[1]);
  pid_ = fork();
  if (pid_ == 0) becomeChild(argv, directory, pipes, start.gate);
  // While the parent held a writing end, the outputs would never report their end.
  for (int fd : {pipes.input[0], pipes.output[1], pipes.errors[1]}) close(fd);
  input_ = pipes.input[1];
  output_ = pipes.output[0];
  errors_ = pipes.errors[0];
}

ChildProcess::~ChildProcess() {
  for (int fd : {input_, output_, errors_}) {
    if (fd >= 0) close(fd);
  }
  if (pid_ > 0 && !ended()) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

// A child can be reaped only once, so its status is kept and later calls answer from it.
bool ChildProcess::ended() {
  int status = 0;
  if (!wait_ && pid_ > 0 && waitpid(pid_, &status, WNOHANG) == pid_) wait_ = status;
  return wait_.has_value();
}

ChildResult ChildProcess::finish(const std::string& input, double timeoutSeconds) {
  ChildResult result;
  if (pid_ < 0) return result;
  auto deadline = std::chrono::steady_clock::now() +
                  std::chrono::milliseconds(static_cast<int>(timeoutSeconds * 1000));
  exchange(input_, output_, errors_, input, result, deadline);
  // exchange closed its own copies; resetting the members keeps the destructor from closing
  // numbers that may be in use again.
  input_ = output_ = errors_ = -1;
  // The filler comes out first; when time ran out there may be less of it than was put in, hence
  // the min.
  result.output.erase(0, std::min(heldBytes_, result.output.size()));
  while (!ended()) {
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
      return result;
    }
    usleep(10000);
  }
  result.status = statusOf(*wait_);
  return result;
}

ChildResult runChild(const std::vector<std::string>& argv, const std::string& directory,
                     const std::string& input, double timeoutSeconds) {
  return ChildProcess(argv, directory).finish(input, timeoutSeconds);
}

}  // namespace mb::terminal_testing
