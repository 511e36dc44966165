#include "base/posix/posix_terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>

namespace mb {
namespace {

// Collects bytes until none arrive for 20 ms, so an empty result means that nothing was sent
// within that time. The poll keeps the read from blocking when there is nothing to read.
std::string readAvailable(int fd) {
  std::string bytes;
  pollfd ready = {fd, POLLIN, 0};
  while (poll(&ready, 1, 20) > 0) {
    char buffer[4096];
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
  }
  return bytes;
}

// A pseudo-terminal of a given size whose slave side passes bytes
// unchanged, so the master sees exactly what the terminal was sent.
class Pty {
 public:
  explicit Pty(int rows = 25, int columns = 80) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    grantpt(master_);
    unlockpt(master_);
    slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
    termios modes{};
    tcgetattr(slave_, &modes);
    // Without raw modes the line discipline could turn \n into \r\n on output, and echo or hold
    // back the bytes given to answer().
    cfmakeraw(&modes);
    tcsetattr(slave_, TCSANOW, &modes);
    resize(rows, columns);
  }
  ~Pty() {
    close(slave_);
    close(master_);
  }
  int slave() const { return slave_; }
  void resize(int rows, int columns) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    // The slave is opened with O_NOCTTY, so it does not become this process's controlling terminal
    // and the resize sends the test no SIGWINCH; tests raise it themselves.
    ioctl(master_, TIOCSWINSZ, &size);
  }
  // What the terminal received since the last call.
  std::string received() { return readAvailable(master_); }
  // Bytes the terminal sends back, as if typed.
  void answer(const std::string& bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

 private:
  int master_ = -1;
  int slave_ = -1;
};

class Pipe {
 public:
  Pipe() { EXPECT_EQ(pipe(fds_), 0); }
  ~Pipe() {
    close(fds_[0]);
    close(fds_[1]);
  }
  int writer() const { return fds_[1]; }
  std::string received() { return readAvailable(fds_[0]); }

 private:
  int fds_[2] = {-1, -1};
};

// The line ends that scroll the shell's lines of a window this high away.
std::string scrollAway(int rows) {
  std::string lines;
  for (int i = 0; i < rows; ++i) lines += "\r\n";
  return lines;
}
// Matches the default height of Pty; a window of another height needs its own scrollAway().
const std::string kScrollAway = scrollAway(25);

// Leaves the cursor after the last glyph, which a following draw reports; a test that expects it
// elsewhere places it again.
void putText(Screen& screen, int row, int column, const std::string& glyphs) {
  screen.placeCursor(row, column);
  for (char glyph : glyphs) screen.put(static_cast<unsigned char>(glyph));
}

TEST(PosixTerminalTest, StreamsLikeATeletype) {
  Pty pty;
  PosixTerminal terminal(pty.slave(), pty.slave(), GlyphEncoding::kUtf8);
  // ESC and BEL as data must come out as the glyphs ← and •, not clear the display or ring.
  terminal.streamGlyphs("Unable\x1b[2J\x07");
  terminal.streamLineEnd();
  terminal.streamGlyphs("ab");
  terminal.streamErase(1);
  // Outside screen mode draw() paints no cells, but it flushes what the stream calls have queued.
  terminal.draw(Screen());
  EXPECT_EQ(pty.received(), "Unable←[2J•\r\nab\b \b");
  terminal.restore();
  EXPECT_EQ(pty.received(), "\r\n") << "the unfinished line ends";
}

TEST(PosixTerminalTest, ErasesAnEchoAcrossItsWrap) {
  Pty pty;
  PosixTerminal terminal(pty.slave(), pty.slave(), GlyphEncoding::kAscii);
  terminal.streamGlyphs(std::string(80, 'x'));
  terminal.streamLineEnd();
  terminal.streamGlyphs("y");
  // The first erase takes the y, from column 2 back to 1. The second finds column 1, so it goes up
  // a row and blanks column 80. The third is a plain backspace again, from 80 to 79.
  terminal.streamErase(3);
  terminal.draw(Screen());
  EXPECT_EQ(pty.received(), std::string(80, 'x') + "\r\ny\b \b\x1b[A\x1b[80G \x1b[80G\b \b");
}

TEST(PosixTerminalTest, DrawsOnlyWhatChanged) {
  Pty pty;
  PosixTerminal terminal(pty.slave(), pty.slave(), GlyphEncoding::kUtf8);
  Screen screen;
  putText(screen, 2, 3, "Hi\x1b[31m");
  putText(screen, 25, 79, "\x01\xdb");
  screen.placeCursor(2, 5);
  terminal.enterScreenMode();
  terminal.draw(screen);
  EXPECT_EQ(pty.received(), kScrollAway +
                                "\x1b[H\x1b[2J\x1b[?25l\x1b[2;3HHi←[31m\x1b[25;79H☺█"
                                "\x1b[2;5H\x1b[?25h");

  putText(screen, 2, 4, "o");
  // The o moved the cursor to column 5, where the ESC glyph stands. Both cells changed, so they go
  // out as one run after a single move.
  screen.put(0);  // over the ESC glyph: a zero glyph shows as a blank
  // The blank between x and y equals what is shown, so it splits the row into two runs, each with
  // its own move.
  putText(screen, 3, 1, "x y");
  screen.placeCursor(4, 1);
  terminal.draw(screen);
  EXPECT_EQ(pty.received(), "\x1b[?25l\x1b[2;4Ho \x1b[3;1Hx\x1b[3;3Hy\x1b[4;1H\x1b[?25h");

  // A space replaces the zero glyph, which looks the same, and the cursor returns to 4;1, so
  // draw() has neither cells nor a move to send.
  putText(screen, 2, 5, " ");
  screen.placeCursor(4, 1);
  terminal.draw(screen);
  EXPECT_EQ(pty.received(), "") << "nothing visible changed";

  terminal.restore();
  // Row 25 holds glyphs, so it is the last content row, and the line end there scrolls the display
  // up by one.
  EXPECT_EQ(pty.received(), "\x1b[0m\x1b[25;1H\r\n\x1b[?25h");
}

// While the window is smaller than the screen, the display shows how
// large it must be, in what fits; once it is large enough, the screen.
TEST(PosixTerminalTest, ATooSmallWindowShowsTheNoticeUntilItIsLargeEnough) {
  Pty pty(20, 60);
  PosixWindowChanges window;
  PosixTerminal terminal(pty.slave(), pty.slave(), GlyphEncoding::kAscii, &window);
  Screen screen;
  putText(screen, 2, 8, "abc");
  terminal.enterScreenMode();
  terminal.draw(screen);
  EXPECT_EQ(pty.received(), scrollAway(20) +
                                "\x1b[H\x1b[2J"
                                "\x1b[1;1HThe window must be at least"
                                "\x1b[2;1H80 columns by 25 rows;"
                                "\x1b[3;1Hit is now 60 columns"
                                "\x1b[4;1Hby 20 rows.\x1b[1;1H");
  EXPECT_TRUE(terminal.tooSmall());
  // Not drawn now, but kept as the latest screen: it appears when the window has grown.
  putText(screen, 3, 1, "more");
  terminal.draw(screen);
  EXPECT_EQ(pty.received(), "") << "the notice stands";

  pty.resize(3, 10);
  // raise() returns after the handler has run, so the change is already noted when redrawWhole()
  // looks.
  std::raise(SIGWINCH);
  terminal.redrawWhole();
  // Three rows hold three of the four lines, each cut to 10 characters. The shell's lines are not
  // scrolled away a second time.
  EXPECT_EQ(pty.received(),
            "\x1b[H\x1b[2J\x1b[1;1HThe window\x1b[2;1H80 columns\x1b[3;1Hit is now \x1b[1;1H");

  pty.resize(25, 80);
  std::raise(SIGWINCH);
  // tooSmall() asks for the size afresh, so it is right even before the redraw.
  EXPECT_FALSE(terminal.tooSmall());
  terminal.redrawWhole();
  EXPECT_EQ(pty.received(), "\x1b[H\x1b[2J\x1b[?25l\x1b[2;8Habc\x1b[3;1Hmore\x1b[3;5H\x1b[?25h");
  terminal.restore();
  EXPECT_EQ(pty.received(), "\x1b[0m\x1b[3;1H\r\n\x1b[?25h");
}

// The terminal may have reflowed or cleared the display: after a change
// of size, even back to the same size, and on Ctrl-L, all is drawn again.
TEST(PosixTerminalTest, AChangeOfSizeOrCtrlLDrawsTheWholeScreen) {
  Pty pty;
  PosixWindowChanges window;
  PosixTerminal terminal(pty.slave(), pty.slave(), GlyphEncoding::kAscii, &window);
  Screen screen;
  putText(screen, 1, 1, "x");
  terminal.enterScreenMode();
  terminal.draw(screen);
  pty.received();
  const std::string whole = "\x1b[H\x1b[2J\x1b[?25l\x1b[1;1Hx\x1b[1;2H\x1b[?25h";
  // The size is still 25 by 80, so the noted signal alone causes the full redraw.
  std::raise(SIGWINCH);
  terminal.draw(screen);
  EXPECT_EQ(pty.received(), whole) << "a change noted at a draw";
  std::raise(SIGWINCH);
  terminal.redrawWhole();
  EXPECT_EQ(pty.received(), whole) << "a change noted while waiting for a key";
  terminal.redrawWhole();
  EXPECT_EQ(pty.received(), whole) << "Ctrl-L";
  // The redraws consumed the noted change and recorded what is shown, so an unchanged screen sends
  // nothing.
  terminal.draw(screen);
  EXPECT_EQ(pty.received(), "");
}

// Characters of UTF-8 text: a wide one is drawn whole when either half
// changes, and after each run of characters the cursor is placed again.
TEST(PosixTerminalTest, RedrawsWideCharactersWholeAndPlacesTheCursorAfterThem) {
  Pty pty;
  PosixTerminal terminal(pty.slave(), pty.slave(), GlyphEncoding::kUtf8);
  Screen screen;
  screen.placeCursor(1, 1);
  screen.putGlyphs("a");
  screen.putCharacter("東", 2);
  screen.putCharacter("e\xCC\x81", 1);
  screen.putGlyphs("b");
  screen.placeCursor(1, 79);
  screen.putCharacter("京", 2);  // columns 79 and 80
  screen.putCharacter("大", 2);
  terminal.enterScreenMode();
  terminal.draw(screen);
  EXPECT_EQ(pty.received(), kScrollAway +
                                "\x1b[H\x1b[2J\x1b[?25l\x1b[1;1Ha東e\xCC\x81\x1b[1;5Hb"
                                "\x1b[1;79H京\x1b[2;1H大\x1b[2;3H\x1b[?25h");

  screen.placeCursor(1, 3);  // the right half of 東: its left half goes too
  screen.putGlyphs("x");
  screen.placeCursor(2, 1);
  screen.putCharacter("✓", 1);  // over the left half of 大
  screen.placeCursor(2, 3);
  terminal.draw(screen);
  EXPECT_EQ(pty.received(), "\x1b[?25l\x1b[1;2H x\x1b[2;1H✓\x1b[2;2H \x1b[2;3H\x1b[?25h");

  screen.placeCursor(2, 79);
  screen.putGlyphs("y");
  screen.putCharacter("語", 2);  // would start in column 80: it stays blank
  terminal.draw(screen);
  EXPECT_EQ(pty.received(), "\x1b[?25l\x1b[2;79Hy\x1b[3;1H語\x1b[3;3H\x1b[?25h");
}

// A terminal whose locale is not UTF-8 gets a '?' for every column of a
// character, on the screen, in the stream and in the last screen's text.
TEST(PosixTerminalTest, ShowsCharactersAsQuestionMarksWithoutUtf8) {
  Pty pty;
  PosixTerminal terminal(pty.slave(), pty.slave(), GlyphEncoding::kAscii);
  terminal.streamCharacter("東", 2);
  terminal.streamCharacter("é", 1);
  terminal.streamErase(3);
  Screen screen;
  screen.putCharacter("東", 2);
  screen.putGlyphs("\x82");
  terminal.enterScreenMode();
  terminal.draw(screen);
  EXPECT_EQ(pty.received(), "???\b \b\b \b\b \b" + kScrollAway +
                                "\x1b[H\x1b[2J\x1b[?25l\x1b[1;1H??\x1b[1;3H?\x1b[1;4H\x1b[?25h");

  for (GlyphEncoding encoding : {GlyphEncoding::kUtf8, GlyphEncoding::kAscii}) {
    Pipe pipe;
    PosixTerminal onPipe(pipe.writer(), pipe.writer(), encoding);
    onPipe.draw(screen);
    onPipe.restore();
    EXPECT_EQ(pipe.received(), encoding == GlyphEncoding::kUtf8 ? "東é\n" : "???\n");
  }
}

TEST(PosixTerminalTest, AsksTheTerminalForTheStartPosition) {
  Pty pty;
  // Queued before the question is asked, so the wait finds it at once and does not depend on
  // timing.
  pty.answer("\x1b[7;12R");
  PosixTerminal terminal(pty.slave(), pty.slave(), GlyphEncoding::kAscii);
  EXPECT_EQ(terminal.startPosition(), std::make_pair(7, 12));
  EXPECT_EQ(pty.received(), "\x1b[6n");
}

// Keys typed before the answer are the keyboard's; what follows the
// answer is not read.
TEST(PosixTerminalTest, KeepsTheKeysTypedAheadOfTheAnswer) {
  Pty pty;
  // A typed 1, a left arrow, a carriage return, then the report and two more keys. The arrow also
  // begins with ESC [ but does not end in R, so it is not taken for the report.
  pty.answer("1\x1b[D\r\x1b[3;4Rls");
  PosixTerminal terminal(pty.slave(), pty.slave(), GlyphEncoding::kAscii);
  EXPECT_EQ(terminal.startPosition(), std::make_pair(3, 4));
  EXPECT_EQ(terminal.takeTypedAhead(), "1\x1b[D\r");
  EXPECT_EQ(terminal.takeTypedAhead(), "");
  EXPECT_EQ(readAvailable(pty.slave()), "ls");

  Pty silent;
  silent.answer("ab");
  PosixTerminal unanswered(silent.slave(), silent.slave(), GlyphEncoding::kAscii);
  EXPECT_EQ(unanswered.startPosition(), std::nullopt);
  EXPECT_EQ(unanswered.takeTypedAhead(), "ab") << "no answer: all of it was typed";
}

TEST(PosixTerminalTest, GivesUpOnATerminalThatDoesNotAnswer) {
  Pty pty;
  PosixTerminal terminal(pty.slave(), pty.slave(), GlyphEncoding::kAscii);
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(terminal.startPosition(), std::nullopt);
  // The wait is limited to 100 ms; the wider bound leaves room for a slow machine.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

TEST(PosixTerminalTest, RingsTheBellOnlyOnATerminal) {
  Pty pty;
  Pipe pipe;
  PosixTerminal onTerminal(pty.slave(), pty.slave(), GlyphEncoding::kAscii);
  PosixTerminal onPipe(pipe.writer(), pipe.writer(), GlyphEncoding::kAscii);
  onTerminal.bell();
  onPipe.bell();
  EXPECT_EQ(pty.received(), "\a");
  EXPECT_EQ(pipe.received(), "");
}

// Without a terminal nothing is drawn; the end writes the last screen.
TEST(PosixTerminalTest, WritesTheLastScreenAsTextWithoutATerminal) {
  // Without a terminal, entering screen mode must make no difference to the result.
  for (bool screenMode : {false, true}) {
    Pipe pipe;
    PosixTerminal terminal(pipe.writer(), pipe.writer(), GlyphEncoding::kUtf8);
    EXPECT_EQ(terminal.startPosition(), std::nullopt);
    Screen screen;
    // Streamed glyphs are dropped here, so they must not turn up in the final text.
    terminal.streamGlyphs("streamed");
    terminal.streamLineEnd();
    if (screenMode) terminal.enterScreenMode();
    putText(screen, 2, 1, "Area Number >");
    putText(screen, 4, 3, "\x1b[H  ");
    putText(screen, 5, 80, "\xdb");
    terminal.draw(screen);
    putText(screen, 2, 14, "0");
    terminal.draw(screen);
    EXPECT_EQ(pipe.received(), "") << "screen mode " << screenMode;
    terminal.restore();
    // Empty rows 1 and 3 stay as empty lines and row 4 loses its two trailing blanks. Row 5 keeps
    // 79 blanks before its glyph in column 80, and the empty rows below it are left out.
    EXPECT_EQ(pipe.received(), "\nArea Number >0\n\n  ←[H\n" + std::string(79, ' ') + "█\n")
        << "screen mode " << screenMode;
  }
}

}  // namespace
}  // namespace mb
