/*
 * Runs a program under a shell wrapper inside a private tmux server and observes it from outside.
 * Each action is a separate tmux client call through run(), while the wrapper leaves terminal
 * modes, exit status and unread input as files in state_. The waiting methods poll the pane or
 * those files, since the program runs concurrently with the test. modesAfter() is meaningful once
 * waitForExit() has succeeded, because the wrapper saves the modes before it publishes the status.
 */
#include "tests/terminal/tmux_session.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/terminal/child_process.h"

namespace mb::terminal_testing {

namespace {

constexpr const char* kSession = "mb";

// Makes one shell word of any text: a single quote closes the quoting, adds an escaped quote and
// reopens it, so it's becomes 'it'\''s'.
std::string quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// The process id separates test processes running at once, the counter sessions within one
// process.
std::string uniqueSocket() {
  static int sessions = 0;
  return "mb-test-" + std::to_string(getpid()) + "-" + std::to_string(++sessions);
}

void pauseBriefly() { std::this_thread::sleep_for(std::chrono::milliseconds(50)); }

// Polls until done() holds or the seconds have passed.
template <typename Done>
bool pollUntil(double seconds, Done done) {
  auto deadline = std::chrono::steady_clock::now() +
                  std::chrono::milliseconds(static_cast<int>(seconds * 1000));
  // The condition is tried before the deadline, so even a wait of zero seconds checks once.
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    pauseBriefly();
  }
  return true;
}

}  // namespace

bool TmuxSession::available() { return runChild({"tmux", "-V"}, "/").status == 0; }

TmuxSession::TmuxSession(const std::string& program, const std::string& directory,
                         const std::map<std::string, std::string>& environment)
    : socket_(uniqueSocket()) {
  std::string command;
  // Assignments before the command reach the program alone, not the wrapper's stty or cat. Names
  // go in unquoted and must be valid shell names.
  for (const auto& [name, value] : environment) command += name + "=" + quoted(value) + " ";
  command += quoted(program);
  // The wrapper outlives a Ctrl-C that the whole foreground group gets;
  // a trap with a command (unlike an ignored signal) is not inherited.
  std::string script =
      "trap : INT; stty -g > " + quoted(stateFile("before")) + "; " + command +
      "; s=$?; stty -g > " + quoted(stateFile("after")) + "; echo \"[exit $s]\"; echo $s > " +
      quoted(stateFile("status.new")) + "; mv " + quoted(stateFile("status.new")) + " " +
      quoted(stateFile("status")) +
      // What was typed and not read stays for the shell.
      "; stty -icanon -echo min 0 time 5; cat > " + quoted(stateFile("typed.new")) + "; mv " +
      quoted(stateFile("typed.new")) + " " + quoted(stateFile("typed")) + "; exec sleep 3600";
  run({"new-session", "-d", "-s", kSession, "-x", "80", "-y", "25", "-c", directory, "/bin/sh",
       "-c", script});
}

// Runs before state_ is destroyed, so the server is gone when its working directory is removed.
TmuxSession::~TmuxSession() { run({"kill-server"}); }

void TmuxSession::sendKeys(const std::vector<std::string>& keys) {
  std::vector<std::string> arguments = {"send-keys", "-t", kSession};
  arguments.insert(arguments.end(), keys.begin(), keys.end());
  run(arguments);
}

// With -l tmux sends the characters literally: "Enter" here types five letters, where sendKeys()
// presses the key.
void TmuxSession::type(const std::string& text) { run({"send-keys", "-t", kSession, "-l", text}); }

std::string TmuxSession::capture() { return run({"capture-pane", "-p", "-t", kSession}); }

::testing::AssertionResult TmuxSession::waitForText(const std::string& text, double seconds) {
  std::string pane;
  bool shown = pollUntil(seconds, [&] {
    pane = capture();
    return pane.find(text) != std::string::npos;
  });
  if (shown) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the pane does not show \"" << text << "\"; it shows:\n"
                                       << pane;
}

::testing::AssertionResult TmuxSession::waitForPane(const std::string& pane, double seconds) {
  std::string shown;
  if (pollUntil(seconds, [&] { return (shown = capture()) == pane; })) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "the pane shows:\n" << shown << "instead of:\n" << pane;
}

int TmuxSession::waitForExit(double seconds) {
  std::string status = stateFile("status");
  // The wrapper writes status.new and renames it, so once status exists it holds the whole number
  // and stoi never meets an empty file.
  if (pollUntil(seconds, [&] { return std::filesystem::exists(status); })) {
    return std::stoi(state_.read("status"));
  }
  ADD_FAILURE() << "the program did not end; the pane shows:\n" << capture();
  return -1;
}

std::string TmuxSession::typedAhead() {
  std::string typed = stateFile("typed");
  // This file comes after the status: cat ends only when a read has waited half a second (time 5,
  // in tenths) without input.
  if (pollUntil(10, [&] { return std::filesystem::exists(typed); })) return state_.read("typed");
  ADD_FAILURE() << "the wrapper did not read what was typed ahead";
  return "";
}

void TmuxSession::resize(int columns, int rows) {
  run({"resize-window", "-t", kSession, "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

void TmuxSession::writeToDisplay(const std::string& bytes) {
  // Writing to the pane's tty device puts the bytes in the program's output stream, so tmux
  // interprets escape sequences in them.
  std::ofstream(paneFormat("#{pane_tty}"), std::ios::binary) << bytes;
}

std::string TmuxSession::modesBefore() const { return state_.read("before"); }
std::string TmuxSession::modesAfter() const { return state_.read("after"); }

std::string TmuxSession::paneFormat(const std::string& format) {
  std::string value = run({"display-message", "-p", "-t", kSession, format});
  if (!value.empty() && value.back() == '\n') value.pop_back();
  return value;
}

std::vector<std::string> TmuxSession::tmux(std::vector<std::string> arguments) const {
  // A socket of its own confines kill-server to this session's server, and the empty configuration
  // keeps a user's tmux settings from changing the results.
  arguments.insert(arguments.begin(), {"tmux", "-L", socket_, "-f", "/dev/null"});
  return arguments;
}

std::string TmuxSession::run(const std::vector<std::string>& arguments) {
  return runChild(tmux(arguments), state_.path()).output;
}

}  // namespace mb::terminal_testing
