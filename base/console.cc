/*
 * Puts text on a screen held in memory, keeps the terminal in step with it, and reads typed
 * entries with their echo. While output streams, each glyph goes to the screen and to the
 * terminal; the first cursor move or clear ends that, and from then on only draws show changes.
 * Printing draws at a limited rate, and waiting draws at once, so the user sees everything before
 * a key is expected. A pending signal is noticed when printing or waiting and leaves as an
 * Interrupted exception.
 */
#include "base/console.h"

#include <algorithm>
#include <csignal>

#include "base/failure.h"
#include "base/text_cells.h"
#include "base/utf8.h"

namespace mb {

namespace {
// While output streams, the terminal is brought up to date at most this
// often, so that drawing never bounds how fast a program works.
constexpr double kDrawInterval = 1.0 / 30;
constexpr double kBellSeconds = 0.25;
// Counted in bytes, so an entry of accented or CJK letters holds fewer characters.
constexpr size_t kMaxEntry = 255;

// The codes that act instead of showing their glyph.
bool acts(unsigned char c) { return c == 7 || (c >= 9 && c <= 13) || (c >= 28 && c <= 31); }

// The cells of a typed entry: its echo fills one screen cell for each.
int cellCount(std::string_view entry) {
  int cells = 0;
  for (size_t at = 0; at < entry.size(); at += cellAt(entry, at).length) ++cells;
  return cells;
}

// Where the last cell of a typed entry starts.
size_t lastCellStart(std::string_view entry) {
  // Stays 0 for an empty entry, so callers that need a cell to remove test for that first.
  size_t start = 0;
  for (size_t at = 0; at < entry.size(); at += cellAt(entry, at).length) start = at;
  return start;
}
}  // namespace

// A reported position outside the screen is moved to the nearest valid one, where moveCursor would
// fail.
Console::Console(Terminal& terminal, Keyboard& keyboard, Clock& clock, Interrupts& interrupts)
    : terminal_(terminal), keyboard_(keyboard), clock_(clock), interrupts_(interrupts) {
  if (auto start = terminal_.startPosition()) {
    screen_.placeCursor(std::clamp(start->first, 1, kScrollRows),
                        std::clamp(start->second, 1, kScreenColumns));
  }
}

void Console::printText(std::string_view piece, Charset charset) {
  fitPiece(piece, charset);
  writeCharacters(piece, charset);
  drawIfDue();
}

void Console::printPictures(std::string_view piece, Charset charset) {
  fitPiece(piece, charset);
  if (charset == Charset::kUtf8) {
    writeUtf8(piece, false);
  } else {
    // Bypasses act, so byte 7 shows its picture here instead of ringing the bell.
    for (char glyph : piece) show(static_cast<unsigned char>(glyph));
  }
  drawIfDue();
}

// The piece rule: a line end first when the piece would not fit the rest
// of the row.
void Console::fitPiece(std::string_view piece, Charset charset) {
  // UTF-8 is measured in columns, because its bytes outnumber them and wide characters take two.
  const size_t columns =
      charset == Charset::kUtf8 ? static_cast<size_t>(textColumns(piece)) : piece.size();
  // Columns count from 1, so column() - 1 cells are taken. A piece that ends exactly in the last
  // column still fits.
  if (screen_.column() - 1 + columns > kScreenColumns) newLine();
}

// The blank belongs to the piece, so it counts when the rest of the row is measured.
void Console::printNumber(Number value) { printText(numberText(value) + " "); }

void Console::endLine() {
  newLine();
  drawIfDue();
}

void Console::tabTo(Number n) {
  int target = toInt16(n);
  // Targets beyond the row wrap into it: kScreenColumns + 1 becomes 1. Anything outside 1 to 256
  // becomes 1 as well.
  target = (target >= 1 && target <= 256) ? 1 + (target - 1) % kScreenColumns : 1;
  // A tab cannot go back, so a cursor already past the target takes the next row first.
  if (screen_.column() > target) newLine();
  while (screen_.column() < target) show(' ');
  drawIfDue();
}

void Console::moveCursor(Number row, Number column) {
  int r = toInt16(row);
  int c = toInt16(column);
  // Checked before stream mode ends, so a refused move leaves the console as it was.
  if (r < 1 || r > kScreenRows || c < 1 || c > kScreenColumns) {
    throw Failure{code::kArgumentOutOfRange};
  }
  leaveStreamMode();
  screen_.placeCursor(r, c);
}

void Console::clearScreen() {
  leaveStreamMode();
  screen_.clear();
}

void Console::bell() {
  terminal_.bell();
  // Bells queue up: three rung at once at time 10 end at 10.25, 10.5 and 10.75. finish waits for
  // the last of them.
  bellUntil_ = std::max(clock_.steadySeconds(), bellUntil_) + kBellSeconds;
}

void Console::pause(double seconds) {
  // The hook runs before the draw, so that whatever it prints is on the terminal during the wait.
  if (beforeWait_) beforeWait_();
  drawNow();
  double start = clock_.steadySeconds();
  // The time passed is measured anew after each sleep, so one that returns early is followed by
  // another for the rest. Zero or negative seconds draw and return at once.
  for (double passed = 0; passed < seconds; passed = clock_.steadySeconds() - start) {
    clock_.sleepFor(seconds - passed);
    checkInterrupt();
  }
}

void Console::finish() {
  drawNow();
  double now = clock_.steadySeconds();
  if (bellUntil_ > now) clock_.sleepFor(bellUntil_ - now);
}

// Runs of glyphs go onto the screen at once; a message line is mostly
// one run.
void Console::writeCharacters(std::string_view text, Charset charset) {
  if (charset == Charset::kUtf8) return writeUtf8(text, true);
  while (!text.empty()) {
    size_t run = 0;
    while (run < text.size() && !acts(static_cast<unsigned char>(text[run]))) ++run;
    // The first byte acts, so just that one is taken; without run = 1 the loop would never
    // advance.
    if (run == 0) {
      act(static_cast<unsigned char>(text[0]));
      run = 1;
    } else if (streaming_) {
      // While streaming, the terminal needs each glyph, and a line end wherever the row fills,
      // which show takes care of.
      for (char glyph : text.substr(0, run)) show(static_cast<unsigned char>(glyph));
    } else {
      screen_.putGlyphs(text.substr(0, run));
    }
    text.remove_prefix(run);
  }
}

// A cell of one byte below 0x80 acts (when controls act) or shows its
// glyph as in code page 437; nothing else from the text can reach the
// terminal as a control.
void Console::writeUtf8(std::string_view text, bool controlsAct) {
  for (size_t at = 0; at < text.size();) {
    const TextCell cell = cellAt(text, at);
    const std::string_view bytes = text.substr(at, cell.length);
    if (cell.kind == TextCell::kReplaced) {
      // Takes one column however many bytes the cell covers.
      showCharacter(kReplacementCharacter, 1);
    } else if (cell.length > 1 || static_cast<unsigned char>(bytes[0]) >= 0x80) {
      showCharacter(bytes, cell.width);
    } else if (controlsAct) {
      writeCharacters(bytes);
    } else {
      show(static_cast<unsigned char>(bytes[0]));
    }
    at += cell.length;
  }
}

void Console::checkInterrupt() {
  if (int signal = interrupts_.pending()) throw Interrupted{signal};
}

void Console::act(unsigned char c) {
  switch (c) {
    case 7:
      bell();
      break;
    case 9:
      // Moves at least once, so a tab at column 9 goes on to 17. A wrap to column 1 also ends the
      // loop.
      do show(' ');
      while ((screen_.column() - 1) % 8 != 0);
      break;
    case 10:
    case 13:
      newLine();
      break;
    case 11:
      leaveStreamMode();
      screen_.home();
      break;
    case 12:
      clearScreen();
      break;
    case 28:
      leaveStreamMode();
      screen_.cursorRight();
      break;
    case 29:
      leaveStreamMode();
      screen_.cursorLeft();
      break;
    case 30:
      leaveStreamMode();
      screen_.cursorUp();
      break;
    case 31:
      leaveStreamMode();
      screen_.cursorDown();
      break;
    default:
      show(c);
  }
}

void Console::show(unsigned char glyph) {
  screen_.put(glyph);
  if (!streaming_) return;
  terminal_.streamGlyphs(std::string_view(reinterpret_cast<const char*>(&glyph), 1));
  // Column 1 after a glyph means that it filled the row and the cursor wrapped, which the streamed
  // output must follow.
  if (screen_.column() == 1) terminal_.streamLineEnd();
}

void Console::showCharacter(std::string_view text, int width) {
  // Read before putCharacter moves the cursor. A character two columns wide cannot start in the
  // last column, so the terminal gets a blank there and a line end first.
  const bool wraps = width == 2 && screen_.column() == kScreenColumns;
  screen_.putCharacter(text, width);
  if (!streaming_) return;
  if (wraps) {
    terminal_.streamGlyphs(" ");
    terminal_.streamLineEnd();
  }
  terminal_.streamCharacter(text, width);
  if (screen_.column() == 1) terminal_.streamLineEnd();
}

void Console::newLine() {
  screen_.lineEnd();
  if (streaming_) terminal_.streamLineEnd();
}

void Console::leaveStreamMode() {
  // Lets enterScreenMode be called on the first change alone, however often the cursor moves.
  if (!streaming_) return;
  streaming_ = false;
  terminal_.enterScreenMode();
}

void Console::drawIfDue() {
  // Comes before the interval test, so a signal is noticed even by calls that skip the draw.
  checkInterrupt();
  double now = clock_.steadySeconds();
  if (now - lastDraw_ < kDrawInterval) return;
  lastDraw_ = now;
  terminal_.draw(screen_);
}

void Console::drawNow() {
  lastDraw_ = clock_.steadySeconds();
  terminal_.draw(screen_);
}

Key Console::waitForKey() {
  if (beforeWait_) beforeWait_();
  drawNow();
  Key key = keyboard_.nextKey();
  // Checked after the key arrives, so a signal that came during the wait wins and the key is
  // dropped.
  checkInterrupt();
  // A keyboard that has ended is treated as a hangup; otherwise the loop in readEntry would ask it
  // forever.
  if (key.kind == Key::kEndOfInput) throw Interrupted{SIGHUP};
  return key;
}

void Console::eraseEcho(int cells) {
  int columns = 0;
  // A cell may be wider than one column, so the terminal is told the columns freed and not the
  // number of cells.
  for (int i = 0; i < cells; ++i) columns += screen_.eraseBack();
  if (streaming_ && columns > 0) terminal_.streamErase(columns);
}

// An unquoted answer ends at its first comma, a quoted one at the closing quote or the end: A, B
// gives A, while "A, B" in quotes keeps both. Leading blanks go, trailing ones stay.
std::string textAnswer(std::string_view entry) {
  size_t start = entry.find_first_not_of(' ');
  if (start == std::string_view::npos) return "";
  entry.remove_prefix(start);
  if (entry.front() == '"') {
    entry.remove_prefix(1);
    return std::string(entry.substr(0, entry.find('"')));
  }
  return std::string(entry.substr(0, entry.find(',')));
}

std::string Console::askText(std::string_view prompt) { return textAnswer(askEntry(prompt)); }

Number Console::askNumber(std::string_view prompt) { return textToNumber(askEntry(prompt)); }

std::string Console::askEntry(std::string_view prompt) {
  writeCharacters(prompt);
  return readEntry();
}

// Typed UTF-8 that joins the entry's last cell (a combining mark) draws
// that cell again whole.
void Console::typeText(std::string& entry, std::string_view text) {
  // Text that would pass the limit is refused whole, since cutting it could split a character.
  if (entry.size() + text.size() > kMaxEntry) return;
  const size_t added = entry.size();
  entry += text;
  const size_t start = lastCellStart(entry);
  // After "e" a typed combining accent gives start 0 and added 1: the "e" is erased and both are
  // drawn as one cell.
  if (start < added) eraseEcho(1);
  writeCharacters(std::string_view(entry).substr(start), Charset::kUtf8);
}

std::string Console::readEntry() {
  std::string entry;
  for (;;) {
    Key key = waitForKey();
    switch (key.kind) {
      case Key::kEnter:
        endLine();
        return entry;
      case Key::kChar:
        // The other key codes are ignored, so no control character gets into an entry or acts on
        // the screen.
        if (entry.size() < kMaxEntry && key.ch >= 32 && key.ch <= 126) {
          entry += static_cast<char>(key.ch);
          show(key.ch);
        }
        break;
      case Key::kText:
        typeText(entry, key.text);
        break;
      case Key::kBackspace:
      case Key::kLeft:
        if (!entry.empty()) {
          // Removes the last cell with all its bytes, so a letter goes together with its accents.
          entry.resize(lastCellStart(entry));
          eraseEcho(1);
        }
        break;
      case Key::kEsc:
        // The cells are counted while the entry still holds them, so clearing it has to come
        // second.
        eraseEcho(cellCount(entry));
        entry.clear();
        break;
      default:
        break;
    }
  }
}

}  // namespace mb
