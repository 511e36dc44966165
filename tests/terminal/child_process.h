// Runs a program as a child process with pipes for its standard streams.
#pragma once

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

// Runs argv (argv[0] looked up on PATH) in directory with input as its
// standard input, which is closed after the last byte.
ChildResult runChild(const std::vector<std::string>& argv, const std::string& directory,
                     const std::string& input = "", double timeoutSeconds = 20);

}  // namespace mb::terminal_testing
