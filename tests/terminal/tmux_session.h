// A built program on a real terminal: a detached tmux session of exactly
// 80 columns and 25 rows, driven with keys and read back as a person
// sees it.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/terminal/scratch_directory.h"

namespace mb::terminal_testing {

class TmuxSession {
 public:
  static bool available();

  // Starts program in directory with these variables added to its
  // environment. When it ends, the pane shows "[exit N]" on the row where
  // a shell's prompt would come, and stays open.
  TmuxSession(const std::string& program, const std::string& directory,
              const std::map<std::string, std::string>& environment = {});
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Keys by tmux's names: "Enter", "Escape", "C-c", "BSpace".
  void sendKeys(const std::vector<std::string>& keys);
  // Characters typed as they are.
  void type(const std::string& text);

  // The 25 rows of the pane, each ending in '\n', trailing blanks dropped.
  std::string capture();
  // Polls the pane until it shows text; the failure shows the pane.
  ::testing::AssertionResult waitForText(const std::string& text, double seconds = 10);
  // Polls the pane until it shows exactly pane (as capture gives it).
  ::testing::AssertionResult waitForPane(const std::string& pane, double seconds = 10);
  // The program's exit status, once it has ended; -1 and a failure that
  // shows the pane when it does not end in time.
  int waitForExit(double seconds = 10);
  // The bytes typed and left unread when the program ended, as the shell
  // would get them.
  std::string typedAhead();
  // Makes the window this large, as a person dragging its corner does.
  void resize(int columns, int rows);
  // Bytes onto the display behind the program's back, as another program
  // or the terminal itself might put there.
  void writeToDisplay(const std::string& bytes);
  // The terminal's modes (stty -g) before the program started and after
  // it ended.
  std::string modesBefore() const;
  std::string modesAfter() const;
  // tmux's view of the pane: "#{cursor_flag}" and the like.
  std::string paneFormat(const std::string& format);

 private:
  std::vector<std::string> tmux(std::vector<std::string> arguments) const;
  std::string run(const std::vector<std::string>& arguments);
  std::string stateFile(const std::string& name) const { return state_.path() / name; }

  std::string socket_;
  ScratchDirectory state_{"mb-tmux"};  // the status and mode files
};

}  // namespace mb::terminal_testing
