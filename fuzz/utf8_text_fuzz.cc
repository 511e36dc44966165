// The UTF-8 layer on arbitrary bytes: the decoder agrees with utf8proc's
// own; a text without line ends or quotes is UTF-8 exactly when every
// sequence is whole but a cut last one; cells cover the text and fill
// one or two columns each; a cut by columns is the cells wholly inside
// them, never wider, and UTF-8 when its line is; the pieces of a line cut
// at code-point boundaries make the line again, each as long as it may
// be; the match key is UTF-8, equals utf8proc's folding of a UTF-8 text,
// and a search in code page 437 finds every part of the text.
#include <utf8proc.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/charset.h"
#include "base/match_key.h"
#include "base/text_cells.h"
#include "base/utf8.h"
#include "fuzz/fuzz_check.h"

namespace {

using mb::fuzz::check;

bool isAscii(std::string_view text) { return mb::asciiLength(text) == text.size(); }

bool wholeUtf8(std::string_view text) {
  for (size_t at = 0; at < text.size(); at += mb::decodeUtf8(text, at).length) {
    if (mb::decodeUtf8(text, at).kind != mb::Utf8Step::kCharacter) return false;
  }
  return true;
}

// Valid in the sense of charsetOf: UTF-8, or ASCII that reads the same.
bool readsAsUtf8(std::string_view text) {
  return isAscii(text) || mb::charsetOf(text) == mb::Charset::kUtf8;
}

void checkDecoder(std::string_view text) {
  size_t sum = 0;
  for (size_t at = 0; at < text.size(); at += mb::decodeUtf8(text, at).length) {
    const mb::Utf8Step step = mb::decodeUtf8(text, at);
    check(step.length >= 1 && step.length <= 4, "a step of no byte or more than four");
    utf8proc_int32_t code = -1;
    const utf8proc_ssize_t length =
        utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data() + at),
                         static_cast<utf8proc_ssize_t>(text.size() - at), &code);
    if (step.kind == mb::Utf8Step::kCharacter) {
      check(length == static_cast<utf8proc_ssize_t>(step.length), "a length unlike utf8proc's");
      check(code == static_cast<utf8proc_int32_t>(step.code), "a code point unlike utf8proc's");
    } else {
      check(length < 0, "a sequence refused that utf8proc takes");
    }
    sum += step.length;
  }
  check(sum == text.size(), "the steps do not cover the text");
}

void checkCharset(std::string_view text) {
  const bool high = !isAscii(text);
  const bool utf8 = mb::charsetOf(text) == mb::Charset::kUtf8;
  check(!utf8 || high, "UTF-8 without a high byte");
  if (high && wholeUtf8(text)) check(utf8, "whole UTF-8 taken as code page 437");
  if (text.find_first_of("\r\n\"") != std::string_view::npos) return;
  size_t last = 0;
  for (size_t at = 0; at < text.size(); at += mb::decodeUtf8(text, at).length) last = at;
  const bool lastCut = !text.empty() && mb::decodeUtf8(text, last).kind == mb::Utf8Step::kCut;
  const bool wholeButLast = wholeUtf8(text.substr(0, last)) && (lastCut || wholeUtf8(text));
  check(utf8 == (high && wholeButLast), "a line taken otherwise than its sequences say");
}

struct PlacedCell {
  size_t at;
  int column;
  mb::TextCell cell;
};

std::vector<PlacedCell> placedCells(std::string_view text) {
  std::vector<PlacedCell> cells;
  int column = 1;
  for (size_t at = 0; at < text.size();) {
    const mb::TextCell cell = mb::cellAt(text, at);
    check(cell.length >= 1 && at + cell.length <= text.size(), "a cell outside the text");
    check(cell.width == 1 || cell.width == 2, "a cell of neither one nor two columns");
    check(cell.kind != mb::TextCell::kControl || cell.length == 1, "a control of several bytes");
    cells.push_back({at, column, cell});
    column += cell.width;
    at += cell.length;
  }
  check(mb::textColumns(text) == column - 1, "textColumns is not the cells' widths");
  return cells;
}

// The part must be exactly the cells that lie wholly inside the columns.
void checkColumns(std::string_view line, const std::vector<PlacedCell>& cells, int first,
                  int count) {
  const std::string_view part = mb::midColumns(line, first, count);
  std::string expected;
  for (const PlacedCell& placed : cells) {
    const int end = placed.column + placed.cell.width - 1;
    if (placed.column >= first && end <= first + count - 1) {
      expected.append(line.substr(placed.at, placed.cell.length));
    }
  }
  check(part == expected, "the part is not the cells inside the columns");
  check(mb::textColumns(part) <= count, "a part wider than its columns");
  if (readsAsUtf8(line)) check(readsAsUtf8(part), "a part of a UTF-8 line is not UTF-8");
  const std::string padded = mb::padColumns(line, count);
  check(mb::textColumns(padded) == count, "padded to other columns");
}

void checkPieces(std::string_view line, size_t limit) {
  std::string joined;
  for (std::string_view rest = line; !rest.empty();) {
    const std::string_view piece = mb::codePointPrefix(rest, limit);
    check(!piece.empty() && piece.size() <= limit, "a piece empty or too long");
    for (size_t at = piece.size() + 1; at <= limit && at < rest.size(); ++at) {
      check((static_cast<unsigned char>(rest[at]) & 0xC0) == 0x80, "a piece ends too early");
    }
    if (readsAsUtf8(line)) check(readsAsUtf8(piece), "a piece of a UTF-8 line is not UTF-8");
    joined.append(piece);
    rest.remove_prefix(piece.size());
  }
  check(joined == line, "the pieces do not make the line");
}

// The lines of a text, as a stored file's lines are cut and shown.
std::vector<std::string_view> linesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  for (size_t end; (end = text.find_first_of("\r\n")) != std::string_view::npos;) {
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  lines.push_back(text);
  return lines;
}

std::string libraryFolding(std::string_view text) {
  utf8proc_uint8_t* folded = nullptr;
  const utf8proc_ssize_t length = utf8proc_map(
      reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
      static_cast<utf8proc_ssize_t>(text.size()), &folded,
      static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE | UTF8PROC_CASEFOLD));
  std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owned(folded, &std::free);
  check(length >= 0, "utf8proc refuses whole UTF-8");
  return std::string(reinterpret_cast<const char*>(folded), static_cast<size_t>(length));
}

void checkMatchKey(std::string_view text, size_t sliceAt, size_t sliceLength) {
  mb::MatchKey keys;
  for (auto charset : {mb::Charset::kCp437, mb::Charset::kUtf8}) {
    check(wholeUtf8(keys.of(text, charset)), "a key that is not whole UTF-8");
  }
  if (wholeUtf8(text)) {
    check(keys.of(text, mb::Charset::kUtf8) == libraryFolding(text), "a key unlike utf8proc's");
  }
  // Nothing in code page 437's table composes with its neighbour.
  const std::string_view slice = text.substr(std::min(sliceAt, text.size()), sliceLength);
  mb::TextSearch search(slice, mb::Charset::kCp437);
  check(search.foundIn(text, mb::Charset::kCp437), "a part of the text not found in it");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(bytes), size);
  checkDecoder(text);
  checkCharset(text);
  for (std::string_view line : linesOf(text)) {
    const std::vector<PlacedCell> cells = placedCells(line);
    // The importer's header columns, and columns that the data picks.
    for (auto [first, count] : {std::pair{42, 20}, {8, 20}, {8, 56}, {1, 0}, {1, 80}}) {
      checkColumns(line, cells, first, count);
    }
    checkColumns(line, cells, 1 + size % 50, static_cast<int>(size % 23));
    for (size_t limit : {255, 48, 30, 4}) checkPieces(line, limit);
  }
  checkMatchKey(text, size % 7, size % 11);
  return 0;
}
