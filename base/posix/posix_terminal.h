// The console's picture on a real terminal, or in plain text when the
// output is no terminal.
//
// On a terminal, stream mode writes glyphs as a teletype would; screen
// mode draws the screen model at the terminal's top-left, emitting only
// the cells that changed since the last draw, and leaves the cursor at
// the model's cursor. Glyphs go out as code page 437 text, so no data
// byte ever reaches the terminal raw; the only control sequences are the
// terminal's own. A terminal smaller than 80x25 gets one line on the
// error output before the first draw, and drawing clips to it.
//
// When the output is no terminal nothing is drawn and no control
// sequence is written: restore() writes the last screen's rows as plain
// text lines (trailing blanks and empty rows at the end left out).
#pragma once

#include <optional>
#include <string>

#include "base/cp437.h"
#include "base/platform.h"
#include "base/screen.h"

namespace mb {

class PosixTerminal : public Terminal {
 public:
  // The display goes to output; a terminal's answer to the cursor
  // position query is read from input; the small-terminal line goes to
  // errors.
  PosixTerminal(int output, int input, int errors, GlyphEncoding encoding);
  ~PosixTerminal() override { restore(); }
  PosixTerminal(const PosixTerminal&) = delete;
  PosixTerminal& operator=(const PosixTerminal&) = delete;

  // Asks the terminal (within a tenth of a second); unknown elsewhere.
  std::optional<std::pair<int, int>> startPosition() override;
  void streamGlyphs(std::string_view glyphs) override;
  void streamLineEnd() override;
  void streamErase(int n) override;
  void enterScreenMode() override;
  void draw(const Screen& screen) override;
  void bell() override;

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
  Size size() const;
  void drawScreen(const Screen& screen);
  void clearDisplay(Size size);
  std::string changedCells(const Screen& shown, const Screen& screen, Size size) const;
  void placeCursorBelow(const Screen& screen);
  void writeText(const Screen& screen);
  void flush();

  int output_;
  int input_;
  int errors_;
  GlyphEncoding encoding_;
  bool tty_;
  bool screenMode_ = false;
  bool cleared_ = false;  // the display was taken over from the shell
  bool restored_ = false;
  int streamColumn_ = 1;
  // On a terminal in screen mode: what the display shows, and at what
  // size. Elsewhere: the last screen drawn.
  std::optional<Screen> shown_;
  Size shownSize_{0, 0};
  std::string pending_;
};

}  // namespace mb
