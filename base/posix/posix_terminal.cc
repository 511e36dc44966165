#include "base/posix/posix_terminal.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <utility>

namespace mb {

namespace {

constexpr int kQueryMilliseconds = 100;
constexpr const char* kHideCursor = "\x1b[?25l";
constexpr const char* kShowCursor = "\x1b[?25h";

void writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
    } else if (n < 0 && errno == EAGAIN) {
      pollfd ready = {fd, POLLOUT, 0};
      poll(&ready, 1, -1);
    } else if (n == 0 || errno != EINTR) {
      return;  // the terminal is gone; nobody is left to see the rest
    }
  }
}

std::string moveTo(int row, int column) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

// Glyphs 0 and 32 look the same.
unsigned char visible(unsigned char glyph) { return glyph == 0 ? ' ' : glyph; }

bool blank(const ScreenCell& cell) {
  return cell.kind == ScreenCell::kGlyph && visible(cell.glyph) == ' ';
}

bool looksAlike(const ScreenCell& a, const ScreenCell& b) {
  if (a.kind == ScreenCell::kGlyph && b.kind == ScreenCell::kGlyph) {
    return visible(a.glyph) == visible(b.glyph);
  }
  return a == b;
}

struct CursorReport {
  std::pair<int, int> position;
  size_t start;  // where in the bytes it begins
};

// The row and column of a cursor position report, ESC [ row ; column R,
// that the bytes end with.
std::optional<CursorReport> cursorReportAtEnd(const std::string& bytes) {
  const size_t at = bytes.rfind("\x1b[");
  if (at == std::string::npos || bytes.back() != 'R') return std::nullopt;
  int row = 0;
  int column = 0;
  int length = 0;
  if (std::sscanf(bytes.c_str() + at + 2, "%d;%dR%n", &row, &column, &length) != 2 ||
      at + 2 + static_cast<size_t>(length) != bytes.size()) {
    return std::nullopt;
  }
  return CursorReport{{row, column}, at};
}

// Reads what the terminal sends, a byte at a time, until it ends with a
// cursor position report or the time is up. The bytes before the report
// are keys typed ahead; they go to typed, and nothing after the report is
// read.
std::optional<std::pair<int, int>> awaitCursorReport(int input, std::string& typed) {
  using std::chrono::steady_clock;
  auto deadline = steady_clock::now() + std::chrono::milliseconds(kQueryMilliseconds);
  std::string answer;
  for (;;) {
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - steady_clock::now());
    pollfd ready = {input, POLLIN, 0};
    if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) break;
    char byte = 0;
    if (read(input, &byte, 1) != 1) break;
    answer += byte;
    if (auto report = cursorReportAtEnd(answer)) {
      typed += answer.substr(0, report->start);
      return report->position;
    }
  }
  typed += answer;
  return std::nullopt;
}

int lastContentRow(const Screen& screen) {
  for (int row = kScreenRows; row >= 1; --row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      if (!blank(screen.cell(row, column))) return row;
    }
  }
  return 0;
}

}  // namespace

PosixTerminal::PosixTerminal(int output, int input, GlyphEncoding encoding,
                             PosixWindowChanges* window)
    : output_(output), input_(input), encoding_(encoding), window_(window), tty_(isatty(output)) {}

std::optional<std::pair<int, int>> PosixTerminal::startPosition() {
  if (!tty_ || !isatty(input_)) return std::nullopt;
  pending_ += "\x1b[6n";
  flush();
  auto position = awaitCursorReport(input_, typedAhead_);
  if (position) streamColumn_ = std::clamp(position->second, 1, kScreenColumns);
  return position;
}

void PosixTerminal::streamGlyphs(std::string_view glyphs) {
  if (!tty_) return;
  for (char glyph : glyphs) {
    pending_ += glyphText(static_cast<unsigned char>(glyph), encoding_);
    ++streamColumn_;
  }
}

void PosixTerminal::streamCharacter(std::string_view text, int width) {
  if (!tty_) return;
  appendCell(pending_, ScreenCell::ofCharacter(text, width == 2));
  streamColumn_ += width;
}

void PosixTerminal::streamLineEnd() {
  if (!tty_) return;
  pending_ += "\r\n";
  streamColumn_ = 1;
}

void PosixTerminal::streamErase(int n) {
  if (!tty_) return;
  for (int i = 0; i < n; ++i) {
    if (streamColumn_ > 1) {
      pending_ += "\b \b";
      --streamColumn_;
    } else {
      // The echo wrapped: its cell is the last one of the row above.
      std::string lastColumn = "\x1b[" + std::to_string(kScreenColumns) + "G";
      pending_ += "\x1b[A" + lastColumn + " " + lastColumn;
      streamColumn_ = kScreenColumns;
    }
  }
}

void PosixTerminal::enterScreenMode() {
  screenMode_ = true;
  shown_.reset();
}

void PosixTerminal::draw(const Screen& screen) {
  if (!tty_) {
    shown_ = screen;
  } else if (screenMode_) {
    drawScreen(screen);
  }
  flush();
}

void PosixTerminal::bell() {
  if (!tty_) return;
  pending_ += '\a';
  flush();
}

void PosixTerminal::restore() {
  if (restored_) return;
  restored_ = true;
  if (!tty_) {
    if (shown_) writeText(*shown_);
  } else if (screenMode_ && noticeRows_ > 0) {
    pending_ += "\x1b[0m" + moveTo(noticeRows_, 1) + "\r\n" + kShowCursor;
  } else if (screenMode_ && shown_) {
    placeCursorBelow(*shown_);
  } else if (streamColumn_ != 1) {
    pending_ += "\r\n";
  }
  flush();
}

PosixTerminal::Size PosixTerminal::size() const {
  winsize window{};
  if (ioctl(output_, TIOCGWINSZ, &window) != 0 || window.ws_row == 0 || window.ws_col == 0) {
    return {kScreenRows, kScreenColumns};
  }
  return {window.ws_row, window.ws_col};
}

std::string PosixTerminal::takeTypedAhead() { return std::exchange(typedAhead_, {}); }

bool PosixTerminal::tooSmall() { return tty_ && screenMode_ && !fits(size()); }

void PosixTerminal::redrawWhole() {
  if (!tty_ || !screenMode_ || !model_) {
    if (window_) window_->take();
    return;
  }
  shown_.reset();
  noticeRows_ = 0;
  drawScreen(*model_);
  flush();
}

void PosixTerminal::drawScreen(const Screen& screen) {
  model_ = screen;
  const bool changed = window_ && window_->take();
  Size now = size();
  if (!fits(now)) return drawNotice(now, changed);
  if (changed || !shown_ || shownSize_ != now) clearDisplay(now);
  noticeRows_ = 0;
  std::string cells = changedCells(shown_ ? *shown_ : Screen(), screen);
  bool cursorMoved =
      !shown_ || shown_->row() != screen.row() || shown_->column() != screen.column();
  shown_ = screen;
  shownSize_ = now;
  if (cells.empty() && !cursorMoved) return;
  pending_ += kHideCursor + cells;
  pending_ += moveTo(screen.row(), screen.column());
  pending_ += kShowCursor;
}

// The lines of the notice, each cut to the window's width, as many as it
// has rows; drawn again only when the size changed.
void PosixTerminal::drawNotice(Size size, bool changed) {
  if (noticeRows_ > 0 && shownSize_ == size && !changed) return;
  clearDisplay(size);
  const std::string lines[] = {
      "The window must be at least",
      std::to_string(kScreenColumns) + " columns by " + std::to_string(kScreenRows) + " rows;",
      "it is now " + std::to_string(size.columns) + " columns",
      "by " + std::to_string(size.rows) + " rows.",
  };
  noticeRows_ = std::min(size.rows, static_cast<int>(std::size(lines)));
  for (int row = 1; row <= noticeRows_; ++row) {
    pending_ += moveTo(row, 1) + lines[row - 1].substr(0, static_cast<size_t>(size.columns));
  }
  pending_ += moveTo(1, 1);
  shownSize_ = size;
}

// Takes the display over for the screen (again after a resize). The first
// time, the shell's lines are first scrolled up into its scrollback.
void PosixTerminal::clearDisplay(Size size) {
  if (!cleared_) {
    for (int row = 0; row < size.rows; ++row) pending_ += "\r\n";
  }
  cleared_ = true;
  pending_ += "\x1b[H\x1b[2J";
  shown_.reset();
}

// Moves and glyphs for every run of cells that differs between the two
// screens, within the terminal's size. A wide character is drawn whole
// when either half differs; after a run of characters the cursor is
// placed anew.
std::string PosixTerminal::changedCells(const Screen& shown, const Screen& screen) const {
  std::string out;
  for (int row = 1; row <= kScreenRows; ++row) {
    bool placed = false;
    bool afterCharacters = false;
    for (int column = 1; column <= kScreenColumns;) {
      const ScreenCell& cell = screen.cell(row, column);
      const int span = cell.wide ? 2 : 1;
      bool changed = false;
      for (int half = 0; half < span; ++half) {
        changed =
            changed || !looksAlike(screen.cell(row, column + half), shown.cell(row, column + half));
      }
      const bool character = cell.kind != ScreenCell::kGlyph;
      if (changed && (!placed || (afterCharacters && !character))) out += moveTo(row, column);
      if (changed) appendCell(out, cell);
      placed = changed;
      afterCharacters = changed && character;
      column += span;
    }
  }
  return out;
}

void PosixTerminal::appendCell(std::string& out, const ScreenCell& cell) const {
  if (cell.kind == ScreenCell::kGlyph) {
    out += glyphText(visible(cell.glyph), encoding_);
  } else if (cell.kind == ScreenCell::kCharacter) {
    out += encoding_ == GlyphEncoding::kUtf8 ? cell.text : std::string(cell.wide ? 2 : 1, '?');
  }
}

void PosixTerminal::placeCursorBelow(const Screen& screen) {
  int row = std::min(lastContentRow(screen), size().rows);
  pending_ += "\x1b[0m";
  pending_ += row > 0 ? moveTo(row, 1) + "\r\n" : moveTo(1, 1);
  pending_ += kShowCursor;
}

void PosixTerminal::writeText(const Screen& screen) {
  int rows = lastContentRow(screen);
  for (int row = 1; row <= rows; ++row) {
    int end = kScreenColumns;
    while (end > 0 && blank(screen.cell(row, end))) --end;
    for (int column = 1; column <= end; ++column) appendCell(pending_, screen.cell(row, column));
    pending_ += '\n';
  }
}

void PosixTerminal::flush() {
  writeAll(output_, pending_);
  pending_.clear();
}

}  // namespace mb
