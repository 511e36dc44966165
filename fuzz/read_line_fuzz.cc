// readLine, readItem and atEnd over arbitrary bytes, and the line rule a
// packet decides before its lines, through the Files layer on an in-memory
// file. The lines must be those that the line rules give when applied to
// the whole data at once; lines and items stay within 255 characters, hold
// no byte 26 and never add up to more than the data; every read takes at
// least one byte, so reading ends; a read at the end is failure 62.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/charset.h"
#include "base/failure.h"
#include "base/files.h"
#include "base/session.h"
#include "base/testing/test_platform.h"
#include "base/utf8.h"
#include "fuzz/fuzz_check.h"

namespace {

using mb::fuzz::check;

constexpr const char* kName = "IN.TXT";
constexpr char kEndOfFileByte = 26;

// What can be read: the bytes before the first byte 26.
std::string_view readableData(std::string_view bytes) {
  return bytes.substr(0, bytes.find(kEndOfFileByte));
}

// The lines of the data, found by searching for the line ends rather than
// reading byte by byte: a carriage return ends a line unless the line
// feed stored just before it is part of the line; the line feeds right
// after an ending carriage return go with it; 255 bytes complete a line,
// or fewer when the line is UTF-8 (judged at its first piece, up to the
// next carriage return) and the piece would end inside a character.
std::vector<std::string_view> expectedLines(std::string_view data) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  bool pieceOfUtf8 = false;  // the line going on is UTF-8
  bool goesOn = false;       // start is inside a line split into pieces
  while (start < data.size()) {
    const size_t limit = std::min(data.size(), start + mb::kMaxLine);
    size_t end = data.find('\r', start);
    while (end < limit && end > start && data[end - 1] == '\n') end = data.find('\r', end + 1);
    if (end >= limit) {
      if (!goesOn) {
        const size_t judgedEnd = std::min(data.size(), data.find('\r', limit));
        pieceOfUtf8 = mb::charsetOf(data.substr(start, judgedEnd - start)) == mb::Charset::kUtf8;
      }
      const size_t piece =
          pieceOfUtf8 && limit - start == mb::kMaxLine
              ? mb::codePointPrefix(data.substr(start, mb::kMaxLine + 1), mb::kMaxLine).size()
              : limit - start;
      lines.push_back(data.substr(start, piece));
      start += piece;
      goesOn = true;
      continue;
    }
    goesOn = false;
    lines.push_back(data.substr(start, end - start));
    start = data.find_first_not_of('\n', end + 1);
    if (start == std::string_view::npos) start = data.size();
  }
  return lines;
}

bool contains(std::string_view text, char c) { return text.find(c) != std::string_view::npos; }

// A quoted item holds no double quote; an unquoted one no comma, carriage
// return or line feed.
void checkItem(std::string_view item) {
  check(item.size() <= mb::kMaxLine, "item longer than 255");
  check(!contains(item, kEndOfFileByte), "byte 26 in an item");
  const bool quotedShape = !contains(item, '"');
  const bool plainShape = !contains(item, ',') && !contains(item, '\r') && !contains(item, '\n');
  check(quotedShape || plainShape, "item holds both a quote and a delimiter");
}

// At the end, every read is failure 62 and the end stays.
void checkAtEnd(mb::File& file) {
  check(file.atEnd(), "not at end");
  check(!mb::fuzz::failsOnlyWith(mb::code::kInputPastEnd, [&] { file.readLine(); }),
        "readLine at the end did not fail");
  check(!mb::fuzz::failsOnlyWith(mb::code::kInputPastEnd, [&] { file.readItem(); }),
        "readItem at the end did not fail");
  check(file.atEnd(), "a failed read left the end");
}

void readAllLines(mb::File& file, std::string_view data) {
  const std::vector<std::string_view> expected = expectedLines(data);
  size_t count = 0;
  while (!file.atEnd()) {
    const std::string line = file.readLine();
    check(count < expected.size(), "more lines than the data holds");
    check(line == expected[count], "line differs from the line rules");
    ++count;
  }
  check(count == expected.size(), "fewer lines than the data holds");
  checkAtEnd(file);
}

void readAllItems(mb::File& file, std::string_view data) {
  size_t reads = 0;
  size_t taken = 0;
  while (!file.atEnd()) {
    check(++reads <= data.size(), "an item read took no byte");
    std::string item;
    if (!mb::fuzz::failsOnlyWith(mb::code::kInputPastEnd, [&] { item = file.readItem(); })) {
      break;
    }
    checkItem(item);
    taken += item.size();
    check(taken <= data.size(), "items hold more than the data");
  }
  checkAtEnd(file);
}

// Lines, items and end tests in the order that the data's own bytes pick.
void readMixed(mb::File& file, std::string_view data) {
  size_t reads = 0;
  size_t taken = 0;
  while (!file.atEnd()) {
    check(++reads <= data.size(), "a read took no byte");
    std::string piece;
    const bool asLine = static_cast<unsigned char>(data[(reads * 7) % data.size()]) & 1;
    if (asLine) {
      piece = file.readLine();
      check(piece.size() <= mb::kMaxLine, "line longer than 255");
      check(!contains(piece, kEndOfFileByte), "byte 26 in a line");
    } else if (mb::fuzz::failsOnlyWith(mb::code::kInputPastEnd, [&] { piece = file.readItem(); })) {
      checkItem(piece);
    } else {
      break;
    }
    taken += piece.size();
    check(taken <= data.size(), "lines and items hold more than the data");
  }
  checkAtEnd(file);
}

// Every line feed turned into a carriage return and a line feed.
std::string withCrLf(std::string_view data) {
  std::string twin;
  for (char c : data) twin += c == '\n' ? std::string_view("\r\n") : std::string_view(&c, 1);
  return twin;
}

// A packet's line rule is decided over all its bytes, those after a byte
// 26 too: without a carriage return it reads as its twin with CR LF at
// every line feed would.
void readPacketLines(mb::File& file, std::string_view input, std::string_view data) {
  const bool carriageReturns = contains(input, '\r');
  const mb::LineEnds rule = file.decideLineEnds();
  check(rule == (carriageReturns ? mb::LineEnds::kCarriageReturn : mb::LineEnds::kLineFeed),
        "the line rule is not the one the carriage returns decide");
  readAllLines(file, carriageReturns ? std::string(data) : withCrLf(data));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(bytes), size);
  const std::string_view data = readableData(input);
  mb::testing::TestPlatform test;
  test.writeFile(kName, input);
  // Short reads for a quarter of the inputs; each costs the layer a fresh
  // buffer, which slows the run.
  test.memory().readLimit = size % 4 == 0 ? 1 + size % 17 : 0;
  mb::Session session(test.platform());
  for (auto pass : {readAllLines, readAllItems, readMixed}) {
    mb::File file = session.files().openFile(kName, mb::OpenMode::kInput);
    pass(file, data);
    file.close();
  }
  mb::File file = session.files().openFile(kName, mb::OpenMode::kInput);
  readPacketLines(file, input, data);
  file.close();
  return 0;
}
