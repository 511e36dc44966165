// The console: printing with the piece rule, prompted input, the bell and
// timed pauses, on the screen model, drawn lazily onto the terminal.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "base/charset.h"
#include "base/numbers.h"
#include "base/platform.h"
#include "base/screen.h"

namespace mb {

// The answer that askText gives for a typed entry: leading blanks
// dropped; the text inside a leading double quote, else up to the first
// comma, trailing blanks kept.
std::string textAnswer(std::string_view entry);

class Console {
 public:
  Console(Terminal& terminal, Keyboard& keyboard, Clock& clock, Interrupts& interrupts);

  // Runs before the console waits (a key, a pause, the end), so that
  // everything written is on disk whenever the user can look.
  void setBeforeWait(std::function<void()> beforeWait) { beforeWait_ = std::move(beforeWait); }

  const Screen& screen() const { return screen_; }

  // One piece: a line end first when it would not fit the rest of the
  // row (also at column 1 for a piece of more than 80 columns), then its
  // characters, codes 7, 9-13 and 28-31 acting. A UTF-8 piece is drawn
  // as the cells of base/text_cells.h.
  void printText(std::string_view piece, Charset charset = Charset::kCp437);
  // One piece as printText takes it, but with every code below 32 and
  // 127 showing its picture instead of acting: a row of columns, which a
  // tab or a cursor move in a field would break.
  void printPictures(std::string_view piece, Charset charset);
  // The number text and one blank, as one piece.
  void printNumber(Number value);
  // A count or a code, printed as the same number.
  void printNumber(int value) { printNumber(static_cast<Number>(value)); }
  void endLine();
  // The screen tab rule; n as a 16-bit integer.
  void tabTo(Number n);
  // Row 1-25, column 1-80; anything else is failure 5.
  void moveCursor(Number row, Number column);
  void clearScreen();
  void bell();

  // The prompt as given (no piece rule), then one entry typed and echoed:
  // characters 32-126 and typed UTF-8 up to 255 bytes, Backspace and Left
  // Arrow erase the last cell (base/text_cells.h), Esc the whole entry,
  // Enter ends it with a line end.
  std::string askText(std::string_view prompt);
  Number askNumber(std::string_view prompt);
  // The entry as typed, before askText or askNumber reads its answer.
  std::string askEntry(std::string_view prompt);

  // Waits until this many seconds have passed on the steady clock.
  void pause(double seconds);
  // The program's end: draws the last screen and lets a bell finish.
  void finish();

  // Characters without the piece rule, codes below 32 acting: prompts,
  // echo and the pieces after their fit test.
  void writeCharacters(std::string_view text, Charset charset = Charset::kCp437);
  // Throws Interrupted when a signal has been noted.
  void checkInterrupt();

 private:
  void act(unsigned char c);
  void show(unsigned char glyph);
  void fitPiece(std::string_view piece, Charset charset);
  void writeUtf8(std::string_view text, bool controlsAct);
  void showCharacter(std::string_view text, int width);
  void newLine();
  void leaveStreamMode();
  void drawIfDue();
  void drawNow();
  Key waitForKey();
  std::string readEntry();
  void typeText(std::string& entry, std::string_view text);
  void eraseEcho(int cells);

  Terminal& terminal_;
  Keyboard& keyboard_;
  Clock& clock_;
  Interrupts& interrupts_;
  std::function<void()> beforeWait_;
  Screen screen_;
  bool streaming_ = true;
  double lastDraw_ = -1;
  double bellUntil_ = 0;
};

}  // namespace mb
