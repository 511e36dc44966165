/*
 * Drives Files through a Session built on a TestPlatform, whose disk, devices, keyboard and screen
 * a test fills beforehand and looks at afterwards. Reading tests put bytes on the disk, open them
 * under a number and compare lines, items and positions; writing tests compare the bytes that
 * reach the disk or device, often before and after the close, as output waits in a buffer. Many
 * inputs are sized around 64 KiB, where one read or one flush ends and the next begins. Failures
 * are compared by code through failureOf, which gives 0 when nothing was thrown. The tests at the
 * end check the record field functions on a bare RecordBuffer, without a session.
 */
#include "base/files.h"

#include <gtest/gtest.h>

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
    // Each call writes IN.TXT anew and takes file number 1, so a test can call this in a loop as
    // long as number 1 is free when it starts.
    test.writeFile("IN.TXT", bytes);
    files().openFile("IN.TXT", OpenMode::kInput, 1);
    return linesToTheEnd();
  }
  // The same after the line rule has been decided over the bytes.
  std::vector<std::string> packetLinesOf(const std::string& bytes, LineEnds rule) {
    test.writeFile("IN.TXT", bytes);
    files().openFile("IN.TXT", OpenMode::kInput, 1);
    // The rule has to be decided after the open and before the first line is read. EXPECT rather
    // than ASSERT lets the lines still be read and number 1 be closed when the rule is wrong.
    EXPECT_EQ(files().decideLineEnds(1), rule) << bytes.substr(0, 20);
    return linesToTheEnd();
  }
  std::vector<std::string> linesToTheEnd() {
    // atEnd is asked before each read because readLine at the end of the data fails with 62
    // instead of giving an empty line.
    std::vector<std::string> lines;
    while (!files().atEnd(1)) lines.push_back(files().readLine(1));
    // Frees number 1 for the next case; opening a number still in use fails with 55.
    files().closeFile(1);
    return lines;
  }

  // Declared before session, which is built from its platform: members are destroyed in reverse
  // order, so the session goes while the platform still stands.
  testing::TestPlatform test;
  Session session{test.platform()};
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
    // Goes on for 100 bytes past the chunk, so that whole lines follow the one that meets its end.
    for (size_t i = 0; bytes.size() < chunk + 100; ++i) {
      starts.push_back(std::ssize(bytes));
      // The lines take 6, 7 and 8 bytes in turn, 21 for a group of three. With pad 0 they start at
      // 1, 7, 14 and 22.
      bytes += "line" + std::to_string(i % 10) + ends[i % 3];
    }
    test.writeFile("IN.TXT", bytes);
    files().openFile("IN.TXT", OpenMode::kInput, 1);
    EXPECT_EQ(files().nextLine(1), std::string(pad, 'p'));
    for (size_t i = 0; i < starts.size(); ++i) {
      // The position must already include the line feeds skipped after the carriage return, even
      // when they lie in the next chunk. ASSERT stops at the first difference, since the lines
      // after it would differ too.
      ASSERT_EQ(files().position(1), starts[i]) << pad << " " << i;
      ASSERT_EQ(files().nextLine(1), "line" + std::to_string(i % 10)) << pad << " " << i;
    }
    EXPECT_TRUE(files().atEnd(1));
    files().closeFile(1);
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
  // A byte 26 that is the last of the first chunk must keep the second from being read, hence
  // tapped 1; as the first byte of the second chunk it needs that chunk, hence 2. In "ab\n\r" the
  // carriage return follows a line feed and is text, so the last line keeps both.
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
    // A filler line takes 7 or 8 bytes and is added only while 10 are free, which leaves 2 to 9
    // for the pad. The subtraction below therefore cannot go below zero, and beforeEdge ends
    // exactly at byte 65536.
    while (bytes.size() + 10 + c.beforeEdge.size() <= chunk) {
      bytes += "filler" + ending;
      lines.push_back("filler");
    }
    const std::string pad(chunk - bytes.size() - c.beforeEdge.size(), 'p');
    bytes += pad + c.beforeEdge + c.afterEdge;
    lines.push_back(pad + c.lastLine);
    const int64_t dataEnd = static_cast<int64_t>(bytes.find(eof));

    test.writeFile("IN.TXT", bytes);
    files().openFile("IN.TXT", OpenMode::kInput, 1);
    // The decision reads through the whole file before the tap is set, yet the tap must still be
    // given the first chunk afterwards, as the count of bytes below shows.
    EXPECT_EQ(files().decideLineEnds(1), c.rule);
    int64_t seen = 0;
    files().tapInput(1, [&](int64_t, std::string_view piece) { seen += std::ssize(piece); });
    Lines got;
    while (!files().atEnd(1)) got.push_back(files().readLine(1));
    EXPECT_EQ(got, lines);
    // The position stops at the byte 26 and does not count it: 65535 when it is the chunk's last
    // byte, 65536 when it is the next one's first.
    EXPECT_EQ(files().position(1), dataEnd);
    EXPECT_EQ(failureOf([&] { files().readLine(1); }), code::kInputPastEnd);
    // Compared after the failed read, so that read must not have fetched another chunk either. A
    // file tapped twice is shorter than two chunks, so its own size is the limit there: 65541
    // bytes for the first case.
    EXPECT_EQ(seen, std::min<int64_t>(std::ssize(bytes), static_cast<int64_t>(c.tapped * chunk)));
    files().closeFile(1);
  }
}

// Placed past a byte 26 it has not met, the reading goes on to the next
// one; placed after it has met one, it stays at the end.
TEST_F(FilesTest, SkippingPastAByte26) {
  test.writeFile("IN.TXT",
                 "ab\r\n\x1a"
                 "cd\r\nef\x1a"
                 "gh\r\n");
  files().openFile("IN.TXT", OpenMode::kInput, 1);
  // Byte 26 stands at offsets 4 and 11, so 5 is the "c" just behind the first and 12 the "g" just
  // behind the second.
  files().skipTo(1, 5);
  EXPECT_EQ(files().readLine(1), "cd");
  EXPECT_EQ(files().readLine(1), "ef");
  EXPECT_TRUE(files().atEnd(1));
  files().skipTo(1, 12);
  EXPECT_TRUE(files().atEnd(1));
  files().closeFile(1);
  files().openFile("IN.TXT", OpenMode::kInput, 1);
  files().skipTo(1, 5);
  // A skip may also go back. As the skip to 5 did not meet the byte 26 at 4, reading from 0 still
  // gives "ab" and ends there, and after that the same skip to 5 no longer moves on.
  files().skipTo(1, 0);
  EXPECT_EQ(files().readLine(1), "ab");
  EXPECT_TRUE(files().atEnd(1));
  files().skipTo(1, 5);
  EXPECT_TRUE(files().atEnd(1));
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
  files().openFile("IN.TXT", OpenMode::kInput, 1);
  for (int i = 0; i < 3000; ++i) {
    ASSERT_EQ(files().position(1), starts[static_cast<size_t>(i)]);
    files().readLine(1);
  }
  EXPECT_EQ(files().position(1), static_cast<int64_t>(bytes.size()));
  EXPECT_TRUE(files().atEnd(1));
  files().closeFile(1);
  // The file is opened again for each sample, so every skip starts from an untouched file. The
  // samples take in the first line, a skip to 0, and the last.
  for (int i : {0, 1, 2, 1500, 2999}) {
    files().openFile("IN.TXT", OpenMode::kInput, 1);
    files().skipTo(1, starts[static_cast<size_t>(i)]);
    EXPECT_EQ(files().position(1), starts[static_cast<size_t>(i)]);
    EXPECT_EQ(files().readLine(1), "line " + std::to_string(i));
    files().closeFile(1);
  }
  files().openFile("IN.TXT", OpenMode::kInput, 1);
  // This offset is that of the byte 26 itself, so the data ends without a line.
  files().skipTo(1, static_cast<int64_t>(bytes.size()));
  EXPECT_TRUE(files().atEnd(1));
  files().closeFile(1);
}

// The tap sees every byte read, chunk after chunk at its offset, skipped
// ones too, and a last call with none at the close.
TEST_F(FilesTest, ATapSeesEveryByteReadInOrder) {
  std::string bytes;
  for (int i = 0; bytes.size() < 150000; ++i) bytes += "line " + std::to_string(i) + "\r\n";
  test.writeFile("IN.TXT", bytes);
  for (bool skipping : {false, true}) {
    SCOPED_TRACE(skipping ? "skipped to the middle" : "read line by line");
    files().openFile("IN.TXT", OpenMode::kInput, 1);
    std::string seen;
    std::vector<int64_t> offsets;
    // The lambda holds seen and offsets by reference and is called once more by closeFile, so both
    // must live until the close.
    files().tapInput(1, [&](int64_t offset, std::string_view piece) {
      offsets.push_back(offset);
      // Each offset must equal the bytes seen so far, which proves that nothing is left out or
      // given twice, not even in the stretch that skipTo passes over.
      EXPECT_EQ(offset, static_cast<int64_t>(seen.size()));
      seen += piece;
    });
    if (skipping) files().skipTo(1, 100000);
    while (!files().atEnd(1)) files().readLine(1);
    EXPECT_EQ(seen, bytes);
    files().closeFile(1);
    // Just over 150000 bytes take three reads of 64 KiB, and the call at the close makes four.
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
                         testing::FaultyFileSystem::kRename}) {
    // Faults are set by the count of an operation, so the counts start again for the fault to hit
    // the first one that replaceFile makes.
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
  files().openFile("IN.TXT", OpenMode::kInput, 1);
  EXPECT_EQ(files().readLine(1), "only");
  EXPECT_TRUE(files().atEnd(1));
  EXPECT_EQ(failureOf([&] { files().readLine(1); }), code::kInputPastEnd);
  EXPECT_EQ(failureOf([&] { files().readItem(1); }), code::kInputPastEnd);
}

TEST_F(FilesTest, ReadItemRules) {
  test.writeFile("IN.TXT",
                 "\"a, b\",  plain  ,\"q\" \t,next\r\n\n"
                 "lf\n\r\nend\n\n\n\"last\"");
  files().openFile("IN.TXT", OpenMode::kInput, 1);
  // Blanks before an item are dropped, but those after an unquoted one stay, as in "plain  ";
  // after a closing quote, blanks and the comma go together. "\n\r\n" and a run of line feeds each
  // end one item without making empty ones.
  const Lines expected = {"a, b", "plain  ", "q", "next", "lf", "end", "last"};
  for (const std::string& item : expected) EXPECT_EQ(files().readItem(1), item);
  EXPECT_TRUE(files().atEnd(1));
}

TEST_F(FilesTest, ReadItemFailsInsideAnOpenQuoteOrUndelimitedItem) {
  // An unquoted item needs a comma or line end after it: "bare" at the end of the data fails,
  // whereas a quoted item may end there once its quote is closed.
  for (std::string bytes : {"\"open", "bare", "   "}) {
    test.writeFile("IN.TXT", bytes);
    files().openFile("IN.TXT", OpenMode::kInput, 1);
    EXPECT_EQ(failureOf([&] { files().readItem(1); }), code::kInputPastEnd) << bytes;
    files().closeFile(1);
  }
}

TEST_F(FilesTest, QuotedItemsTabsAndNumbersAreWrittenByteForByte) {
  // Columns count from 1. The quoted item and comma fill 1 to 6 and the number follows, so the tab
  // to 12 pads with spaces and "x" lands on 12. Column 13 is then past 5, so the next tab first
  // starts a new line. The quote inside a"b is written as it is, not doubled.
  files().openFile("OUT.TXT", OpenMode::kOutput, 2);
  files().writeQuoted(2, "a\"b");
  files().writeComma(2);
  files().writeNumber(2, 12);
  files().writeTab(2, 12);
  files().writeText(2, "x");
  files().writeTab(2, 5);
  files().writeText(2, "y");
  files().writeLineEnd(2);
  files().writeLine(2, "z");
  files().writeTab(2, 3);
  files().writeText(2, "w");
  files().closeFile(2);
  EXPECT_EQ(test.readFile("OUT.TXT"), "\"a\"b\", 12  x\r\n    y\r\nz\r\n  w");
}

TEST_F(FilesTest, ModesTreatExistingAndMissingFiles) {
  test.writeFile("OLD.TXT", "old\x1a");
  files().openFile("old.txt", OpenMode::kAppend, 1);
  files().writeText(1, "new");
  files().closeFile(1);
  // Appending starts at the true end of the file, behind the byte 26, although reading as text
  // would stop in front of that byte.
  EXPECT_EQ(test.readFile("OLD.TXT"), "old\x1anew");

  files().openFile("OLD.TXT", OpenMode::kOutput, 1);
  files().closeFile(1);
  EXPECT_EQ(test.readFile("OLD.TXT"), "");

  files().openFile("REC.DAT", OpenMode::kRecord, 1);
  EXPECT_EQ(files().fileLength(1), 0);
  EXPECT_TRUE(test.exists("REC.DAT"));
}

TEST_F(FilesTest, OpenIfFoundTellsAMissingFileWithoutAFailure) {
  test.makeDir("SUB");
  test.writeFile("SUB/IN.TXT", "x\r\n");
  EXPECT_FALSE(files().openIfFound("sub\\none.txt", 1));
  EXPECT_FALSE(files().isOpen(1));
  EXPECT_TRUE(files().openIfFound("sub\\in.txt", 1));
  EXPECT_EQ(files().readLine(1), "x");
  EXPECT_EQ(failureOf([&] { files().openIfFound("sub\\in.txt", 1); }), 55);
  EXPECT_EQ(failureOf([&] { files().openIfFound("NODIR\\IN.TXT", 2); }), 76);
  // A file system without an answer of its own tells it by failure 53.
  const int nextOpen = test.fileSystem.counts[testing::FaultyFileSystem::kOpen] + 1;
  test.fileSystem.failAt(testing::FaultyFileSystem::kOpen, nextOpen, 53);
  // The file is there and was opened above, so the false can come only from the failure 53.
  EXPECT_FALSE(files().openIfFound("sub\\in.txt", 2));
}

TEST_F(FilesTest, FailuresOfOpenAndModes) {
  test.makeDir("SUB");
  test.writeFile("IN.TXT", "x\r\n");
  files().openFile("IN.TXT", OpenMode::kInput, 1);
  struct Case {
    const char* what;
    std::function<void()> op;
    int code;
  };
  // The opens that fail on number 2 share it, so each must leave it free for the next. Number 1
  // stays open for input and serves the cases of a wrong mode and of a number in use.
  const Case cases[] = {
      {"missing input", [&] { files().openFile("NONE.TXT", OpenMode::kInput, 2); }, 53},
      {"missing directory", [&] { files().openFile("NODIR\\A.TXT", OpenMode::kOutput, 2); }, 76},
      {"drive prefix", [&] { files().openFile("C:\\A.TXT", OpenMode::kOutput, 2); }, 76},
      {"directory as file", [&] { files().openFile("SUB", OpenMode::kOutput, 2); }, 75},
      {"directory as input", [&] { files().openFile("sub", OpenMode::kInput, 2); }, 75},
      {"empty name", [&] { files().openFile("", OpenMode::kOutput, 2); }, 64},
      {"too long", [&] { files().openFile(std::string(300, 'a'), OpenMode::kOutput, 2); }, 64},
      {"number in use", [&] { files().openFile("B.TXT", OpenMode::kOutput, 1); }, 55},
      {"write to input", [&] { files().writeText(1, "x"); }, 54},
      {"not open", [&] { files().readLine(3); }, 54},
      {"number 0", [&] { files().openFile("B.TXT", OpenMode::kOutput, 0); }, 54},
      {"number 256", [&] { files().openFile("B.TXT", OpenMode::kOutput, 256); }, 54},
      {"number -1", [&] { files().writeText(-1, "x"); }, 54},
      {"record of input", [&] { files().readRecord(1, 1); }, 54},
      {"keyboard output", [&] { files().openFile("kybd:", OpenMode::kOutput, 2); }, 54},
  };
  for (const Case& c : cases) EXPECT_EQ(failureOf(c.op), c.code) << c.what;
  EXPECT_FALSE(files().isOpen(2));
}

TEST_F(FilesTest, OutputIsOnDiskBeforeTheConsoleWaits) {
  files().openFile("LOG.TXT", OpenMode::kAppend, 1);
  files().writeText(1, "line");
  EXPECT_EQ(test.readFile("LOG.TXT"), "");  // still in the buffer
  // The answer is typed ahead, so askText finds it when it waits.
  test.keyboard.type("\n");
  session.console().askText(">");
  EXPECT_EQ(test.readFile("LOG.TXT"), "line");
}

TEST_F(FilesTest, ConsoleAsAFileKeepsTheLineEndsOneToARow) {
  files().openFile("SCRN:", OpenMode::kOutput, 1);
  files().writeText(1, "first");
  files().writeLineEnd(1);
  files().writeText(1, "second");
  files().writeLineEnd(1);
  // finish ends a row that was left open, but adds nothing here, where the last row already has
  // its end.
  session.console().finish();
  EXPECT_EQ(test.screen(), "first\nsecond\n");
}

TEST_F(FilesTest, PrinterKeepsItsLineOf80) {
  files().openFile("lpt1:", OpenMode::kOutput, 3);
  files().writeText(3, std::string(80, 'a'));
  files().writeLineEnd(3);
  files().writeText(3, std::string(70, 'b'));
  files().writeText(3, "0123456789X");
  files().writeLineEnd(3);
  files().writeText(3, std::string(81, 'c'));
  files().closeFile(3);
  // A full line of 80 is broken at once, so the line end after the a's gives a second CR LF. A
  // piece that does not fit goes whole to the next line: 70 + 11 is 81. The 81 c's do not fit even
  // an empty line, so a break comes first, and they are then split after 80.
  EXPECT_EQ(test.devices.output["LPT1"], std::string(80, 'a') + "\r\n\r\n" + std::string(70, 'b') +
                                             "\r\n0123456789X\r\n" + "\r\n" + std::string(80, 'c') +
                                             "\r\nc");
}

TEST_F(FilesTest, PrinterFailuresReachTheCaller) {
  test.devices.failAfter["LPT1"] = {3, code::kOutOfPaper};
  files().openFile("LPT1:", OpenMode::kOutput, 3);
  // Unlike disk output, the printer's failure shows at the write itself, without waiting for a
  // flush or close.
  EXPECT_EQ(failureOf([&] { files().writeText(3, "paper"); }), code::kOutOfPaper);
  test.devices.failOpen["LPT2"] = code::kDeviceError;
  EXPECT_EQ(failureOf([&] { files().openFile("LPT2:", OpenMode::kOutput, 2); }),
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
    files().openFile(c.name, OpenMode::kOutput, 1);
    files().writeText(1, c.name);
    files().closeFile(1);
  }
  session.console().finish();
  for (const Case& c : cases) {
    const std::string where = c.where;
    if (where == "screen") {
      // The line end is not part of what was written; it comes from finish closing the open row.
      EXPECT_EQ(test.screen(), std::string(c.name) + "\n");
    } else if (test.devices.output.count(where)) {
      EXPECT_EQ(test.devices.output[where], c.name);
    } else {
      EXPECT_EQ(test.readFile(where), c.name);
    }
  }
  // LPT1, LPT3 and COM2. Asking with count before using the index keeps the loop from adding
  // entries that would spoil this number.
  EXPECT_EQ(test.devices.output.size(), 3u);
}

TEST_F(FilesTest, NullDeviceDiscardsAndReadsEmpty) {
  files().openFile("NULL:", OpenMode::kOutput, 1);
  files().writeText(1, "gone");
  files().closeFile(1);
  files().openFile("null:", OpenMode::kInput, 1);
  EXPECT_TRUE(files().atEnd(1));
}

TEST_F(FilesTest, RecordsPastTheEndReadAsZeroBytes) {
  files().openFile("REC.DAT", OpenMode::kRecord, 1);
  setField(files().recordBuffer(1), {0, 3}, "abc");
  files().writeRecord(1, 1);
  test.writeFile("SHORT.DAT", std::string(130, 'z'));
  files().readRecord(1, 2);
  // Record 1 is the whole file, so reading record 2 must also wipe the "abc" still in the buffer.
  EXPECT_EQ(files().recordBuffer(1), RecordBuffer{});
  EXPECT_EQ(failureOf([&] { files().readRecord(1, 0); }), code::kBadRecordNumber);
  EXPECT_EQ(failureOf([&] { files().readRecord(1, -1); }), code::kBadRecordNumber);
  EXPECT_EQ(failureOf([&] { files().readRecord(1, 32768); }), code::kOverflow);
  // 0 means no failure: writing just past the end is allowed, and the file grows to 2 * 128 bytes.
  EXPECT_EQ(failureOf([&] { files().writeRecord(1, 2); }), 0);
  EXPECT_EQ(files().fileLength(1), 256);

  files().openFile("SHORT.DAT", OpenMode::kRecord, 2);
  files().readRecord(2, 2);
  RecordBuffer tail{};
  // Record 2 covers bytes 128 to 255, and a file of 130 bytes has two of them.
  tail[0] = tail[1] = 'z';
  EXPECT_EQ(files().recordBuffer(2), tail);
}

TEST_F(FilesTest, ARecordTheDiskCannotTakeLeavesTheFormerLength) {
  files().openFile("REC.DAT", OpenMode::kRecord, 1);
  files().writeRecord(1, 1);
  // The write of record 1 was the first one counted, so the second is that of record 2.
  test.fileSystem.failAt(testing::FaultyFileSystem::kWrite, 2, code::kDiskFull);
  EXPECT_EQ(failureOf([&] { files().writeRecord(1, 2); }), code::kDiskFull);
  EXPECT_EQ(files().fileLength(1), 128);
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
  // The size is checked after the text, quoted item or comma, but not after a line end. From chunk
  // - 3, "ab" makes 65535 and stays, and the CR LF then takes the buffer to 65537 without a flush.
  // From chunk - 2, "ab" makes 65536 and is written, leaving the CR LF behind.
  const Case cases[] = {
      {"line", chunk - 2, [&] { files().writeLine(1, "ab"); }, "ab", "\r\n"},
      {"line short of it", chunk - 3, [&] { files().writeLine(1, "ab"); }, "", "ab\r\n"},
      {"empty line", chunk - 1, [&] { files().writeLine(1, ""); }, "", "\r\n"},
      {"quoted item", chunk - 4, [&] { files().writeQuoted(1, "ab"); }, "\"ab\"", ""},
      {"quoted item short of it", chunk - 5, [&] { files().writeQuoted(1, "ab"); }, "", "\"ab\""},
      {"comma", chunk - 1, [&] { files().writeComma(1); }, ",", ""},
      {"line end", chunk - 1, [&] { files().writeLineEnd(1); }, "", "\r\n"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = "OUT" + std::to_string(++n) + ".TXT";
    const std::string before(c.before, 'b');
    files().openFile(name, OpenMode::kOutput, 1);
    files().writeText(1, before);
    c.write();
    // A flush hands over the whole buffer, so the disk holds either nothing or everything up to
    // the piece that filled it.
    EXPECT_EQ(test.readFile(name), c.onDisk.empty() ? "" : before + c.onDisk);
    files().closeFile(1);
    EXPECT_EQ(test.readFile(name), before + c.onDisk + c.buffered);
  }
}

TEST_F(FilesTest, AWriteErrorShowsAtTheFlushingOperation) {
  files().openFile("MSG.TXT", OpenMode::kOutput, 1);
  files().writeText(1, "body");
  test.fileSystem.failAt(testing::FaultyFileSystem::kWrite, 1, code::kDiskFull);
  EXPECT_EQ(failureOf([&] { files().closeFile(1); }), code::kDiskFull);
  // The number is free even though the close failed, so a caller need not close it again.
  EXPECT_FALSE(files().isOpen(1));
}

TEST_F(FilesTest, AShorterFileOverALongerOneLeavesExactlyTheNewBytes) {
  test.writeFile("MSG.TXT", std::string(3000, 'o') + "\r\n");
  files().openFile("msg.txt", OpenMode::kOutput, 1);
  files().writeLine(1, "\"A\",\"B\",\"C\",\"D\"");
  files().writeLine(1, "short");
  files().closeFile(1);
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
    // Each case gets its own disk and session, so the operation counts start at zero and no fault
    // of an earlier case remains.
    testing::TestPlatform disk;
    Session run{disk.platform()};
    disk.writeFile("MSG.TXT", std::string(3000, 'o'));
    run.files().openFile("MSG.TXT", OpenMode::kOutput, 1);
    run.files().writeText(1, "body");
    disk.fileSystem.failAt(c.operation, 1, c.code);
    EXPECT_EQ(failureOf([&] { run.files().closeFile(1); }), c.code) << c.operation;
    EXPECT_FALSE(run.files().isOpen(1));
    EXPECT_EQ(disk.readFile("MSG.TXT"), c.operation == Operation::kCut ? "body" : "")
        << c.operation;
  }
}

// The end of a program, after a failure or an interrupt, closes every
// file: an output file is cut there.
TEST_F(FilesTest, ClosingEverythingCutsEveryOutputFile) {
  test.writeFile("ONE.TXT", std::string(3000, '1'));
  test.writeFile("TWO.TXT", std::string(3000, '2'));
  files().openFile("ONE.TXT", OpenMode::kOutput, 1);
  files().openFile("TWO.TXT", OpenMode::kOutput, 7);
  files().writeText(1, "one");
  files().writeText(7, "two");
  files().flushAll();
  // A flush writes over the old bytes in place and does not cut: the remaining 2997 stay until the
  // close.
  EXPECT_EQ(test.readFile("ONE.TXT"), "one" + std::string(2997, '1'));
  files().closeAll();
  EXPECT_EQ(test.readFile("ONE.TXT"), "one");
  EXPECT_EQ(test.readFile("TWO.TXT"), "two");
  EXPECT_EQ(test.fileSystem.counts[testing::FaultyFileSystem::kCut], 2);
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
