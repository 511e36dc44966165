// The console's picture on a real terminal, or in plain text when the
// output is no terminal.
//
// On a terminal, stream mode writes glyphs as a teletype would; screen
// mode draws the screen model at the terminal's top-left, emitting only
// the cells that changed since the last draw, and leaves the cursor at
// the model's cursor. Glyphs go out as code page 437 text and characters
// of UTF-8 text as their cells, so no data byte ever reaches the terminal
// raw; the only control sequences are the terminal's own. A wide
// character is drawn whole, and after a run of characters the cursor is
// placed again, so that a terminal that measures one differently cannot
// shift the rest of the row. A terminal whose locale is not UTF-8 gets a
// '?' for each column of a character. While the window is smaller than 80x25 the display
// shows, in what fits, how large it must be and how large it is; the
// screen comes back whole once it is large enough. After a change of the
// window's size, and on Ctrl-L, the whole screen is drawn again.
//
// When the output is no terminal nothing is drawn and no control
// sequence is written: restore() writes the last screen's rows as plain
// text lines (trailing blanks and empty rows at the end left out).
#pragma once

#include <optional>
#include <string>

#include "base/cp437.h"
#include "base/platform.h"
#include "base/posix/posix_keyboard.h"
#include "base/posix/posix_window.h"
#include "base/screen.h"

namespace mb {

class PosixTerminal : public Terminal, public KeyboardDisplay {
 public:
  // The display goes to output; a terminal's answer to the cursor
  // position query is read from input. window, when given, tells of
  // changes of the window's size.
  PosixTerminal(int output, int input, GlyphEncoding encoding,
                PosixWindowChanges* window = nullptr);
  ~PosixTerminal() override { restore(); }
  PosixTerminal(const PosixTerminal&) = delete;
  PosixTerminal& operator=(const PosixTerminal&) = delete;

  // Asks the terminal (within a tenth of a second); unknown elsewhere.
  // Keys typed ahead of the answer are kept for the keyboard.
  std::optional<std::pair<int, int>> startPosition() override;
  void streamGlyphs(std::string_view glyphs) override;
  void streamCharacter(std::string_view text, int width) override;
  void streamLineEnd() override;
  void streamErase(int n) override;
  void enterScreenMode() override;
  void draw(const Screen& screen) override;
  void bell() override;

  int changeFd() override { return window_ ? window_->wakeFd() : -1; }
  void redrawWhole() override;
  bool tooSmall() override;
  std::string takeTypedAhead() override;

  // Hands the display back for the shell: on a terminal the cursor goes
  // to the start of the row below the last screen's content, shown, with
  // attributes reset (an unfinished stream line is ended); elsewhere the
  // last screen is written as text. Only the first call acts; the
  // destructor makes it.
  void restore();

 private:
  struct Size {
    int rows;
    int columns;
    bool operator==(const Size&) const = default;
  };
  static bool fits(Size size) { return size.rows >= kScreenRows && size.columns >= kScreenColumns; }
  Size size() const;
  void drawScreen(const Screen& screen);
  void drawNotice(Size size, bool changed);
  void clearDisplay(Size size);
  std::string changedCells(const Screen& shown, const Screen& screen) const;
  void appendCell(std::string& out, const ScreenCell& cell) const;
  void placeCursorBelow(const Screen& screen);
  void writeText(const Screen& screen);
  void flush();

  int output_;
  int input_;
  GlyphEncoding encoding_;
  PosixWindowChanges* window_;
  bool tty_;
  bool screenMode_ = false;
  bool cleared_ = false;  // the display was taken over from the shell
  bool restored_ = false;
  int streamColumn_ = 1;
  // On a terminal in screen mode: what the display shows, and at what
  // size. Elsewhere: the last screen drawn.
  std::optional<Screen> shown_;
  Size shownSize_{0, 0};
  // In screen mode: the last screen to draw, and the rows of the notice
  // when the window is too small for it.
  std::optional<Screen> model_;
  int noticeRows_ = 0;
  std::string pending_;
  std::string typedAhead_;  // read while waiting for the cursor report
};

}  // namespace mb
