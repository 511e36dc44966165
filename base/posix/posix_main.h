// main() of every program: the real platform on the process's terminal.
#pragma once

#include <functional>

#include "base/platform.h"
#include "base/program_options.h"

namespace mb {

using ProgramRun = std::function<int(Platform& platform, const CommandLine& commandLine)>;

// Reads the command line first: --help, --version and a usage error are
// answered at once, before any lock, file or terminal mode. Otherwise
// takes the lock on MESSAGE.DAT in the working directory (a second
// program running at once is refused in one line), puts the terminal in
// raw mode, notes SIGINT, SIGTERM and SIGHUP, runs the program, and
// restores the terminal however it ends. Returns the exit status.
int runOnTerminal(const ProgramInfo& program, int argc, char** argv, const ProgramRun& run);
// The same for a program that has no options or arguments of its own.
int runOnTerminal(const ProgramInfo& program, int argc, char** argv,
                  int (*run)(Platform& platform));

}  // namespace mb
