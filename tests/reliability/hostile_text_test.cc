// Packet lines that carry terminal escape sequences, lines of 100 kB and
// every byte value: filed byte for byte, shown as glyphs, and never sent
// to a real terminal as anything but glyphs.
#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "base/cp437.h"
#include "base/posix/posix_terminal.h"
#include "base/text.h"
#include "importer/import_test_support.h"
#include "importer/importer.h"
#include "reader/reader.h"
#include "reader/reader_test_support.h"

namespace mb::reliability {
namespace {

using importer::testing::Message;
using importer::testing::Packet;
using testing::TestPlatform;

struct HostileLine {
  const char* name;
  std::string bytes;
};

// Lines whose only acting character is the bell: the rest shows as one
// glyph per byte.
const std::vector<HostileLine> kShownWhole = {
    {"CSI colour", "\x1b[31mRED\x1b[0m\x1b[1;5;7m"},
    {"OSC title", "\x1b]0;owned\x07\x1b]2;again\x1b\\"},
    {"cursor moves", "\x1b[2J\x1b[H\x1b[10;10Hmoved\x1b[A\0337\0338"},
    {"DCS", "\x1bP1$qm\x1b\\\x1bPq#0;2;0;0;0\x1b\\"},
    {"C1 controls", "\23331m\2332J\2350;t\x9c\x90q\x9c\x85"},
};

// Every byte but CR, which ends a line, and Ctrl-Z, which ends the data.
std::string everyByte() {
  std::string bytes;
  for (int b = 0; b < 256; ++b) {
    if (b != '\r' && b != 26) bytes += static_cast<char>(b);
  }
  return bytes;
}

// 100 000 bytes of escape sequences, read back in pieces of 255.
std::string hundredKilobytes() {
  std::string bytes;
  while (bytes.size() < 100000) bytes += "\x1b]0;x\x07\2332J";
  bytes.resize(100000);
  return bytes;
}

std::vector<std::string> piecesOf(const std::string& line) {
  std::vector<std::string> pieces;
  for (size_t at = 0; at < line.size(); at += kMaxLine) pieces.push_back(line.substr(at, kMaxLine));
  return pieces;
}

Message echoMessage(std::vector<std::string> body) {
  body.push_back(std::string(importer::testing::kOrigin));
  return {.tag = "ECHO", .body = body};
}

const Message kHostileHeader = {.tag = "ECHO",
                                .from = "\x1b[5mBlinker",
                                .to = "\2332JAll",
                                .subject = "\x1b]0;subject\x07\x1b[8mhidden",
                                .date = "\x1b[H07-10-88",
                                .body = {"\x1b[?1049h", std::string(importer::testing::kOrigin)}};

// The messages of the packet in their slots: the shown-whole lines, the
// hostile header, every byte, 100 kB.
std::vector<Message> hostileMessages() {
  std::vector<Message> messages;
  for (const HostileLine& line : kShownWhole) messages.push_back(echoMessage({line.bytes}));
  messages.push_back(kHostileHeader);
  messages.push_back(echoMessage({everyByte()}));
  messages.push_back(echoMessage({hundredKilobytes()}));
  return messages;
}

// The messages as the importer stores them: long lines in pieces.
Message asStored(Message m) {
  std::vector<std::string> body;
  for (const std::string& line : m.body) {
    for (const std::string& piece : piecesOf(line)) body.push_back(piece);
  }
  m.body = body;
  return m;
}

void importHostileMessages(TestPlatform& test) {
  test.makeDir("MAIL/ECHO");
  importer::testing::writeAreas(test, {importer::testing::areaRecord("ECHO", "MAIL\\ECHO", 20)});
  Packet packet;
  for (const Message& m : hostileMessages()) packet.message(m);
  test.writeFile("MSGINPUT.DAT", packet.bytes());
  ASSERT_EQ(importer::run(test.platform()), 0) << test.screen();
}

std::vector<std::string> rowsOf(const std::string& screen) {
  std::vector<std::string> rows;
  for (size_t at = 0; at < screen.size();) {
    size_t end = screen.find('\n', at);
    rows.push_back(screen.substr(at, end - at));
    at = end + 1;
  }
  return rows;
}

std::string withoutBells(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '\x07'), text.end());
  return text;
}

TEST(HostileTextTest, IsFiledByteForByte) {
  TestPlatform test;
  importHostileMessages(test);
  int slot = 0;
  for (const Message& m : hostileMessages()) {
    std::string name = "MAIL/ECHO/" + std::to_string(++slot) + ".MSG";
    EXPECT_EQ(test.readFile(name), importer::testing::storedFile(asStored(m))) << name;
  }
}

// Each message opened by its number from the area's command prompt.
TEST(HostileTextTest, ShowsAsGlyphsInTheReader) {
  TestPlatform test;
  importHostileMessages(test);
  std::vector<std::string> answers = {"1"};
  for (size_t slot = 1; slot <= kShownWhole.size() + 1; ++slot) {
    answers.push_back(std::to_string(slot));
  }
  answers.push_back("X");
  auto run = reader::testing::runReader(test, answers);
  ASSERT_EQ(run.status, 0);
  for (size_t i = 0; i < kShownWhole.size(); ++i) {
    SCOPED_TRACE(kShownWhole[i].name);
    EXPECT_EQ(rowsOf(run.screens[i + 2]).at(4), withoutBells(kShownWhole[i].bytes));
  }
  std::vector<std::string> header = rowsOf(run.screens[kShownWhole.size() + 2]);
  EXPECT_EQ(header.at(0),
            "From: " + padTo(kHostileHeader.from, 20) + blanks(33) + kHostileHeader.date);
  EXPECT_EQ(header.at(1).substr(0, 24), "To: " + padTo(kHostileHeader.to, 20));
  EXPECT_EQ(header.at(2), "Subject: " + withoutBells(kHostileHeader.subject));
  EXPECT_EQ(header.at(4), kHostileHeader.body[0]);
}

// A pseudo-terminal of 25 by 80 whose output is collected as it comes,
// so that a program writing to it never waits.
class CollectedPty {
 public:
  CollectedPty() {
    termios raw{};
    cfmakeraw(&raw);
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    EXPECT_EQ(openpty(&master_, &slave_, nullptr, &raw, &size), 0);
    collector_ = std::thread([this] {
      char buffer[4096];
      for (ssize_t n; (n = read(master_, buffer, sizeof buffer)) > 0;) {
        received_.append(buffer, static_cast<size_t>(n));
      }
    });
  }
  ~CollectedPty() {
    if (slave_ >= 0) close(slave_);
    if (collector_.joinable()) collector_.join();
    close(master_);
  }
  int slave() const { return slave_; }
  // Everything the terminal was sent; the terminal side is closed.
  const std::string& received() {
    close(slave_);
    slave_ = -1;
    collector_.join();
    return received_;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::thread collector_;
  std::string received_;
};

// The sequences the terminal layer itself sends: cursor placement,
// clearing, showing and hiding the cursor, resetting attributes, the
// moves of an erased echo, the cursor position query.
const std::regex kOwnSequence(R"(\x1b\[(\d+;\d+H|H|2J|\?25[lh]|0m|A|\d+G|6n))");

// Decodes UTF-8; false on a malformed sequence.
bool codePoints(const std::string& text, std::vector<char32_t>& points) {
  for (size_t at = 0; at < text.size();) {
    auto lead = static_cast<unsigned char>(text[at]);
    size_t length = lead < 0x80       ? 1
                    : lead >> 5 == 6  ? 2
                    : lead >> 4 == 14 ? 3
                    : lead >> 3 == 30 ? 4
                                      : 0;
    if (length == 0 || at + length > text.size()) return false;
    char32_t point = length == 1 ? lead : lead & (0x7f >> length);
    for (size_t i = 1; i < length; ++i) {
      auto next = static_cast<unsigned char>(text[at + i]);
      if (next >> 6 != 2) return false;
      point = point << 6 | (next & 0x3f);
    }
    points.push_back(point);
    at += length;
  }
  return true;
}

// Apart from the terminal's own sequences the output is glyphs and the
// line ends, backspaces and bells of the layer: no ESC, no other C0 or
// C1 control, no DEL, and in the ASCII fallback nothing above 127.
::testing::AssertionResult onlyGlyphsAndOwnSequences(const std::string& output,
                                                     GlyphEncoding encoding) {
  std::string text = std::regex_replace(output, kOwnSequence, "");
  std::vector<char32_t> points;
  if (encoding == GlyphEncoding::kAscii) {
    for (char c : text) points.push_back(static_cast<unsigned char>(c));
  } else if (!codePoints(text, points)) {
    return ::testing::AssertionFailure() << "malformed UTF-8 reached the terminal";
  }
  for (char32_t point : points) {
    bool layers = point == '\r' || point == '\n' || point == '\b' || point == '\a';
    bool control = point < 0x20 || point == 0x7f || (point >= 0x80 && point < 0xa0);
    bool beyondAscii = encoding == GlyphEncoding::kAscii && point > 0x7f;
    if ((control && !layers) || beyondAscii) {
      return ::testing::AssertionFailure()
             << "the byte or code point " << static_cast<unsigned>(point)
             << " reached the terminal raw";
    }
  }
  return ::testing::AssertionSuccess();
}

std::string glyphsOf(const std::string& bytes, GlyphEncoding encoding) {
  std::string glyphs;
  for (char c : withoutBells(bytes)) glyphs += glyphText(static_cast<unsigned char>(c), encoding);
  return glyphs;
}

// A clock whose steady seconds move on at every look, so that the
// console draws at every chance it gets.
class EagerDrawingClock : public testing::FakeClock {
 public:
  double steadySeconds() override { return steady += 1; }
};

// Runs the program on a real terminal layer over a pseudo-terminal; keys
// and files as in the test. Returns everything the terminal was sent.
std::string onRealTerminal(TestPlatform& test, int (*run)(Platform&), GlyphEncoding encoding) {
  CollectedPty pty;
  int noAnswers[2];
  EXPECT_EQ(pipe(noAnswers), 0);  // no cursor position query waits
  {
    PosixTerminal terminal(pty.slave(), noAnswers[0], encoding);
    EagerDrawingClock clock;
    Platform platform{terminal,        test.keyboard, clock,           test.environment,
                      test.fileSystem, test.devices,  test.interrupts, test.notes};
    run(platform);
  }
  close(noAnswers[0]);
  close(noAnswers[1]);
  return pty.received();
}

class HostileTextOnTerminalTest : public ::testing::TestWithParam<GlyphEncoding> {};

// The importer shows the packet's preamble on the console, and the tag
// at its undefined-area question.
TEST_P(HostileTextOnTerminalTest, ThePreambleAndAnUndefinedTagShowAsGlyphs) {
  GlyphEncoding encoding = GetParam();
  TestPlatform test;
  importer::testing::writeAreas(test, {importer::testing::areaRecord("ECHO", "MAIL\\ECHO", 20)});
  Packet packet;
  for (const HostileLine& line : kShownWhole) packet.line(line.bytes);
  packet.line(everyByte()).line(hundredKilobytes());
  const std::string tag = "\x1b]0;t\x07\2332J\x1b[H";
  packet.message({.tag = tag});
  test.writeFile("MSGINPUT.DAT", packet.bytes());
  std::string output = onRealTerminal(test, importer::run, encoding);
  EXPECT_TRUE(onlyGlyphsAndOwnSequences(output, encoding));
  for (const HostileLine& line : kShownWhole) {
    EXPECT_NE(output.find(glyphsOf(line.bytes, encoding)), std::string::npos) << line.name;
  }
  EXPECT_NE(output.find(glyphsOf(tag, encoding)), std::string::npos) << "the tag";
}

// The reader shows the hostile header and body of a message.
TEST_P(HostileTextOnTerminalTest, AMessageShowsAsGlyphs) {
  GlyphEncoding encoding = GetParam();
  TestPlatform test;
  importHostileMessages(test);
  test.keyboard.type("1\n" + std::to_string(kShownWhole.size() + 1) + "\nX\n");
  std::string output = onRealTerminal(test, reader::run, encoding);
  EXPECT_TRUE(onlyGlyphsAndOwnSequences(output, encoding));
  for (const std::string& shown :
       {kHostileHeader.from, kHostileHeader.to, kHostileHeader.subject, kHostileHeader.body[0]}) {
    EXPECT_NE(output.find(glyphsOf(shown, encoding)), std::string::npos) << shown;
  }
}

// A UTF-8 message whose text holds C1 codes, bidirectional and other
// invisible format characters: they reach the terminal as U+FFFD (as '?'
// without UTF-8), never as what they are; its characters reach it whole.
TEST_P(HostileTextOnTerminalTest, AUtf8MessageReachesTheTerminalAsCharactersOnly) {
  GlyphEncoding encoding = GetParam();
  TestPlatform test;
  reader::testing::writeAreas(test,
                              {reader::testing::areaRecord("General", "MAIL\\ECHO1", 10, 0, 1)});
  test.makeDir("MAIL/ECHO1");
  const std::string hostile =
      "\xC2\x85\xC2\x9B"
      "2J\xE2\x80\xAE"
      "dir\xE2\x81\xA6\xE2\x80\x8B\xEF\xBB\xBF\xE2\x80\xA8|";
  test.writeFile("MAIL/ECHO1/1.MSG",
                 reader::testing::messageBytes({"Jos\xC3\xA9", "\xE6\x9D\xB1", "07-13-88", hostile},
                                               {hostile + "caf\xC3\xA9\xE6\x9D\xB1"}));
  test.keyboard.type("1\nN\nX\n");
  std::string output = onRealTerminal(test, reader::run, encoding);
  EXPECT_TRUE(onlyGlyphsAndOwnSequences(output, encoding));
  // The cursor is placed again after each character: the text is read
  // without the terminal's sequences.
  const std::string text = std::regex_replace(output, kOwnSequence, "");
  std::vector<char32_t> points;
  ASSERT_TRUE(codePoints(text, points));
  for (char32_t point : points) {
    bool format = (point >= 0x200B && point <= 0x200F) || (point >= 0x2028 && point <= 0x202E) ||
                  (point >= 0x2066 && point <= 0x2069) || point == 0xFEFF;
    EXPECT_FALSE(format) << "the format character " << static_cast<unsigned>(point);
  }
  const bool utf8 = encoding == GlyphEncoding::kUtf8;
  const std::string replaced = utf8 ? "\xEF\xBF\xBD" : "?";
  const std::string shown = replaced + replaced + "2J" + replaced + "dir" + replaced + replaced +
                            replaced + replaced + "|";
  EXPECT_NE(text.find(shown + (utf8 ? "caf\xC3\xA9\xE6\x9D\xB1" : "caf???")), std::string::npos);
  EXPECT_NE(text.find(utf8 ? "Jos\xC3\xA9" : "Jos?"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Reliability, HostileTextOnTerminalTest,
                         ::testing::Values(GlyphEncoding::kUtf8, GlyphEncoding::kAscii),
                         [](const ::testing::TestParamInfo<GlyphEncoding>& encoding) {
                           return encoding.param == GlyphEncoding::kUtf8 ? "Utf8" : "Ascii";
                         });

}  // namespace
}  // namespace mb::reliability
