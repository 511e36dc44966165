#include "base/files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "base/failure.h"
#include "base/record_fields.h"
#include "base/session.h"
#include "base/testing/failure_of.h"
#include "base/testing/test_platform.h"

namespace mb {
namespace {

using testing::failureOf;

class FilesTest : public ::testing::Test {
 protected:
  Files& files() { return session.files(); }
  // Every line readLine gives for these bytes, to the end of the data.
  std::vector<std::string> linesOf(const std::string& bytes) {
    test.writeFile("IN.TXT", bytes);
    f1 = files().openFile("IN.TXT", OpenMode::kInput);
    return linesToTheEnd();
  }
  // The same after the line rule has been decided over the bytes.
  std::vector<std::string> packetLinesOf(const std::string& bytes, LineEnds rule) {
    test.writeFile("IN.TXT", bytes);
    f1 = files().openFile("IN.TXT", OpenMode::kInput);
    EXPECT_EQ(f1.decideLineEnds(), rule) << bytes.substr(0, 20);
    return linesToTheEnd();
  }
  std::vector<std::string> linesToTheEnd() {
    std::vector<std::string> lines;
    while (!f1.atEnd()) lines.push_back(f1.readLine());
    f1.close();
    return lines;
  }

  testing::TestPlatform test;
  Session session{test.platform()};
  File f1, f2, f3, f7;
};

using Lines = std::vector<std::string>;

TEST_F(FilesTest, ReadLineByteSequences) {
  struct Case {
    std::string bytes;
    Lines lines;
  };
  // A line stops at 255 characters before its end is looked for: 255 y's and a CR LF give the full
  // line and then an empty one, while 300 x's give 255 and 45. A line feed counts as an end only
  // after a carriage return; elsewhere it is text, and so is a carriage return straight after such
  // a line feed. The literals are split after \x1a because the letters a to f that follow would be
  // read as more hex digits.
  const Case cases[] = {
      {std::string(300, 'x') + "\r\n", {std::string(255, 'x'), std::string(45, 'x')}},
      {"ab\r\n\r\ncd\r\n", {"ab", "", "cd"}},
      {"ab\ncd\r\n", {"ab\ncd"}},
      {"ab\rcd", {"ab", "cd"}},
      {"ab\r\n\n\ncd", {"ab", "cd"}},
      {"ab\n\rcd\r", {"ab\n\rcd"}},
      {"ab\x1a"
       "cd\r\n",
       {"ab"}},
      {"\x1a"
       "ab",
       {}},
      {"", {}},
      {std::string(255, 'y') + "\r\n", {std::string(255, 'y'), ""}},
      {std::string(600, 'n'), {std::string(255, 'n'), std::string(255, 'n'), std::string(90, 'n')}},
  };
  for (const Case& c : cases) EXPECT_EQ(linesOf(c.bytes), c.lines) << c.bytes.substr(0, 20);
}

std::string repeated(std::string_view piece, size_t times) {
  std::string text;
  for (size_t i = 0; i < times; ++i) text += piece;
  return text;
}

// A UTF-8 line longer than 255 bytes is split where a code point begins,
// so that every piece is UTF-8; whether it is UTF-8 is judged over the
// whole line. Code page 437 and ASCII lines are split every 255 bytes.
// The position after each piece is where the next one begins.
TEST_F(FilesTest, LongUtf8LinesSplitWhereACodePointBegins) {
  const std::string e = "\xC3\xA9";
  const std::string east = "\xE6\x9D\xB1";
  struct Case {
    const char* name;
    std::string line;
    Lines pieces;
  } const cases[] = {
      {"two-byte letters", repeated(e, 150), {repeated(e, 127), repeated(e, 23)}},
      {"three-byte letters that fall on the boundary",
       repeated(east, 100),
       {repeated(east, 85), repeated(east, 15)}},
      {"three pieces", repeated(e, 300), {repeated(e, 127), repeated(e, 127), repeated(e, 46)}},
      {"an ASCII start",
       std::string(254, 'a') + repeated(e, 10),
       {std::string(254, 'a'), repeated(e, 10)}},
      {"a code page 437 byte at the end",
       repeated(e, 150) + "\x82",
       {repeated(e, 127) + "\xC3", "\xA9" + repeated(e, 22) + "\x82"}},
      {"code page 437", repeated("\x82", 300), {repeated("\x82", 255), repeated("\x82", 45)}},
      {"a cut sequence at the line's end",
       repeated(e, 127) + "\xE6\x9D",
       {repeated(e, 127), "\xE6\x9D"}},
  };
  for (const LineEnds rule : {LineEnds::kCarriageReturn, LineEnds::kLineFeed}) {
    const std::string end = rule == LineEnds::kLineFeed ? "\n" : "\r\n";
    for (const Case& c : cases) {
      test.writeFile("IN.TXT", c.line + end + "next" + end);
      f1 = files().openFile("IN.TXT", OpenMode::kInput);
      f1.useLineEnds(rule);
      int64_t taken = 0;
      for (const std::string& piece : c.pieces) {
        EXPECT_EQ(f1.readLine(), piece) << c.name;
        taken += std::ssize(piece);
        if (&piece != &c.pieces.back()) {
          EXPECT_EQ(f1.position(), taken) << c.name;
        }
      }
      EXPECT_EQ(f1.readLine(), "next") << c.name;
      EXPECT_TRUE(f1.atEnd()) << c.name;
      f1.close();
    }
  }
}

// The piece of a long UTF-8 line is put together across the end of a
// chunk, and the bytes held back for the next piece lie on either side;
// a line is judged whole, also where its end lies in the next chunk.
TEST_F(FilesTest, LongUtf8LinesAcrossTheEndOfAChunk) {
  const size_t chunk = 64 * 1024;
  const std::string e = "\xC3\xA9";
  const struct {
    std::string line;
    Lines pieces;
  } lines[] = {
      {repeated(e, 150), {repeated(e, 127), repeated(e, 23)}},
      {repeated(e, 150) + "\x82", {repeated(e, 127) + "\xC3", "\xA9" + repeated(e, 22) + "\x82"}},
  };
  for (const auto& l : lines) {
    for (size_t before = 250; before < 260; ++before) {
      const std::string filler = std::string(chunk - before - 2, 'z') + "\r\n";
      test.writeFile("IN.TXT", filler + l.line + "\r\n");
      f1 = files().openFile("IN.TXT", OpenMode::kInput);
      EXPECT_EQ(f1.readLine().size(), 255u) << before;
      while (f1.position() < std::ssize(filler)) f1.readLine();
      EXPECT_EQ(f1.readLine(), l.pieces[0]) << before;
      EXPECT_EQ(f1.position(), std::ssize(filler) + std::ssize(l.pieces[0])) << before;
      EXPECT_EQ(f1.readLine(), l.pieces[1]) << before;
      EXPECT_TRUE(f1.atEnd()) << before;
      f1.close();
    }
  }
}

// Every line feed turned into a carriage return and a line feed.
std::string withCrLf(const std::string& bytes) {
  std::string crlf;
  // Turns "ab\n\ncd" into "ab\r\n\r\ncd": each line feed gets a carriage return of its own, so
  // none is skipped as an extra one and the empty line survives.
  for (char c : bytes) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return crlf;
}

TEST_F(FilesTest, WithoutACarriageReturnEachLineFeedEndsALine) {
  struct Case {
    std::string bytes;
    Lines lines;
  };
  // The 70000 l's pass the first 64 KiB and make 274 lines of 255 and one of 130 before the "m".
  // Unlike under the carriage return rule, a run of line feeds gives empty lines: "ab\n\n\ncd" has
  // two of them.
  const Case cases[] = {
      {"ab\ncd\n", {"ab", "cd"}},
      {"ab\n\n\ncd", {"ab", "", "", "cd"}},
      {"\n", {""}},
      {"", {}},
      {std::string(300, 'x') + "\n", {std::string(255, 'x'), std::string(45, 'x')}},
      {std::string(255, 'y') + "\nz\n", {std::string(255, 'y'), "", "z"}},
      {"ab\x1a"
       "cd\n",
       {"ab"}},
      {"ab\n\x1a", {"ab"}},
      {std::string(70000, 'l') + "\nm", {}},
  };
  for (const Case& c : cases) {
    Lines lines = packetLinesOf(c.bytes, LineEnds::kLineFeed);
    // linesOf does not decide a rule, so the twin is read by the one a text file has from its
    // opening. Both ways must cut long lines and stop at byte 26 alike.
    EXPECT_EQ(lines, linesOf(withCrLf(c.bytes))) << c.bytes.substr(0, 20);
    // The long one across a chunk's end is only compared with its CR LF twin.
    if (c.bytes.size() < 1000) {
      EXPECT_EQ(lines, c.lines) << c.bytes.substr(0, 20);
    }
  }
}

TEST_F(FilesTest, OneCarriageReturnAnywhereKeepsTheRuleOfTextFiles) {
  // The carriage return may come after the byte 26 that ends the data, or beyond the first 64 KiB:
  // the decision looks over the whole file, not just the part that will be read as lines.
  const std::string cases[] = {
      "ab\ncd\r",
      "ab\n\n\x1a\r",
      std::string(70000, 'a') + "\nb\n\rc\n",
      "\r",
  };
  for (const std::string& bytes : cases) {
    EXPECT_EQ(packetLinesOf(bytes, LineEnds::kCarriageReturn), linesOf(bytes)) << bytes.size();
  }
  // Shows that the rule changes the result: the two line feeds stay in the one line, where the
  // line feed rule would give "ab" and an empty line.
  EXPECT_EQ(packetLinesOf("ab\n\n\x1a\r", LineEnds::kCarriageReturn), Lines{"ab\n\n"});
}

// The file is read in chunks of 64 KiB: line ends, the line feeds after
// them and a line feed before a carriage return fall on both sides of a
// chunk's end.
TEST_F(FilesTest, LinesAcrossTheEndOfAChunk) {
  const std::string body = "abc\r\n";
  const size_t chunk = 64 * 1024;
  // The bytes before the tail number pad + 2 and a multiple of 5, so ten pads go twice through
  // each way a body can lie over the chunk's end. With pad 4 they are 6 + 13106 * 5 = 65536, and
  // the tail's first line feed is the first byte of the second chunk.
  for (size_t pad = 0; pad < 2 * body.size(); ++pad) {
    std::string bytes = std::string(pad, 'z') + "\r\n";
    Lines lines = {std::string(pad, 'z')};
    while (bytes.size() < chunk) {
      bytes += body;
      lines.push_back("abc");
    }
    // The first two line feeds still belong to the CR LF before them and are skipped, so the
    // carriage return after them ends an empty line. In "q\n\rr" the line feed follows text, which
    // makes it and the carriage return part of the line.
    bytes +=
        "\n\n\rq\n\rr\r\x1a"
        "hidden";
    lines.push_back("");
    lines.push_back("q\n\rr");
    EXPECT_EQ(linesOf(bytes), lines) << pad;
  }
}

// A line is taken where it lies in the buffer, or put together where it
// meets the buffer's end: the same line either way, and the position
// after it is where the next one begins.
TEST_F(FilesTest, NextLineAndPositionAcrossTheEndOfAChunk) {
  const size_t chunk = 64 * 1024;
  const std::string ends[] = {"\r", "\r\n", "\r\n\n"};
  // Three lines take 24 bytes: every offset of a line and its end meets
  // the chunk's end under one of the pads.
  for (size_t pad = 0; pad < 24; ++pad) {
    std::string bytes = std::string(pad, 'p') + "\r";
    std::vector<int64_t> starts;
    for (size_t i = 0; bytes.size() < chunk + 100; ++i) {
      starts.push_back(std::ssize(bytes));
      bytes += "line" + std::to_string(i % 10) + ends[i % 3];
    }
    test.writeFile("IN.TXT", bytes);
    f1 = files().openFile("IN.TXT", OpenMode::kInput);
    EXPECT_EQ(f1.nextLine(), std::string(pad, 'p'));
    for (size_t i = 0; i < starts.size(); ++i) {
      ASSERT_EQ(f1.position(), starts[i]) << pad << " " << i;
      ASSERT_EQ(f1.nextLine(), "line" + std::to_string(i % 10)) << pad << " " << i;
    }
    EXPECT_TRUE(f1.atEnd());
    f1.close();
  }
}

// The first byte 26 of each chunk is found when the chunk is read: one at
// a chunk's first or last byte, or right after a line end there, ends the
// data at that byte, and no chunk after the one holding it is read.
TEST_F(FilesTest, AByte26AtTheEdgeOfAChunkEndsTheData) {
  const size_t chunk = 64 * 1024;
  const std::string eof(1, '\x1a');
  struct Case {
    const char* what;
    std::string beforeEdge;  // its last byte is the chunk's last
    std::string afterEdge;
    LineEnds rule;
    std::string lastLine;
    size_t tapped;  // chunks the tap is given
  };
  const Case cases[] = {
      {"first byte", "ab\r\n", eof + "cd\r\n", LineEnds::kCarriageReturn, "ab", 2},
      {"last byte", "ab\r\n" + eof, "cd\r\n", LineEnds::kCarriageReturn, "ab", 1},
      {"last byte in a line", "ab" + eof, "cd\r\n", LineEnds::kCarriageReturn, "ab", 1},
      {"after a carriage return", "ab\r", eof + "\ncd\r\n", LineEnds::kCarriageReturn, "ab", 2},
      {"after a line feed and a carriage return", "ab\n\r", eof + "cd\r", LineEnds::kCarriageReturn,
       "ab\n\r", 2},
      {"after a line feed, line-feed rule", "ab\n", eof + "cd\n", LineEnds::kLineFeed, "ab", 2},
      {"last byte, line-feed rule", "ab\n" + eof, "cd\n", LineEnds::kLineFeed, "ab", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string ending = c.rule == LineEnds::kLineFeed ? "\n" : "\r\n";
    std::string bytes;
    Lines lines;
    while (bytes.size() + 10 + c.beforeEdge.size() <= chunk) {
      bytes += "filler" + ending;
      lines.push_back("filler");
    }
    const std::string pad(chunk - bytes.size() - c.beforeEdge.size(), 'p');
    bytes += pad + c.beforeEdge + c.afterEdge;
    lines.push_back(pad + c.lastLine);
    const int64_t dataEnd = static_cast<int64_t>(bytes.find(eof));

    test.writeFile("IN.TXT", bytes);
    f1 = files().openFile("IN.TXT", OpenMode::kInput);
    EXPECT_EQ(f1.decideLineEnds(), c.rule);
    int64_t seen = 0;
    f1.tapInput([&](int64_t, std::string_view piece) { seen += std::ssize(piece); });
    Lines got;
    while (!f1.atEnd()) got.push_back(f1.readLine());
    EXPECT_EQ(got, lines);
    EXPECT_EQ(f1.position(), dataEnd);
    EXPECT_EQ(failureOf([&] { f1.readLine(); }), code::kInputPastEnd);
    EXPECT_EQ(seen, std::min<int64_t>(std::ssize(bytes), static_cast<int64_t>(c.tapped * chunk)));
    f1.close();
  }
}

// Placed past a byte 26 it has not met, the reading goes on to the next
// one; placed after it has met one, it stays at the end.
TEST_F(FilesTest, SkippingPastAByte26) {
  test.writeFile("IN.TXT",
                 "ab\r\n\x1a"
                 "cd\r\nef\x1a"
                 "gh\r\n");
  f1 = files().openFile("IN.TXT", OpenMode::kInput);
  f1.skipTo(5);
  EXPECT_EQ(f1.readLine(), "cd");
  EXPECT_EQ(f1.readLine(), "ef");
  EXPECT_TRUE(f1.atEnd());
  f1.skipTo(12);
  EXPECT_TRUE(f1.atEnd());
  f1.close();
  f1 = files().openFile("IN.TXT", OpenMode::kInput);
  f1.skipTo(5);
  f1.skipTo(0);
  EXPECT_EQ(f1.readLine(), "ab");
  EXPECT_TRUE(f1.atEnd());
  f1.skipTo(5);
  EXPECT_TRUE(f1.atEnd());
}

// The position counts every byte taken, line ends included; skipping to
// it reads on as if the lines before had been read.
TEST_F(FilesTest, PositionAndSkipToAcrossChunks) {
  std::string bytes;
  std::vector<int64_t> starts;
  for (int i = 0; i < 3000; ++i) {
    starts.push_back(static_cast<int64_t>(bytes.size()));
    bytes += "line " + std::to_string(i) + (i % 3 == 0 ? "\r\n\n" : "\r");
  }
  test.writeFile("IN.TXT", bytes + "\x1a" + "after");
  f1 = files().openFile("IN.TXT", OpenMode::kInput);
  for (int i = 0; i < 3000; ++i) {
    ASSERT_EQ(f1.position(), starts[static_cast<size_t>(i)]);
    f1.readLine();
  }
  EXPECT_EQ(f1.position(), static_cast<int64_t>(bytes.size()));
  EXPECT_TRUE(f1.atEnd());
  f1.close();
  for (int i : {0, 1, 2, 1500, 2999}) {
    f1 = files().openFile("IN.TXT", OpenMode::kInput);
    f1.skipTo(starts[static_cast<size_t>(i)]);
    EXPECT_EQ(f1.position(), starts[static_cast<size_t>(i)]);
    EXPECT_EQ(f1.readLine(), "line " + std::to_string(i));
    f1.close();
  }
  f1 = files().openFile("IN.TXT", OpenMode::kInput);
  f1.skipTo(static_cast<int64_t>(bytes.size()));
  EXPECT_TRUE(f1.atEnd());
  f1.close();
}

// The tap sees every byte read, chunk after chunk at its offset, skipped
// ones too, and a last call with none at the close.
TEST_F(FilesTest, ATapSeesEveryByteReadInOrder) {
  std::string bytes;
  for (int i = 0; bytes.size() < 150000; ++i) bytes += "line " + std::to_string(i) + "\r\n";
  test.writeFile("IN.TXT", bytes);
  for (bool skipping : {false, true}) {
    SCOPED_TRACE(skipping ? "skipped to the middle" : "read line by line");
    f1 = files().openFile("IN.TXT", OpenMode::kInput);
    std::string seen;
    std::vector<int64_t> offsets;
    f1.tapInput([&](int64_t offset, std::string_view piece) {
      offsets.push_back(offset);
      EXPECT_EQ(offset, static_cast<int64_t>(seen.size()));
      seen += piece;
    });
    if (skipping) f1.skipTo(100000);
    while (!f1.atEnd()) f1.readLine();
    EXPECT_EQ(seen, bytes);
    f1.close();
    EXPECT_GE(offsets.size(), 4u);
    EXPECT_EQ(offsets.back(), static_cast<int64_t>(bytes.size()));
  }
}

TEST_F(FilesTest, ReplaceFileLeavesTheNewBytesWholeAndCutFileShortens) {
  test.writeFile("REC.DAT", "old bytes");
  files().replaceFile("REC.DAT", "new");
  EXPECT_EQ(test.readFile("REC.DAT"), "new");
  EXPECT_FALSE(test.exists("REC.DAT.NEW"));
  files().cutFile("REC.DAT", 2);
  EXPECT_EQ(test.readFile("REC.DAT"), "ne");
  // A length beyond the end changes nothing: the file is not filled up to it.
  files().cutFile("REC.DAT", 5);
  EXPECT_EQ(test.readFile("REC.DAT"), "ne");
  files().cutFile("NONE.TXT", 0);
  EXPECT_FALSE(test.exists("NONE.TXT"));
}

// The rename is the step that makes the new bytes count: a disk that
// fails before it leaves the old file as it was.
TEST_F(FilesTest, AReplacementThatFailsLeavesTheOldFile) {
  test.writeFile("REC.DAT", "old");
  for (auto operation : {testing::FaultyFileSystem::kOpen, testing::FaultyFileSystem::kWrite,
                         testing::FaultyFileSystem::kSync, testing::FaultyFileSystem::kRename}) {
    test.fileSystem.counts.clear();
    test.fileSystem.failAt(operation, 1, code::kDiskFull);
    EXPECT_EQ(failureOf([&] { files().replaceFile("REC.DAT", "new"); }), code::kDiskFull);
    EXPECT_EQ(test.readFile("REC.DAT"), "old");
    test.fileSystem.failAt(operation, 0, 0);
  }
}

TEST_F(FilesTest, ReadingPastTheEndOfTheDataIsFailure62) {
  test.writeFile("IN.TXT",
                 "only\x1a"
                 "hidden\r\n");
  f1 = files().openFile("IN.TXT", OpenMode::kInput);
  EXPECT_EQ(f1.readLine(), "only");
  EXPECT_TRUE(f1.atEnd());
  EXPECT_EQ(failureOf([&] { f1.readLine(); }), code::kInputPastEnd);
  EXPECT_EQ(failureOf([&] { f1.readItem(); }), code::kInputPastEnd);
}

TEST_F(FilesTest, ReadItemRules) {
  test.writeFile("IN.TXT",
                 "\"a, b\",  plain  ,\"q\" \t,next\r\n\n"
                 "lf\n\r\nend\n\n\n\"last\"");
  f1 = files().openFile("IN.TXT", OpenMode::kInput);
  const Lines expected = {"a, b", "plain  ", "q", "next", "lf", "end", "last"};
  for (const std::string& item : expected) EXPECT_EQ(f1.readItem(), item);
  EXPECT_TRUE(f1.atEnd());
}

TEST_F(FilesTest, ReadItemFailsInsideAnOpenQuoteOrUndelimitedItem) {
  for (std::string bytes : {"\"open", "bare", "   "}) {
    test.writeFile("IN.TXT", bytes);
    f1 = files().openFile("IN.TXT", OpenMode::kInput);
    EXPECT_EQ(failureOf([&] { f1.readItem(); }), code::kInputPastEnd) << bytes;
    f1.close();
  }
}

TEST_F(FilesTest, QuotedItemsTabsAndNumbersAreWrittenByteForByte) {
  f2 = files().openFile("OUT.TXT", OpenMode::kOutput);
  f2.writeQuoted("a\"b");
  f2.writeComma();
  f2.writeNumber(12);
  f2.writeTab(12);
  f2.writeText("x");
  f2.writeTab(5);
  f2.writeText("y");
  f2.writeLineEnd();
  f2.writeLine("z");
  f2.writeTab(3);
  f2.writeText("w");
  f2.close();
  EXPECT_EQ(test.readFile("OUT.TXT"), "\"a\"b\", 12  x\r\n    y\r\nz\r\n  w");
}

TEST_F(FilesTest, ModesTreatExistingAndMissingFiles) {
  test.writeFile("OLD.TXT", "old\x1a");
  f1 = files().openFile("old.txt", OpenMode::kAppend);
  f1.writeText("new");
  f1.close();
  EXPECT_EQ(test.readFile("OLD.TXT"), "old\x1anew");

  f1 = files().openFile("OLD.TXT", OpenMode::kOutput);
  f1.close();
  EXPECT_EQ(test.readFile("OLD.TXT"), "");

  f1 = files().openFile("REC.DAT", OpenMode::kRecord);
  EXPECT_EQ(f1.fileLength(), 0);
  EXPECT_TRUE(test.exists("REC.DAT"));
}

TEST_F(FilesTest, OpenIfFoundTellsAMissingFileWithoutAFailure) {
  test.makeDir("SUB");
  test.writeFile("SUB/IN.TXT", "x\r\n");
  f1 = files().openIfFound("sub\\none.txt");
  EXPECT_FALSE(f1.isOpen());
  f1 = files().openIfFound("sub\\in.txt");
  EXPECT_TRUE(f1.isOpen());
  EXPECT_EQ(f1.readLine(), "x");
  EXPECT_EQ(failureOf([&] { f2 = files().openIfFound("NODIR\\IN.TXT"); }), 76);
  // A file system without an answer of its own tells it by failure 53.
  const int nextOpen = test.fileSystem.counts[testing::FaultyFileSystem::kOpen] + 1;
  test.fileSystem.failAt(testing::FaultyFileSystem::kOpen, nextOpen, 53);
  f2 = files().openIfFound("sub\\in.txt");
  EXPECT_FALSE(f2.isOpen());
}

TEST_F(FilesTest, FailuresOfOpenAndModes) {
  test.makeDir("SUB");
  test.writeFile("IN.TXT", "x\r\n");
  f1 = files().openFile("IN.TXT", OpenMode::kInput);
  struct Case {
    const char* what;
    std::function<void()> op;
    int code;
  };
  const Case cases[] = {
      {"missing input", [&] { f2 = files().openFile("NONE.TXT", OpenMode::kInput); }, 53},
      {"missing directory", [&] { f2 = files().openFile("NODIR\\A.TXT", OpenMode::kOutput); }, 76},
      {"drive prefix", [&] { f2 = files().openFile("C:\\A.TXT", OpenMode::kOutput); }, 76},
      {"directory as file", [&] { f2 = files().openFile("SUB", OpenMode::kOutput); }, 75},
      {"directory as input", [&] { f2 = files().openFile("sub", OpenMode::kInput); }, 75},
      {"empty name", [&] { f2 = files().openFile("", OpenMode::kOutput); }, 64},
      {"too long", [&] { f2 = files().openFile(std::string(300, 'a'), OpenMode::kOutput); }, 64},
      {"write to input", [&] { f1.writeText("x"); }, 54},
      {"never opened", [&] { f3.readLine(); }, 54},
      {"closed",
       [&] {
         File closed = files().openFile("B.TXT", OpenMode::kOutput);
         closed.close();
         closed.writeText("x");
       },
       54},
      {"record of input", [&] { f1.readRecord(1); }, 54},
      {"keyboard output", [&] { f2 = files().openFile("kybd:", OpenMode::kOutput); }, 54},
  };
  for (const Case& c : cases) EXPECT_EQ(failureOf(c.op), c.code) << c.what;
  EXPECT_FALSE(f2.isOpen());
}

TEST_F(FilesTest, OutputIsOnDiskBeforeTheConsoleWaits) {
  f1 = files().openFile("LOG.TXT", OpenMode::kAppend);
  f1.writeText("line");
  EXPECT_EQ(test.readFile("LOG.TXT"), "");  // still in the buffer
  test.keyboard.type("\n");
  session.console().askText(">");
  EXPECT_EQ(test.readFile("LOG.TXT"), "line");
}

TEST_F(FilesTest, ConsoleAsAFileKeepsTheLineEndsOneToARow) {
  f1 = files().openFile("SCRN:", OpenMode::kOutput);
  f1.writeText("first");
  f1.writeLineEnd();
  f1.writeText("second");
  f1.writeLineEnd();
  session.console().finish();
  EXPECT_EQ(test.screen(), "first\nsecond\n");
}

TEST_F(FilesTest, PrinterKeepsItsLineOf80) {
  f3 = files().openFile("lpt1:", OpenMode::kOutput);
  f3.writeText(std::string(80, 'a'));
  f3.writeLineEnd();
  f3.writeText(std::string(70, 'b'));
  f3.writeText("0123456789X");
  f3.writeLineEnd();
  f3.writeText(std::string(81, 'c'));
  f3.close();
  EXPECT_EQ(test.devices.output["LPT1"], std::string(80, 'a') + "\r\n\r\n" + std::string(70, 'b') +
                                             "\r\n0123456789X\r\n" + "\r\n" + std::string(80, 'c') +
                                             "\r\nc");
}

TEST_F(FilesTest, PrinterFailuresReachTheCaller) {
  test.devices.failAfter["LPT1"] = {3, code::kOutOfPaper};
  f3 = files().openFile("LPT1:", OpenMode::kOutput);
  EXPECT_EQ(failureOf([&] { f3.writeText("paper"); }), code::kOutOfPaper);
  test.devices.failOpen["LPT2"] = code::kDeviceError;
  EXPECT_EQ(failureOf([&] { f2 = files().openFile("LPT2:", OpenMode::kOutput); }),
            code::kDeviceError);
}

// The first five characters of a name, in any case, pick a device; a
// name shorter than that or differing in one of them is a disk file's.
TEST_F(FilesTest, DeviceNamesByTheirFirstFiveCharactersInAnyCase) {
  struct Case {
    const char* name;
    const char* where;  // the device written to, "screen", or the file
  };
  const Case cases[] = {
      {"scrn:", "screen"}, {"Lpt1:", "LPT1"},  {"lPt3:TAIL", "LPT3"},    {"com2:", "COM2"},
      {"SCRN", "SCRN"},    {"SCRNX", "SCRNX"}, {"LPT1.TXT", "LPT1.TXT"}, {"LPT4:", "LPT4:"},
  };
  for (const Case& c : cases) {
    f1 = files().openFile(c.name, OpenMode::kOutput);
    f1.writeText(c.name);
    f1.close();
  }
  session.console().finish();
  for (const Case& c : cases) {
    const std::string where = c.where;
    if (where == "screen") {
      EXPECT_EQ(test.screen(), std::string(c.name) + "\n");
    } else if (test.devices.output.count(where)) {
      EXPECT_EQ(test.devices.output[where], c.name);
    } else {
      EXPECT_EQ(test.readFile(where), c.name);
    }
  }
  EXPECT_EQ(test.devices.output.size(), 3u);
}

TEST_F(FilesTest, NullDeviceDiscardsAndReadsEmpty) {
  f1 = files().openFile("NULL:", OpenMode::kOutput);
  f1.writeText("gone");
  f1.close();
  f1 = files().openFile("null:", OpenMode::kInput);
  EXPECT_TRUE(f1.atEnd());
}

TEST_F(FilesTest, RecordsPastTheEndReadAsZeroBytes) {
  f1 = files().openFile("REC.DAT", OpenMode::kRecord);
  setField(f1.recordBuffer(), {0, 3}, "abc");
  f1.writeRecord(1);
  test.writeFile("SHORT.DAT", std::string(130, 'z'));
  f1.readRecord(2);
  EXPECT_EQ(f1.recordBuffer(), RecordBuffer{});
  EXPECT_EQ(failureOf([&] { f1.readRecord(0); }), code::kBadRecordNumber);
  EXPECT_EQ(failureOf([&] { f1.readRecord(-1); }), code::kBadRecordNumber);
  EXPECT_EQ(failureOf([&] { f1.readRecord(32768); }), code::kOverflow);
  EXPECT_EQ(failureOf([&] { f1.writeRecord(2); }), 0);
  EXPECT_EQ(f1.fileLength(), 256);

  f2 = files().openFile("SHORT.DAT", OpenMode::kRecord);
  f2.readRecord(2);
  RecordBuffer tail{};
  tail[0] = tail[1] = 'z';
  EXPECT_EQ(f2.recordBuffer(), tail);
}

TEST_F(FilesTest, ARecordTheDiskCannotTakeLeavesTheFormerLength) {
  f1 = files().openFile("REC.DAT", OpenMode::kRecord);
  f1.writeRecord(1);
  test.fileSystem.failAt(testing::FaultyFileSystem::kWrite, 2, code::kDiskFull);
  EXPECT_EQ(failureOf([&] { f1.writeRecord(2); }), code::kDiskFull);
  EXPECT_EQ(f1.fileLength(), 128);
}

// A disk file's buffer is handed to the system when a piece written makes
// it reach 64 KiB: a quoted item with its quotes, a line without its end.
TEST_F(FilesTest, TheBufferIsWrittenWhenAPieceMakesItReach64KiB) {
  const size_t chunk = 64 * 1024;
  struct Case {
    const char* what;
    size_t before;  // bytes in the buffer
    std::function<void()> write;
    std::string onDisk;  // of what write gave
    std::string buffered;
  };
  const Case cases[] = {
      {"line", chunk - 2, [&] { f1.writeLine("ab"); }, "ab", "\r\n"},
      {"line short of it", chunk - 3, [&] { f1.writeLine("ab"); }, "", "ab\r\n"},
      {"empty line", chunk - 1, [&] { f1.writeLine(""); }, "", "\r\n"},
      {"quoted item", chunk - 4, [&] { f1.writeQuoted("ab"); }, "\"ab\"", ""},
      {"quoted item short of it", chunk - 5, [&] { f1.writeQuoted("ab"); }, "", "\"ab\""},
      {"comma", chunk - 1, [&] { f1.writeComma(); }, ",", ""},
      {"line end", chunk - 1, [&] { f1.writeLineEnd(); }, "", "\r\n"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = "OUT" + std::to_string(++n) + ".TXT";
    const std::string before(c.before, 'b');
    f1 = files().openFile(name, OpenMode::kOutput);
    f1.writeText(before);
    c.write();
    EXPECT_EQ(test.readFile(name), c.onDisk.empty() ? "" : before + c.onDisk);
    f1.close();
    EXPECT_EQ(test.readFile(name), before + c.onDisk + c.buffered);
  }
}

TEST_F(FilesTest, AWriteErrorShowsAtTheFlushingOperation) {
  f1 = files().openFile("MSG.TXT", OpenMode::kOutput);
  f1.writeText("body");
  test.fileSystem.failAt(testing::FaultyFileSystem::kWrite, 1, code::kDiskFull);
  EXPECT_EQ(failureOf([&] { f1.close(); }), code::kDiskFull);
  EXPECT_FALSE(f1.isOpen());
}

TEST_F(FilesTest, AShorterFileOverALongerOneLeavesExactlyTheNewBytes) {
  test.writeFile("MSG.TXT", std::string(3000, 'o') + "\r\n");
  f1 = files().openFile("msg.txt", OpenMode::kOutput);
  f1.writeLine("\"A\",\"B\",\"C\",\"D\"");
  f1.writeLine("short");
  f1.close();
  EXPECT_EQ(test.readFile("MSG.TXT"), "\"A\",\"B\",\"C\",\"D\"\r\nshort\r\n");
}

// A cut that fails is reported where a failing write would be, and
// neither leaves the old file's tail behind what was written.
TEST_F(FilesTest, AFailingCutIsReportedLikeAFailingWrite) {
  using Operation = testing::FaultyFileSystem::Operation;
  struct Case {
    Operation operation;
    int code;
  };
  const Case cases[] = {{Operation::kWrite, code::kDiskFull},
                        {Operation::kCut, code::kDiskFull},
                        {Operation::kWrite, code::kDeviceError},
                        {Operation::kCut, code::kDeviceError}};
  for (const Case& c : cases) {
    testing::TestPlatform disk;
    Session run{disk.platform()};
    disk.writeFile("MSG.TXT", std::string(3000, 'o'));
    File f = run.files().openFile("MSG.TXT", OpenMode::kOutput);
    f.writeText("body");
    disk.fileSystem.failAt(c.operation, 1, c.code);
    EXPECT_EQ(failureOf([&] { f.close(); }), c.code) << c.operation;
    EXPECT_FALSE(f.isOpen());
    EXPECT_EQ(disk.readFile("MSG.TXT"), c.operation == Operation::kCut ? "body" : "")
        << c.operation;
  }
}

// The end of a program, after a failure or an interrupt, closes every
// file: an output file is cut there.
TEST_F(FilesTest, ClosingEverythingCutsEveryOutputFile) {
  test.writeFile("ONE.TXT", std::string(3000, '1'));
  test.writeFile("TWO.TXT", std::string(3000, '2'));
  f1 = files().openFile("ONE.TXT", OpenMode::kOutput);
  f7 = files().openFile("TWO.TXT", OpenMode::kOutput);
  f1.writeText("one");
  f7.writeText("two");
  files().flushAll();
  EXPECT_EQ(test.readFile("ONE.TXT"), "one" + std::string(2997, '1'));
  files().closeAll();
  EXPECT_EQ(test.readFile("ONE.TXT"), "one");
  EXPECT_EQ(test.readFile("TWO.TXT"), "two");
  EXPECT_EQ(test.fileSystem.counts[testing::FaultyFileSystem::kCut], 2);
}

// An open file goes with its owner: moved, the layer still finds it for
// flushAll and closeAll; moved over or destroyed, it is closed, without a
// word when the closing fails.
TEST_F(FilesTest, AnOpenFileGoesWithItsOwner) {
  using Operation = testing::FaultyFileSystem::Operation;
  test.writeFile("OLD.TXT", std::string(3000, 'o'));
  File moved = files().openFile("MOVED.TXT", OpenMode::kOutput);
  moved.writeText("moved");
  File owner(std::move(moved));
  EXPECT_FALSE(moved.isOpen());
  f1 = files().openFile("OLD.TXT", OpenMode::kOutput);
  f1.writeText("over");
  f1 = files().openFile("NEXT.TXT", OpenMode::kOutput);
  EXPECT_EQ(test.readFile("OLD.TXT"), "over");
  {
    File dropped = files().openFile("DROPPED.TXT", OpenMode::kOutput);
    dropped.writeText("dropped");
    test.fileSystem.failAt(Operation::kWrite, test.fileSystem.counts[Operation::kWrite] + 1,
                           code::kDiskFull);
  }
  EXPECT_EQ(test.readFile("DROPPED.TXT"), "");
  files().flushAll();
  EXPECT_EQ(test.readFile("MOVED.TXT"), "moved");
  files().closeAll();
  EXPECT_FALSE(owner.isOpen());
  EXPECT_FALSE(f1.isOpen());
  EXPECT_EQ(failureOf([&] { owner.writeText("x"); }), code::kBadFileMode);
}

// A failure of an operation on an open file says what was being done to
// it and names it; writing out the buffer is writing, whichever operation
// does it. The faults injected here have no words of the system's.
TEST(FileFailureTest, AFailureOnAnOpenFileSaysWhatWasBeingDoneToIt) {
  using Operation = testing::FaultyFileSystem::Operation;
  struct Case {
    const char* what;
    const char* name;
    OpenMode mode;
    std::optional<Operation> fault;  // the next one fails with code
    int code;
    std::function<void(File&, Files&)> act;
    const char* doing;
  };
  const Case cases[] = {
      {"a failing read", "IN.TXT", OpenMode::kInput, Operation::kRead, code::kMediaError,
       [](File& f, Files&) { f.readLine(); }, "reading"},
      {"reading past the end", "IN.TXT", OpenMode::kInput, std::nullopt, code::kInputPastEnd,
       [](File& f, Files&) {
         f.readItem();
         f.readItem();
       },
       "reading"},
      {"writing to an input file", "IN.TXT", OpenMode::kInput, std::nullopt, code::kBadFileMode,
       [](File& f, Files&) { f.writeLine("x"); }, "writing"},
      {"a failing write as the file is closed", "OUT.TXT", OpenMode::kOutput, Operation::kWrite,
       code::kDiskFull,
       [](File& f, Files&) {
         f.writeText("x");
         f.close();
       },
       "writing"},
      {"a failing write before the console waits", "OUT.TXT", OpenMode::kAppend, Operation::kWrite,
       code::kDiskFull,
       [](File& f, Files& files) {
         f.writeText("x");
         files.flushAll();
       },
       "writing"},
      {"a failing cut", "OUT.TXT", OpenMode::kOutput, Operation::kCut, code::kDeviceError,
       [](File& f, Files&) { f.close(); }, "closing"},
      {"a failing record write", "MESSAGE.DAT", OpenMode::kRecord, Operation::kWrite,
       code::kDiskFull, [](File& f, Files&) { f.writeRecord(1); }, "writing"},
      {"a bad record number", "MESSAGE.DAT", OpenMode::kRecord, std::nullopt,
       code::kBadRecordNumber, [](File& f, Files&) { f.readRecord(0); }, "reading"},
      {"a printer out of paper", "LPT1:", OpenMode::kOutput, std::nullopt, code::kOutOfPaper,
       [](File& f, Files&) { f.writeText("x"); }, "writing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TestPlatform disk;
    Session session{disk.platform()};
    disk.writeFile("IN.TXT", "line\r\n");
    disk.devices.failAfter["LPT1"] = {0, code::kOutOfPaper};
    File file = session.files().openFile(c.name, c.mode);
    if (c.fault) disk.fileSystem.failAt(*c.fault, disk.fileSystem.counts[*c.fault] + 1, c.code);
    std::optional<Failure> failure = testing::failureFrom([&] { c.act(file, session.files()); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code, c.code);
    EXPECT_EQ(failure->doing, std::string(c.doing) + " " + c.name);
    EXPECT_EQ(failure->file, c.name);
    EXPECT_EQ(failure->reason, "");
  }
}

// The same for the operations on files by name, and the system's words
// where the system told why.
TEST(FileFailureTest, AFailureOfAnOperationByNameSaysWhatWasBeingDone) {
  using Operation = testing::FaultyFileSystem::Operation;
  using Disk = testing::TestPlatform;
  struct Case {
    const char* what;
    std::function<void(Disk&, Files&)> run;
    int code;
    std::string doing;
    std::string file;
    std::string reason;
  };
  const std::string message = "MAIL\\A1\\46.MSG";
  const Case cases[] = {
      {"a failing open",
       [&](Disk& disk, Files& files) {
         disk.fileSystem.failAt(Operation::kOpen, 1, code::kPermissionDenied);
         files.openFile(message, OpenMode::kOutput);
       },
       code::kPermissionDenied, "opening " + message, message, ""},
      {"a missing file", [](Disk&, Files& files) { files.openFile("NONE.TXT", OpenMode::kInput); },
       code::kFileNotFound, "opening NONE.TXT", "NONE.TXT", std::strerror(ENOENT)},
      {"a missing directory",
       [&](Disk&, Files& files) { files.openFile(message, OpenMode::kOutput); },
       code::kPathNotFound, "opening " + message, message, std::strerror(ENOENT)},
      {"a failing replacement",
       [](Disk& disk, Files& files) {
         disk.fileSystem.failAt(Operation::kRename, 1, code::kDeviceError);
         files.replaceFile("REC.DAT", "new");
       },
       code::kDeviceError, "writing REC.DAT", "REC.DAT", ""},
      {"a failing cut of a file by name",
       [](Disk& disk, Files& files) {
         disk.writeFile("LOG.TXT", "long");
         disk.fileSystem.failAt(Operation::kTruncate, 1, code::kMediaError);
         files.cutFile("LOG.TXT", 1);
       },
       code::kMediaError, "cutting LOG.TXT", "LOG.TXT", ""},
      {"a directory that exists",
       [](Disk& disk, Files& files) {
         disk.makeDir("SUB");
         files.makeDirectory("sub");
       },
       code::kPathAccessError, "creating sub", "sub", std::strerror(EEXIST)},
      {"a file not open", [](Disk&, Files&) { File().readLine(); }, code::kBadFileMode, "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Disk disk;
    Session session{disk.platform()};
    std::optional<Failure> failure = testing::failureFrom([&] { c.run(disk, session.files()); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code, c.code);
    EXPECT_EQ(failure->doing, c.doing);
    EXPECT_EQ(failure->file, c.file);
    EXPECT_EQ(failure->reason, c.reason);
  }
}

// The example the failures are made for: a full disk, in the system's
// words, at the write of the file's bytes as the file is closed.
TEST(FileFailureTest, AFullDiskSaysSoInTheSystemsWords) {
  testing::TestPlatform disk{testing::Storage::kDisk};
  Session session{disk.platform()};
  File full = session.files().openChosenFile("/dev/full", OpenMode::kAppend);
  full.writeLine("a line");
  std::optional<Failure> failure = testing::failureFrom([&] { full.close(); });
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->code, code::kDiskFull);
  EXPECT_EQ(failure->doing, "writing /dev/full");
  EXPECT_EQ(failure->reason, "No space left on device");
}

TEST(RecordFieldsTest, IntegersRoundHalfToEvenLowByteFirst) {
  struct Case {
    double value;
    unsigned char low, high;
  };
  // 2.5 and 3.5 both go to the even neighbour, 2 and 4. Negative values are stored in two's
  // complement: -2.5 becomes -2, which is FFFE, low byte FE first. 258 is 0102 and shows the byte
  // order.
  const Case cases[] = {{2.5, 2, 0},        {3.5, 4, 0},         {-1, 0xFF, 0xFF},
                        {-2.5, 0xFE, 0xFF}, {32767, 0xFF, 0x7F}, {-32768, 0x00, 0x80},
                        {258, 2, 1}};
  for (const Case& c : cases) {
    RecordBuffer b{};
    setIntField(b, {4, 2}, c.value);
    EXPECT_EQ(b[4], c.low) << c.value;
    EXPECT_EQ(b[5], c.high) << c.value;
    EXPECT_EQ(getIntField(b, {4, 2}), static_cast<int16_t>(c.low | c.high << 8));
  }
  RecordBuffer b{};
  try {
    // The range is checked after rounding: 32767.5 goes to the even 32768, one more than 16 bits
    // hold.
    setIntField(b, {0, 2}, 32767.5);
    ADD_FAILURE() << "stored";
  } catch (const Failure& f) {
    EXPECT_EQ(f.code, code::kOverflow);
  }
}

TEST(RecordFieldsTest, TextsArePaddedOrCut) {
  RecordBuffer b{};
  // Thirteen letters for a field of twelve: the "M" is dropped without a failure.
  setField(b, {0, 12}, "ABCDEFGHIJKLM");
  setField(b, {12, 12}, "abc");
  EXPECT_EQ(getField(b, {0, 12}), "ABCDEFGHIJKL");
  // getField gives the padding back too, so a caller who wants the bare text must trim it.
  EXPECT_EQ(getField(b, {12, 12}), "abc" + std::string(9, ' '));
}

}  // namespace
}  // namespace mb
