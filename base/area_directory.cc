/*
 * Turns area records into their 128 bytes in MESSAGE.DAT and back, and judges the directories that
 * they name. Decoding and encoding share one table of offsets and widths, so a layout change
 * belongs there. A typed path is first passed through refusalOf, which compares it with the stored
 * areas, and is then stored with the marker that later tells where the path ends. Reading and
 * writing both go through the record buffer of the one open file.
 */
#include "base/area_directory.h"

#include <algorithm>

#include "base/clock_text.h"
#include "base/failure.h"
#include "base/record_fields.h"
#include "base/utf8.h"

namespace mb {

namespace {

// The 128-byte area record: 12 + 32 + 48 + 2 + 2 + 2 + 2 + 28.
constexpr Field kAreaId{0, kAreaIdWidth};
// A path of the longest allowed length, 30, and the two-byte marker fill these 32 bytes exactly.
constexpr Field kAreaDir{12, 32};
constexpr Field kDescription{44, kDescriptionWidth};
constexpr Field kMaxMessages{92, 2};
constexpr Field kLastRead{94, 2};
constexpr Field kLastMessage{96, 2};
constexpr Field kNeverRead{98, 2};
constexpr Field kInitialized{100, 28};

constexpr const char* kDirectoryMarker = "\\@";

// Failing here keeps npos away from substr, which would take it as a length and return the whole
// field as a path.
size_t markerAt(const std::string& areaDir) {
  size_t at = areaDir.find('@');
  if (at == std::string::npos) throw Failure{code::kArgumentOutOfRange};
  return at;
}

}  // namespace

AreaRecord AreaRecord::decode(const RecordBuffer& bytes) {
  AreaRecord r;
  r.areaId = getField(bytes, kAreaId);
  r.areaDir = getField(bytes, kAreaDir);
  r.description = getField(bytes, kDescription);
  r.maxMessages = getIntField(bytes, kMaxMessages);
  r.lastRead = getIntField(bytes, kLastRead);
  r.lastMessage = getIntField(bytes, kLastMessage);
  r.neverRead = getIntField(bytes, kNeverRead);
  r.initialized = getField(bytes, kInitialized);
  return r;
}

// Short texts are padded with blanks and decode keeps that padding, so "MODEMS" comes back with
// six blanks behind it and a decoded record need not equal the one encoded.
RecordBuffer AreaRecord::encode() const {
  RecordBuffer bytes{};
  setField(bytes, kAreaId, areaId);
  setField(bytes, kAreaDir, areaDir);
  // A typed description of UTF-8 is cut where a character begins; the tag
  // keeps its first 12 bytes, as the importer takes the packet's.
  setField(bytes, kDescription, codePointPrefix(description, kDescription.width));
  setIntField(bytes, kMaxMessages, maxMessages);
  setIntField(bytes, kLastRead, lastRead);
  setIntField(bytes, kLastMessage, lastMessage);
  setIntField(bytes, kNeverRead, neverRead);
  setField(bytes, kInitialized, initialized);
  return bytes;
}

// The length is not checked here: with a path of 31 bytes the "@" would be byte 33 and be cut off
// by encode.
void AreaRecord::setDirectory(std::string_view path) {
  areaDir = std::string(path) + kDirectoryMarker;
}

std::string AreaRecord::dirPrefix() const { return areaDir.substr(0, markerAt(areaDir)); }

std::string AreaRecord::displayDir() const {
  size_t at = markerAt(areaDir);
  // With the marker at 0, at - 1 would wrap round to npos and yield the whole field.
  if (at == 0) throw Failure{code::kArgumentOutOfRange};
  return areaDir.substr(0, at - 1);
}

bool AreaRecord::hasDamagedDirectory() const {
  size_t at = areaDir.find('@');
  if (at == std::string::npos) return false;
  // Testing for 0 first keeps the index at - 1 inside the string.
  if (at == 0 || areaDir[at - 1] != '\\') return true;
  if (areaDir.find_first_not_of(' ', at + 1) != std::string::npos) return true;
  // The cast matters where char is signed: bytes from 0x80 up would be negative there and count as
  // below 32.
  return std::any_of(areaDir.begin(), areaDir.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 32; });
}

void AreaRecord::checkDirectory() const {
  if (hasDamagedDirectory()) throw Failure{code::kPathNotFound, reason::kDamagedDirectory};
}

void AreaRecord::setNewAreaValues(const std::string& stamp) {
  lastRead = 0;
  lastMessage = 0;
  neverRead = 1;
  initialized = stamp;
}

bool fitsDirectoryField(std::string_view path) {
  return path.size() <= kMaxDirectoryLength && path.find('@') == std::string_view::npos;
}

namespace {
// Folds ASCII letters alone; other bytes must match exactly. Separators are unified before the
// trailing ones go, so "mail/echo/" becomes "MAIL\ECHO", and "\" becomes the empty path.
std::string comparable(std::string_view path) {
  std::string out;
  for (char c : path) {
    if (c == '/') c = '\\';
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    out += c;
  }
  while (!out.empty() && out.back() == '\\') out.pop_back();
  return out;
}
}  // namespace

bool sameDirectory(std::string_view a, std::string_view b) {
  return comparable(a) == comparable(b);
}

std::string creationStamp(Clock& clock) { return dateText(clock) + " " + timeText(clock); }

void AreaDirectory::open() { file_ = files_.openFile(kAreaDirectoryName, OpenMode::kRecord); }

int64_t AreaDirectory::length() { return file_.fileLength(); }

int64_t AreaDirectory::count() { return length() / static_cast<int64_t>(kRecordLength); }

// Past the end of the file this yields a record of zeros, not a failure, so a caller has to keep n
// within count.
AreaRecord AreaDirectory::read(int n) {
  file_.readRecord(n);
  return AreaRecord::decode(file_.recordBuffer());
}

void AreaDirectory::write(const AreaRecord& record, int n) {
  file_.recordBuffer() = record.encode();
  file_.writeRecord(n);
}

std::optional<std::string_view> AreaDirectory::refusalOf(std::string_view path,
                                                         const DirectoryRefusals& words, int count,
                                                         int except) {
  // An empty path would pass the next test, so it is caught first; the file is read only for a
  // path that could be stored.
  if (path.empty()) return words.missing;
  if (!fitsDirectoryField(path)) return words.unfit;
  if (namesDirectory(path, count, except)) return words.used;
  return std::nullopt;
}

bool AreaDirectory::namesDirectory(std::string_view path, int count, int except) {
  for (int n = 1; n <= count; ++n) {
    // Areas count from 1, so an except of 0 skips none.
    if (n == except) continue;
    AreaRecord record = read(n);
    // The search for "@" comes first because dirPrefix throws without one, which would end the
    // scan at the first such area.
    if (record.areaDir.find('@') != std::string::npos && sameDirectory(record.dirPrefix(), path)) {
      return true;
    }
  }
  return false;
}

}  // namespace mb
