/*
 * Gives the first reason that rules out terminal runs, reading the environment before it starts
 * tmux.
 */
#include "tests/terminal/scratch_directory.h"

#include "tests/terminal/tmux_session.h"

namespace mb::terminal_testing {

std::string whyNoTerminalRun() {
  if (builtProgram("areasetup").empty()) return "MB_BIN_DIR names no built programs";
  if (!TmuxSession::available()) return "tmux is not installed";
  return "";
}

}  // namespace mb::terminal_testing
