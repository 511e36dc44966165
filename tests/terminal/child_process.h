// Runs a program as a child process with pipes for its standard streams.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace mb::terminal_testing {

struct ChildResult {
  // The exit status; 128 + the signal when a signal ended it; -1 when it
  // did not end in time (it is then killed).
  int status = -1;
  std::string output;
  std::string errors;
};

// A gate that children wait at before they become their program, all let
// through at the same moment when it opens.
class StartGate {
 public:
  StartGate();
  ~StartGate();
  StartGate(const StartGate&) = delete;
  StartGate& operator=(const StartGate&) = delete;

  void open();
  // The end a child waits on; the end that opens the gate, which a child
  // closes first.
  int waitEnd() const { return ends_[0]; }
  int openEnd() const { return ends_[1]; }

 private:
  int ends_[2] = {-1, -1};
};

// How a child starts.
struct ChildStart {
  const StartGate* gate = nullptr;  // waited at before the program runs
  // Its standard output starts full, so that the program's first write
  // waits until finish reads it: a program that writes while it holds the
  // base holds it until then.
  bool holdOutput = false;
};

// A program running as a child, its standard input open until finish.
class ChildProcess {
 public:
  // argv[0] is looked up on PATH.
  ChildProcess(const std::vector<std::string>& argv, const std::string& directory,
               ChildStart start = {});
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }
  // Whether the program has ended; its status is kept for finish.
  bool ended();
  // Sends input, closes standard input and collects both outputs until the
  // program closes them and ends, or the time is up.
  ChildResult finish(const std::string& input = "", double timeoutSeconds = 20);

 private:
  pid_t pid_ = -1;
  int input_ = -1, output_ = -1, errors_ = -1;
  size_t heldBytes_ = 0;  // that filled the output before the program wrote
  std::optional<int> wait_;
};

// Runs argv (argv[0] looked up on PATH) in directory with input as its
// standard input, which is closed after the last byte.
ChildResult runChild(const std::vector<std::string>& argv, const std::string& directory,
                     const std::string& input = "", double timeoutSeconds = 20);

}  // namespace mb::terminal_testing
