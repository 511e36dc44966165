/*
 * Forks a child with pipes on its three standard streams and returns what it wrote and how it
 * ended. The parent drops the child's pipe ends, then feeds the input and drains both outputs in
 * one poll loop, so that neither side waits forever on a full pipe. One deadline covers both the
 * exchange and the wait for the exit; a child still running then is killed and its status stays
 * -1.
 */
#include "tests/terminal/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace mb::terminal_testing {

namespace {

// In each pair, 0 is the read end and 1 the write end. O_CLOEXEC closes them all at exec; the dup2
// copies on 0, 1 and 2 do not inherit the flag and stay open.
struct Pipes {
  int input[2] = {-1, -1};
  int output[2] = {-1, -1};
  int errors[2] = {-1, -1};
  bool open() {
    return pipe2(input, O_CLOEXEC) == 0 && pipe2(output, O_CLOEXEC) == 0 &&
           pipe2(errors, O_CLOEXEC) == 0;
  }
};

// The -1 marks the stream as done: the loop condition tests it and poll skips negative
// descriptors.
void closeFd(int& fd) {
  close(fd);
  fd = -1;
}

[[noreturn]] void becomeChild(const std::vector<std::string>& argv, const std::string& directory,
                              const Pipes& pipes) {
  dup2(pipes.input[0], 0);
  dup2(pipes.output[1], 1);
  dup2(pipes.errors[1], 2);
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  // Returns only on failure; _exit then leaves without running the exit handlers or flushing the
  // buffers copied from the parent.
  if (chdir(directory.c_str()) == 0) execvp(args[0], args.data());
  _exit(127);
}

// Feeds the input and collects both outputs until the child closes them
// or the deadline passes.
void exchange(int input, int output, int errors, std::string_view toSend, ChildResult& result,
              std::chrono::steady_clock::time_point deadline) {
  // A blocking write of a long input could hang while the child itself waits for its output to be
  // read.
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
      // Any event counts, not just POLLIN, since a closed pipe may report only POLLHUP; the read
      // then returns 0 and ends the stream.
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

}  // namespace

ChildResult runChild(const std::vector<std::string>& argv, const std::string& directory,
                     const std::string& input, double timeoutSeconds) {
  ChildResult result;
  signal(SIGPIPE, SIG_IGN);  // a child that quits before reading its input
  Pipes pipes;
  if (!pipes.open()) return result;
  pid_t pid = fork();
  if (pid == 0) becomeChild(argv, directory, pipes);
  // While the parent held a write end, the outputs would never reach end of file.
  for (int fd : {pipes.input[0], pipes.output[1], pipes.errors[1]}) close(fd);
  auto deadline = std::chrono::steady_clock::now() +
                  std::chrono::milliseconds(static_cast<int>(timeoutSeconds * 1000));
  exchange(pipes.input[1], pipes.output[0], pipes.errors[0], input, result, deadline);
  int status = 0;
  // Closed outputs do not mean that the child has ended, so its exit is polled every 10 ms until
  // the same deadline.
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return result;
    }
    usleep(10000);
  }
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

}  // namespace mb::terminal_testing
