#include "base/files.h"

#include <algorithm>
#include <cstring>

#include "base/console.h"
#include "base/failure.h"
#include "base/text.h"

namespace mb {

namespace {

constexpr size_t kChunk = 64 * 1024;
constexpr int kEndOfData = -1;
constexpr char kEndOfFileByte = 26;
constexpr int kPrinterWidth = 80;
constexpr std::string_view kLineEnd = "\r\n";

enum class Kind { kDisk, kConsole, kPrinter, kDevice, kNull };

struct DeviceName {
  const char* name;
  Kind kind;
};

// Names whose first five characters open a device instead of a disk file.
constexpr DeviceName kDeviceNames[] = {
    {"SCRN:", Kind::kConsole}, {"LPT1:", Kind::kPrinter}, {"LPT2:", Kind::kPrinter},
    {"LPT3:", Kind::kPrinter}, {"COM1:", Kind::kDevice},  {"COM2:", Kind::kDevice},
    {"NULL:", Kind::kNull},    {"KYBD:", Kind::kNull},
};

char upperCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Compared in place, since every open asks and nearly every name is a
// disk file's.
const DeviceName* deviceOf(std::string_view name) {
  constexpr size_t kLength = 5;
  if (name.size() < kLength) return nullptr;
  for (const DeviceName& d : kDeviceNames) {
    if (std::equal(d.name, d.name + kLength, name.begin(),
                   [](char device, char c) { return upperCase(c) == device; })) {
      return &d;
    }
  }
  return nullptr;
}

// Read by position, so that the reading of lines is not moved; it stops at
// the first carriage return, which a packet of the usual rule has in its
// first line.
bool holdsCarriageReturn(FileHandle& handle) {
  std::unique_ptr<char[]> bytes(new char[kChunk]);
  int64_t offset = 0;
  while (size_t got = handle.readAt(offset, bytes.get(), kChunk)) {
    if (std::memchr(bytes.get(), '\r', got)) return true;
    offset += static_cast<int64_t>(got);
  }
  return false;
}

bool isOutputMode(OpenMode mode) { return mode == OpenMode::kOutput || mode == OpenMode::kAppend; }

}  // namespace

struct Files::OpenFile {
  OpenMode mode;
  Kind kind;
  std::unique_ptr<FileHandle> handle;
  std::unique_ptr<DeviceSink> device;
  int column = 0;              // characters since the last line end
  std::unique_ptr<char[]> in;  // kChunk bytes, from the first read on
  size_t inSize = 0;
  size_t pos = 0;
  // Where the data in the buffer ends: at the first byte 26 from where the
  // reading was last placed, or at inSize. Found once per chunk, so that
  // taking a line looks only for its end.
  size_t dataEnd = 0;
  int64_t filled = 0;    // bytes read from the handle before the buffer's
  bool drained = false;  // the handle has no more bytes
  bool ended = false;    // a byte 26 was met
  LineEnds lineEnds = LineEnds::kCarriageReturn;
  InputTap tap;
  std::string line;  // a line put together from more than one stretch
  std::string out;
  RecordBuffer record{};
};

Files::Files(FileSystem& fileSystem, Devices& devices, Console& console, Interrupts& interrupts)
    : fileSystem_(fileSystem), devices_(devices), console_(console), interrupts_(interrupts) {}

Files::~Files() = default;

void Files::openFile(const std::string& name, OpenMode mode, int number) {
  open(name, mode, number, false);
}

bool Files::openIfFound(const std::string& name, int number) {
  return open(name, OpenMode::kInput, number, true);
}

bool Files::open(const std::string& name, OpenMode mode, int number, bool ifFound) {
  if (int signal = interrupts_.pending()) throw Interrupted{signal};
  if (number < 1 || number > kMaxFileNumber) throw Failure{code::kBadFileMode};
  if (isOpen(number)) throw Failure{code::kFileAlreadyOpen};
  if (name.empty()) throw Failure{code::kBadFileName};
  auto f = std::make_unique<OpenFile>();
  f->mode = mode;
  const DeviceName* device = deviceOf(name);
  f->kind = device ? device->kind : Kind::kDisk;
  if (device && mode == OpenMode::kRecord) throw Failure{code::kBadFileMode};
  if (device && std::string_view(device->name) == "KYBD:" && mode != OpenMode::kInput) {
    throw Failure{code::kBadFileMode};
  }
  if (f->kind == Kind::kPrinter || f->kind == Kind::kDevice) {
    if (!isOutputMode(mode)) throw Failure{code::kBadFileMode};
    f->device = devices_.open(std::string(device->name, 4));
  } else if (f->kind == Kind::kDisk) {
    f->handle = ifFound ? fileSystem_.openIfFound(name) : fileSystem_.open(name, mode);
    if (!f->handle) return false;
    if (isOutputMode(mode)) f->out.swap(spareOut_);
  }
  open_[number] = std::move(f);
  return true;
}

void Files::closeFile(int number) {
  OpenFile& f = file(number);
  std::unique_ptr<OpenFile> closing = std::move(open_[number]);
  if (f.tap) f.tap(f.filled + static_cast<int64_t>(f.inSize), std::string_view());
  flush(f);
  if (f.out.capacity() > spareOut_.capacity()) spareOut_.swap(f.out);
  if (f.kind == Kind::kDisk && f.mode == OpenMode::kOutput) f.handle->cut();
  if (f.device) f.device->close();
}

void Files::closeAll() {
  for (int number = 1; number <= kMaxFileNumber; ++number) {
    if (!open_[number]) continue;
    try {
      closeFile(number);
    } catch (const Failure&) {
      // Nothing is left to report a failure to at the end of a program.
    }
  }
}

void Files::flushAll() {
  for (auto& f : open_) {
    if (f) flush(*f);
  }
}

bool Files::isOpen(int number) const {
  return number >= 1 && number <= kMaxFileNumber && open_[number];
}

Files::OpenFile& Files::file(int number) {
  if (int signal = interrupts_.pending()) throw Interrupted{signal};
  if (!isOpen(number)) throw Failure{code::kBadFileMode};
  return *open_[number];
}

Files::OpenFile& Files::output(int number) {
  OpenFile& f = file(number);
  if (!isOutputMode(f.mode)) throw Failure{code::kBadFileMode};
  return f;
}

Files::OpenFile& Files::input(int number) {
  if (int signal = interrupts_.pending()) throw Interrupted{signal};
  return queried(number);
}

// An input file for a query asked before every packet line: it looks for
// no signal, as the reading that follows it does.
Files::OpenFile& Files::queried(int number) {
  if (!isOpen(number) || open_[number]->mode != OpenMode::kInput) throw Failure{code::kBadFileMode};
  return *open_[number];
}

// Output.

// A disk file's bytes are handed to the system 64 KB or more at a time.
void Files::buffer(OpenFile& f, std::string_view piece) {
  f.out.append(piece);
  if (f.out.size() >= kChunk) flush(f);
}

void Files::writeText(int number, std::string_view text) { send(output(number), text); }

void Files::writeNumber(int number, Number value) { send(output(number), numberText(value) + " "); }

// The importer writes every line of a packet so: a disk file's line goes
// straight to its buffer, its line end after the flush rule's test.
void Files::writeLine(int number, std::string_view text) {
  OpenFile& f = output(number);
  if (f.kind != Kind::kDisk) {
    send(f, text);
    endLine(f);
    return;
  }
  buffer(f, text);
  f.out.append(kLineEnd);
  f.column = 0;
}

void Files::writeLineEnd(int number) { endLine(output(number)); }

void Files::endLine(OpenFile& f) {
  switch (f.kind) {
    case Kind::kConsole:
      console_.endLine();
      break;
    case Kind::kDisk:
      f.out.append(kLineEnd);
      break;
    case Kind::kPrinter:
    case Kind::kDevice:
      f.device->write(kLineEnd);
      break;
    case Kind::kNull:
      break;
  }
  f.column = 0;
}

void Files::writeTab(int number, Number n) {
  OpenFile& f = output(number);
  if (f.kind == Kind::kConsole) {
    console_.tabTo(n);
    return;
  }
  int target = toInt16(n);
  if (target < 1 || target > 256) target = 1;
  if (f.column + 1 > target) writeLineEnd(number);
  send(f, blanks(target - 1 - f.column));
}

// Four to a message header: on disk, straight into the buffer.
void Files::writeQuoted(int number, std::string_view text) {
  OpenFile& f = output(number);
  if (f.kind != Kind::kDisk) {
    send(f, '"' + std::string(text) + '"');
    return;
  }
  f.out += '"';
  f.out.append(text);
  buffer(f, "\"");
  f.column += static_cast<int>(text.size() + 2);
}

void Files::writeComma(int number) { send(output(number), ","); }

void Files::send(OpenFile& f, std::string_view piece) {
  switch (f.kind) {
    case Kind::kConsole:
      console_.printText(piece);
      return;
    case Kind::kDisk:
      buffer(f, piece);
      break;
    case Kind::kPrinter:
      sendPrinterPiece(f, piece);
      return;
    case Kind::kDevice:
      f.device->write(piece);
      break;
    case Kind::kNull:
      break;
  }
  f.column += static_cast<int>(piece.size());
}

// The printer's line of 80: a piece that would cross it starts a new
// line, and a line that reaches it is ended at once.
void Files::sendPrinterPiece(OpenFile& f, std::string_view piece) {
  std::string bytes;
  if (f.column + static_cast<int>(piece.size()) > kPrinterWidth) {
    bytes += kLineEnd;
    f.column = 0;
  }
  for (char c : piece) {
    bytes += c;
    if (++f.column == kPrinterWidth) {
      bytes += kLineEnd;
      f.column = 0;
    }
  }
  f.device->write(bytes);
}

// The buffer keeps its room for the next file's bytes; what the disk
// refused is dropped all the same.
void Files::flush(OpenFile& f) {
  if (f.out.empty()) return;
  try {
    f.handle->write(f.out);
  } catch (const Failure&) {
    f.out.clear();
    throw;
  }
  f.out.clear();
}

// Input.

// The first byte 26 in the buffer at or after from, or its end.
size_t Files::dataEndFrom(const OpenFile& f, size_t from) {
  if (from == f.inSize) return from;  // no buffer before the first read
  const void* eof = std::memchr(f.in.get() + from, kEndOfFileByte, f.inSize - from);
  return eof ? static_cast<size_t>(static_cast<const char*>(eof) - f.in.get()) : f.inSize;
}

// Called when every byte read so far has been taken.
bool Files::fill(OpenFile& f) {
  if (f.drained || f.kind != Kind::kDisk) return false;
  if (!f.in) f.in = std::make_unique_for_overwrite<char[]>(kChunk);
  f.filled += static_cast<int64_t>(f.inSize);
  f.pos = 0;
  f.inSize = 0;
  f.inSize = f.handle->read(f.in.get(), kChunk);
  f.dataEnd = dataEndFrom(f, 0);
  if (f.inSize == 0) f.drained = true;
  if (f.tap && f.inSize != 0) f.tap(f.filled, std::string_view(f.in.get(), f.inSize));
  return f.inSize != 0;
}

// Asked at every step of the reading: the byte there is data as long
// as it lies before dataEnd; only at dataEnd is there more to do.
bool Files::hasData(OpenFile& f) { return f.pos < f.dataEnd || moreData(f); }

// At the end of the data in the buffer: a byte 26 ends it for good,
// and after the last byte read the next chunk is read.
bool Files::moreData(OpenFile& f) {
  if (f.ended) return false;
  if (f.pos >= f.inSize && !fill(f)) return false;
  if (f.pos < f.dataEnd) return true;
  f.ended = true;
  return false;
}

int Files::peek(OpenFile& f) {
  return hasData(f) ? static_cast<unsigned char>(f.in[f.pos]) : kEndOfData;
}

void Files::advance(OpenFile& f) { ++f.pos; }

std::string Files::readLine(int number) { return std::string(nextLine(number)); }

void Files::readLine(int number, std::string& line) { line.assign(nextLine(number)); }

std::string_view Files::nextLine(int number) {
  OpenFile& f = input(number);
  if (!hasData(f)) throw Failure{code::kInputPastEnd};
  std::string_view line;
  if (lineInBuffer(f, line)) return line;
  f.line.clear();
  if (f.lineEnds == LineEnds::kLineFeed) {
    lineByLineFeed(f, f.line);
  } else {
    lineByCarriageReturn(f, f.line);
  }
  return f.line;
}

// Most lines lie whole in the buffer, with the line feeds after their
// carriage return: they are taken where they lie. Any other line (one
// that reaches the buffer's end, a long one, one with a line feed before
// its carriage return) is put together by its rule below.
bool Files::lineInBuffer(OpenFile& f, std::string_view& line) {
  const char lineEnd = f.lineEnds == LineEnds::kLineFeed ? '\n' : '\r';
  const char* start = f.in.get() + f.pos;
  const size_t room = std::min(kMaxLine, f.dataEnd - f.pos);
  const char* end = static_cast<const char*>(std::memchr(start, lineEnd, room));
  if (!end) return false;
  size_t next = static_cast<size_t>(end - f.in.get()) + 1;
  if (lineEnd == '\r') {
    if (end != start && end[-1] == '\n') return false;
    while (next < f.dataEnd && f.in[next] == '\n') ++next;
    // More line feeds may begin the next chunk.
    if (next == f.inSize) return false;
  }
  line = std::string_view(start, static_cast<size_t>(end - start));
  f.pos = next;
  return true;
}

// The buffered bytes are taken a stretch at a time, up to the next line
// end or the end of the data, since a packet holds millions of lines.
// True when the stretch stopped at lineEnd, which is left unread.
bool Files::takeStretch(OpenFile& f, std::string& line, char lineEnd) {
  const char* start = f.in.get() + f.pos;
  size_t length = std::min(kMaxLine - line.size(), f.dataEnd - f.pos);
  const void* end = std::memchr(start, lineEnd, length);
  if (end) length = static_cast<size_t>(static_cast<const char*>(end) - start);
  line.append(start, length);
  f.pos += length;
  return end != nullptr;
}

// Both rules are called with data at the reading (readLine made sure).
void Files::lineByCarriageReturn(OpenFile& f, std::string& line) {
  do {
    if (!takeStretch(f, line, '\r')) continue;
    advance(f);
    // A carriage return right after a line feed is part of the line.
    if (!line.empty() && line.back() == '\n') {
      line += '\r';
      continue;
    }
    while (peek(f) == '\n') advance(f);
    return;
  } while (line.size() < kMaxLine && hasData(f));
}

// Each line feed ends one line, as a carriage return and a line feed do
// under the rule above: nothing else is skipped.
void Files::lineByLineFeed(OpenFile& f, std::string& line) {
  do {
    if (!takeStretch(f, line, '\n')) continue;
    advance(f);
    return;
  } while (line.size() < kMaxLine && hasData(f));
}

LineEnds Files::decideLineEnds(int number) {
  OpenFile& f = input(number);
  f.lineEnds = f.kind == Kind::kDisk && !holdsCarriageReturn(*f.handle) ? LineEnds::kLineFeed
                                                                        : LineEnds::kCarriageReturn;
  return f.lineEnds;
}

void Files::useLineEnds(int number, LineEnds lineEnds) { input(number).lineEnds = lineEnds; }

void Files::tapInput(int number, InputTap tap) { input(number).tap = std::move(tap); }

std::string Files::readItem(int number) {
  OpenFile& f = input(number);
  while (peek(f) == ' ') advance(f);
  int c = peek(f);
  if (c == kEndOfData) throw Failure{code::kInputPastEnd};
  std::string item;
  if (c == '"') {
    advance(f);
    for (;;) {
      c = peek(f);
      if (c == kEndOfData) throw Failure{code::kInputPastEnd};
      advance(f);
      if (c == '"') break;
      item += static_cast<char>(c);
      if (item.size() == kMaxLine) return item;
    }
    while (peek(f) == ' ' || peek(f) == '\t') advance(f);
  } else {
    for (;;) {
      c = peek(f);
      if (c == kEndOfData) throw Failure{code::kInputPastEnd};
      if (c == ',' || c == '\r' || c == '\n') break;
      advance(f);
      item += static_cast<char>(c);
      if (item.size() == kMaxLine) return item;
    }
  }
  switch (peek(f)) {
    case ',':
      advance(f);
      break;
    case '\r':
      advance(f);
      while (peek(f) == '\n') advance(f);
      break;
    case '\n':
      advance(f);
      if (peek(f) == '\r' || peek(f) == '\n') advance(f);
      while (peek(f) == '\n') advance(f);
      break;
    default:
      break;
  }
  return item;
}

bool Files::atEnd(int number) { return !hasData(queried(number)); }

int64_t Files::fileLength(int number) {
  OpenFile& f = file(number);
  if (f.kind != Kind::kDisk) return 0;
  return f.handle->length() + static_cast<int64_t>(f.out.size());
}

int64_t Files::position(int number) {
  const OpenFile& f = queried(number);
  return f.filled + static_cast<int64_t>(f.pos);
}

void Files::skipTo(int number, int64_t offset) {
  OpenFile& f = input(number);
  while (f.filled + static_cast<int64_t>(f.inSize) < offset) {
    f.pos = f.inSize;
    if (!fill(f)) return;
  }
  f.pos = static_cast<size_t>(std::max<int64_t>(offset - f.filled, 0));
  // Placed past a byte 26 not yet met, the reading meets the next one.
  f.dataEnd = f.ended ? f.pos : dataEndFrom(f, f.pos);
}

void Files::replaceFile(const std::string& name, std::string_view bytes) {
  if (int signal = interrupts_.pending()) throw Interrupted{signal};
  const std::string fresh = name + ".NEW";
  {
    std::unique_ptr<FileHandle> handle = fileSystem_.open(fresh, OpenMode::kOutput);
    handle->write(bytes);
    handle->cut();
  }
  fileSystem_.rename(fresh, name);
}

void Files::cutFile(const std::string& name, int64_t length) {
  if (!exists(name)) return;
  std::unique_ptr<FileHandle> handle = fileSystem_.open(name, OpenMode::kRecord);
  if (handle->length() > length) handle->truncate(length);
}

bool Files::exists(const std::string& name) {
  if (int signal = interrupts_.pending()) throw Interrupted{signal};
  return fileSystem_.exists(name);
}

void Files::makeDirectory(const std::string& path) {
  if (int signal = interrupts_.pending()) throw Interrupted{signal};
  fileSystem_.makeDirectory(path);
}

// Records.

int64_t Files::recordOffset(OpenFile& f, int n) {
  if (f.mode != OpenMode::kRecord) throw Failure{code::kBadFileMode};
  // A record number is a 16-bit value, as in every record field.
  int record = toInt16(n);
  if (record < 1) throw Failure{code::kBadRecordNumber};
  return static_cast<int64_t>(record - 1) * static_cast<int64_t>(kRecordLength);
}

void Files::readRecord(int number, int n) {
  OpenFile& f = file(number);
  int64_t offset = recordOffset(f, n);
  f.record.fill(0);
  size_t got = 0;
  while (got < kRecordLength) {
    size_t step =
        f.handle->readAt(offset + static_cast<int64_t>(got),
                         reinterpret_cast<char*>(f.record.data()) + got, kRecordLength - got);
    if (step == 0) break;
    got += step;
  }
}

// A record the disk cannot take whole leaves the file at its former
// length, so that it always holds whole records.
void Files::writeRecord(int number, int n) {
  OpenFile& f = file(number);
  int64_t offset = recordOffset(f, n);
  int64_t former = f.handle->length();
  try {
    f.handle->writeAt(
        offset, std::string_view(reinterpret_cast<const char*>(f.record.data()), kRecordLength));
  } catch (const Failure&) {
    try {
      if (f.handle->length() != former) f.handle->truncate(former);
    } catch (const Failure&) {
      // The first failure is the one to report.
    }
    throw;
  }
}

RecordBuffer& Files::recordBuffer(int number) {
  OpenFile& f = file(number);
  if (f.mode != OpenMode::kRecord) throw Failure{code::kBadFileMode};
  return f.record;
}

}  // namespace mb
