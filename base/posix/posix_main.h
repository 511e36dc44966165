// main() of every program: the real platform on the process's terminal.
#pragma once

#include <functional>

#include "base/platform.h"
#include "base/program_options.h"

namespace mb {

using ProgramRun = std::function<int(Platform& platform, const CommandLine& commandLine)>;

// Each line of text on standard error, after the program's name
// (toldLines); nothing for an empty text.
void tellLines(const ProgramInfo& program, std::string_view text);

// What every main() does first: reads the command line and answers
// --help, --version and a usage error at once, before any lock, file or
// terminal mode. Otherwise takes the lock on MESSAGE.DAT in the working
// directory (a second program running at once is refused in one line;
// a MESSAGE.DAT made for the lock is removed again when the run leaves
// it empty) and runs `locked`, telling an end that no program foresaw on
// standard error. Every line it writes there is one of toldLines. Returns
// the exit status.
int runProgram(const ProgramInfo& program, int argc, char** argv,
               const std::function<int(const CommandLine& commandLine)>& locked);

// runProgram for a program on the terminal: under the lock it puts the
// terminal in raw mode, notes SIGINT, SIGTERM and SIGHUP, runs the
// program, and restores the terminal however it ends.
int runOnTerminal(const ProgramInfo& program, int argc, char** argv, const ProgramRun& run);
// The same for a program that has no options or arguments of its own.
int runOnTerminal(const ProgramInfo& program, int argc, char** argv,
                  int (*run)(Platform& platform));

}  // namespace mb
