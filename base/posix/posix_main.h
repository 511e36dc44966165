// main() of every program: the real platform on the process's terminal.
#pragma once

#include "base/platform.h"

namespace mb {

// Takes the lock on MESSAGE.DAT in the working directory (a second
// program running at once is refused in one line), puts the terminal in
// raw mode, notes SIGINT, SIGTERM and SIGHUP, runs the program, and
// restores the terminal however it ends. Returns the exit status.
int runOnTerminal(int (*run)(Platform& platform));

}  // namespace mb
