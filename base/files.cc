#include "base/files.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "base/charset.h"
#include "base/console.h"
#include "base/cp437.h"
#include "base/failure.h"
#include "base/text.h"
#include "base/text_cells.h"
#include "base/utf8.h"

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

// What a failure says was being done to a file.
constexpr std::string_view kOpening = "opening";
constexpr std::string_view kReading = "reading";
constexpr std::string_view kWriting = "writing";
constexpr std::string_view kClosing = "closing";
constexpr std::string_view kCutting = "cutting";
constexpr std::string_view kCreating = "creating";

// The bytes of a file already read whole, served as its handle would
// serve them: a File over them takes its lines as from the disk. Only
// read from, as a File opened for input reads.
class BytesHandle : public FileHandle {
 public:
  explicit BytesHandle(std::string_view bytes) : bytes_(bytes) {}
  size_t read(char* into, size_t n) override {
    const size_t taken = readAt(static_cast<int64_t>(pos_), into, n);
    pos_ += taken;
    return taken;
  }
  size_t readAt(int64_t offset, char* into, size_t n) override {
    const size_t from = std::min(static_cast<size_t>(offset), bytes_.size());
    const size_t taken = std::min(n, bytes_.size() - from);
    std::memcpy(into, bytes_.data() + from, taken);
    return taken;
  }
  int64_t length() override { return static_cast<int64_t>(bytes_.size()); }
  void write(std::string_view) override { throw Failure{code::kBadFileMode}; }
  void writeAt(int64_t, std::string_view) override { throw Failure{code::kBadFileMode}; }
  void truncate(int64_t) override { throw Failure{code::kBadFileMode}; }
  void cut() override { throw Failure{code::kBadFileMode}; }

 private:
  std::string_view bytes_;
  size_t pos_ = 0;
};

}  // namespace

struct File::State {
  explicit State(Files& files) : layer(files) {}
  // The start of another file: its own fields afresh, the rooms of the
  // file before kept.
  void begin(OpenMode openMode, Kind openKind);
  // Hands everything over: the tap's last call, the buffer, the cut of
  // an output file, the device's close.
  void finishClose();
  // op, with a failure saying that this was being done to the file.
  template <class Op>
  decltype(auto) as(std::string_view doing, Op&& op) {
    return whileDoing(doing, name, std::forward<Op>(op));
  }
  // The file, or failure 54 when it is not open in these modes.
  State& output();
  State& input();
  State& records();

  void writeLine(std::string_view text);
  void writeQuoted(std::string_view text);
  void send(std::string_view piece);
  void sendPrinterPiece(std::string_view piece);
  void buffer(std::string_view piece);
  void endLine();
  void flush();
  int peek();
  bool hasData();
  bool moreData();
  size_t dataEndFrom(size_t from) const;
  bool lineInBuffer(std::string_view& taken);
  bool takeStretch(std::string& taken, char lineEnd);
  bool lineByCarriageReturn(std::string& taken);
  bool lineByLineFeed(std::string& taken);
  void endPiece(std::string& taken, char lineEnd);
  void appendRestOfLine(std::string& text, char lineEnd);
  void advance() { ++pos; }
  bool fill();
  std::string_view nextLine();
  LineEnds decideLineEnds();
  std::string readItem();
  bool takeQuoted(std::string& item);
  void skipTo(int64_t offset);
  int64_t recordOffset(int n);
  void readRecord(int n);
  void writeRecord(int n);

  Files& layer;
  OpenMode mode = OpenMode::kInput;
  Kind kind = Kind::kDisk;
  std::unique_ptr<FileHandle> handle;
  std::unique_ptr<DeviceSink> device;
  int column = 0;  // characters since the last line end
  Charset printCharset = Charset::kCp437;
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
  RecordBuffer record{};
  // The rooms, kept from one file to the next.
  std::string name;            // as the program named the file
  std::unique_ptr<char[]> in;  // kChunk bytes, from the first read on
  std::string line;            // a line put together from more than one stretch
  // The bytes of a long UTF-8 line after its last piece's code-point
  // boundary, the start of its next piece.
  std::string heldBack;
  // How the line being split into pieces is split, decided at its first.
  std::optional<Charset> longLine;
  std::string pieceRoom;  // a piece with the bytes after it, to decide and cut
  std::string out;
};

void File::State::begin(OpenMode openMode, Kind openKind) {
  mode = openMode;
  kind = openKind;
  column = 0;
  inSize = 0;
  pos = 0;
  dataEnd = 0;
  filled = 0;
  drained = false;
  ended = false;
  lineEnds = LineEnds::kCarriageReturn;
  heldBack.clear();
  longLine.reset();
  record.fill(0);
}

// The layer.

Files::Files(FileSystem& fileSystem, Devices& devices, Console& console, Interrupts& interrupts)
    : fileSystem_(fileSystem), devices_(devices), console_(console), interrupts_(interrupts) {}

Files::~Files() { closeAll(); }

void Files::lookForSignal() {
  if (int signal = interrupts_.pending()) throw Interrupted{signal};
}

File Files::openFile(const std::string& name, OpenMode mode) {
  return open(name, mode, Opening::kStoreFile);
}

File Files::openIfFound(const std::string& name) {
  return open(name, OpenMode::kInput, Opening::kIfFound);
}

File Files::openChosenFile(const std::string& name, OpenMode mode) {
  return open(name, mode, Opening::kChosen);
}

File Files::openBytes(const std::string& name, std::string_view bytes) {
  lookForSignal();
  std::unique_ptr<File::State> s =
      spare_ ? std::move(spare_) : std::make_unique<File::State>(*this);
  s->begin(OpenMode::kInput, Kind::kDisk);
  s->name.assign(name);
  s->handle = std::make_unique<BytesHandle>(bytes);
  return File(std::move(s));
}

File Files::open(const std::string& name, OpenMode mode, Opening opening) {
  lookForSignal();
  std::unique_ptr<File::State> s =
      spare_ ? std::move(spare_) : std::make_unique<File::State>(*this);
  try {
    if (attach(*s, name, mode, opening)) return File(std::move(s));
  } catch (Failure& failure) {
    failure.noteDoing(kOpening, name);
    keep(std::move(s));
    throw;
  }
  keep(std::move(s));
  return File();
}

// False for a disk file not found, when asked if found.
bool Files::attach(File::State& s, const std::string& name, OpenMode mode, Opening opening) {
  if (name.empty()) throw Failure{code::kBadFileName};
  const DeviceName* device = deviceOf(name);
  if (device && mode == OpenMode::kRecord) throw Failure{code::kBadFileMode};
  if (device && std::string_view(device->name) == "KYBD:" && mode != OpenMode::kInput) {
    throw Failure{code::kBadFileMode};
  }
  s.begin(mode, device ? device->kind : Kind::kDisk);
  s.name.assign(name);
  if (s.kind == Kind::kPrinter || s.kind == Kind::kDevice) {
    if (!isOutputMode(mode)) throw Failure{code::kBadFileMode};
    s.device = devices_.open(std::string(device->name, 4));
  } else if (s.kind == Kind::kDisk) {
    s.handle = opening == Opening::kIfFound  ? fileSystem_.openIfFound(name)
               : opening == Opening::kChosen ? fileSystem_.openChosen(name, mode)
                                             : fileSystem_.open(name, mode);
    if (mode != OpenMode::kInput) noteUnsynced(name);
  }
  return s.kind != Kind::kDisk || s.handle;
}

void Files::closeAll() {
  while (!open_.empty()) open_.front()->closeQuietly();
}

void Files::flushAll() {
  for (File* f : open_) f->state_->flush();
}

void Files::keep(std::unique_ptr<File::State> state) {
  state->handle.reset();
  state->device.reset();
  state->tap = nullptr;
  spare_ = std::move(state);
}

void Files::moved(const File* from, File* to) { *std::find(open_.begin(), open_.end(), from) = to; }

void Files::forget(const File* file) { open_.erase(std::find(open_.begin(), open_.end(), file)); }

// A File.

File::File() = default;

File::File(std::unique_ptr<State> state) : state_(std::move(state)) {
  state_->layer.open_.push_back(this);
}

File::File(File&& other) noexcept : state_(std::move(other.state_)) {
  if (state_) state_->layer.moved(&other, this);
}

File& File::operator=(File&& other) noexcept {
  if (this == &other) return *this;
  closeQuietly();
  state_ = std::move(other.state_);
  if (state_) state_->layer.moved(&other, this);
  return *this;
}

File::~File() { closeQuietly(); }

void File::close() {
  opened();
  shut();
}

void File::closeQuietly() {
  if (!state_) return;
  try {
    shut();
  } catch (const Failure&) {
    // The run is ending: nothing is left to report the failure to.
  }
}

// The file is closed before anything of the closing can fail.
void File::shut() {
  std::unique_ptr<State> closing = std::move(state_);
  Files& layer = closing->layer;
  layer.forget(this);
  try {
    closing->as(kClosing, [&] { closing->finishClose(); });
  } catch (const Failure&) {
    layer.keep(std::move(closing));
    throw;
  }
  layer.keep(std::move(closing));
}

void File::State::finishClose() {
  if (tap) tap(filled + static_cast<int64_t>(inSize), std::string_view());
  flush();
  if (kind == Kind::kDisk && mode == OpenMode::kOutput) handle->cut();
  if (device) device->close();
}

File::State& File::opened() {
  held().layer.lookForSignal();
  return *state_;
}

File::State& File::held() {
  if (!state_) throw Failure{code::kBadFileMode};
  return *state_;
}

template <class Op>
decltype(auto) File::writing(Op&& op) {
  State& s = opened();
  return s.as(kWriting, [&] { return op(s.output()); });
}

template <class Op>
decltype(auto) File::reading(Op&& op) {
  State& s = opened();
  return s.as(kReading, [&] { return op(s.input()); });
}

// For a query asked before every packet line: it looks for no signal, as
// the reading that follows it does.
template <class Op>
decltype(auto) File::querying(Op&& op) {
  State& s = held();
  return s.as(kReading, [&] { return op(s.input()); });
}

File::State& File::State::output() {
  if (!isOutputMode(mode)) throw Failure{code::kBadFileMode};
  return *this;
}

File::State& File::State::input() {
  if (mode != OpenMode::kInput) throw Failure{code::kBadFileMode};
  return *this;
}

File::State& File::State::records() {
  if (mode != OpenMode::kRecord) throw Failure{code::kBadFileMode};
  return *this;
}

// Output.

// A disk file's bytes are handed to the system 64 KB or more at a time.
void File::State::buffer(std::string_view piece) {
  out.append(piece);
  if (out.size() >= kChunk) flush();
}

void File::writeText(std::string_view text) {
  writing([&](State& s) { s.send(text); });
}

void File::writeNumber(Number value) {
  writing([&](State& s) { s.send(numberText(value) + " "); });
}

void File::writeLine(std::string_view text) {
  writing([&](State& s) { s.writeLine(text); });
}

void File::writeLineEnd() {
  writing([](State& s) { s.endLine(); });
}

void File::writeTab(Number n) {
  writing([&](State& s) {
    if (s.kind == Kind::kConsole) {
      s.layer.console_.tabTo(n);
      return;
    }
    int target = toInt16(n);
    if (target < 1 || target > 256) target = 1;
    if (s.column + 1 > target) writeLineEnd();
    s.send(blanks(target - 1 - s.column));
  });
}

void File::writeQuoted(std::string_view text) {
  writing([&](State& s) { s.writeQuoted(text); });
}

void File::writeComma() {
  writing([](State& s) { s.send(","); });
}

// The importer writes every line of a packet so: a disk file's line goes
// straight to its buffer, its line end after the flush rule's test.
void File::State::writeLine(std::string_view text) {
  if (kind != Kind::kDisk) {
    send(text);
    endLine();
    return;
  }
  buffer(text);
  out.append(kLineEnd);
  column = 0;
}

void File::State::endLine() {
  switch (kind) {
    case Kind::kConsole:
      layer.console_.endLine();
      break;
    case Kind::kDisk:
      out.append(kLineEnd);
      break;
    case Kind::kPrinter:
    case Kind::kDevice:
      device->write(kLineEnd);
      break;
    case Kind::kNull:
      break;
  }
  column = 0;
}

// Four to a message header: on disk, straight into the buffer.
void File::State::writeQuoted(std::string_view text) {
  if (kind != Kind::kDisk) {
    send('"' + std::string(text) + '"');
    return;
  }
  out += '"';
  out.append(text);
  buffer("\"");
  column += static_cast<int>(text.size() + 2);
}

void File::State::send(std::string_view piece) {
  switch (kind) {
    case Kind::kConsole:
      layer.console_.printText(piece);
      return;
    case Kind::kDisk:
      buffer(piece);
      break;
    case Kind::kPrinter:
      sendPrinterPiece(piece);
      return;
    case Kind::kDevice:
      device->write(piece);
      break;
    case Kind::kNull:
      break;
  }
  column += static_cast<int>(piece.size());
}

// The printer's line of 80: a piece that would cross it starts a new
// line, and a line that reaches it is ended at once. UTF-8 text counts
// cells (a wide one that would cross it starts a new line too); a
// spooler that takes UTF-8 gets code page 437 text through the screen's
// table.
void File::State::sendPrinterPiece(std::string_view piece) {
  const bool utf8 = printCharset == Charset::kUtf8;
  const bool translated = !utf8 && device->takesUtf8();
  std::string bytes;
  if (column + (utf8 ? textColumns(piece) : static_cast<int>(piece.size())) > kPrinterWidth) {
    bytes += kLineEnd;
    column = 0;
  }
  for (size_t at = 0; at < piece.size();) {
    const TextCell cell = utf8 ? cellAt(piece, at) : TextCell{TextCell::kCharacter, 1, 1};
    if (column + cell.width > kPrinterWidth) {
      bytes += kLineEnd;
      column = 0;
    }
    const auto byte = static_cast<unsigned char>(piece[at]);
    if (translated && byte >= 0x80) {
      bytes += glyphText(byte, GlyphEncoding::kUtf8);
    } else {
      bytes += piece.substr(at, cell.length);
    }
    at += cell.length;
    column += cell.width;
    if (column == kPrinterWidth) {
      bytes += kLineEnd;
      column = 0;
    }
  }
  device->write(bytes);
}

// The buffer keeps its room for the next file's bytes; what the disk
// refused is dropped all the same.
void File::State::flush() {
  if (out.empty()) return;
  try {
    as(kWriting, [&] { handle->write(out); });
  } catch (const Failure&) {
    out.clear();
    throw;
  }
  out.clear();
}

// Input.

// The first byte 26 in the buffer at or after from, or its end.
size_t File::State::dataEndFrom(size_t from) const {
  if (from == inSize) return from;  // no buffer before the first read
  const void* eof = std::memchr(in.get() + from, kEndOfFileByte, inSize - from);
  return eof ? static_cast<size_t>(static_cast<const char*>(eof) - in.get()) : inSize;
}

// Called when every byte read so far has been taken.
bool File::State::fill() {
  if (drained || kind != Kind::kDisk) return false;
  if (!in) in = std::make_unique_for_overwrite<char[]>(kChunk);
  filled += static_cast<int64_t>(inSize);
  pos = 0;
  inSize = 0;
  inSize = handle->read(in.get(), kChunk);
  dataEnd = dataEndFrom(0);
  if (inSize == 0) drained = true;
  if (tap && inSize != 0) tap(filled, std::string_view(in.get(), inSize));
  return inSize != 0;
}

// Asked at every step of the reading: the byte there is data as long
// as it lies before dataEnd; only at dataEnd is there more to do.
bool File::State::hasData() { return pos < dataEnd || moreData(); }

// At the end of the data in the buffer: a byte 26 ends it for good,
// and after the last byte read the next chunk is read.
bool File::State::moreData() {
  if (ended) return false;
  if (pos >= inSize && !fill()) return false;
  if (pos < dataEnd) return true;
  ended = true;
  return false;
}

int File::State::peek() { return hasData() ? static_cast<unsigned char>(in[pos]) : kEndOfData; }

std::string File::readLine() { return std::string(nextLine()); }

void File::readLine(std::string& line) { line.assign(nextLine()); }

std::string_view File::nextLine() {
  return reading([](State& s) { return s.nextLine(); });
}

void File::appendLines(std::string& text, std::vector<size_t>& lineFeeds) {
  reading([&](State& s) {
    while (s.hasData()) {
      text.append(s.nextLine());
      lineFeeds.push_back(text.size());
      text += '\n';
    }
  });
}

LineEnds File::decideLineEnds() {
  return reading([](State& s) { return s.decideLineEnds(); });
}

void File::useLineEnds(LineEnds lineEnds) {
  reading([&](State& s) { s.lineEnds = lineEnds; });
}

void File::printAs(Charset charset) {
  writing([&](State& s) { s.printCharset = charset; });
}

void File::tapInput(InputTap tap) {
  reading([&](State& s) { s.tap = std::move(tap); });
}

std::string File::readItem() {
  return reading([](State& s) { return s.readItem(); });
}

bool File::atEnd() {
  return querying([](State& s) { return !s.hasData(); });
}

int64_t File::position() {
  return querying([](State& s) {
    return s.filled + static_cast<int64_t>(s.pos) - static_cast<int64_t>(s.heldBack.size());
  });
}

void File::skipTo(int64_t offset) {
  reading([&](State& s) { s.skipTo(offset); });
}

std::string_view File::State::nextLine() {
  if (!hasData()) throw Failure{code::kInputPastEnd};
  std::string_view taken;
  if (heldBack.empty() && lineInBuffer(taken)) {
    longLine.reset();
    return taken;
  }
  line.assign(heldBack);
  heldBack.clear();
  const bool lineFeeds = lineEnds == LineEnds::kLineFeed;
  const bool tookEnd = lineFeeds ? lineByLineFeed(line) : lineByCarriageReturn(line);
  if (tookEnd || line.size() < kMaxLine) {
    longLine.reset();
  } else {
    endPiece(line, lineFeeds ? '\n' : '\r');
  }
  return line;
}

// A line longer than kMaxLine is split into pieces of kMaxLine bytes,
// but when it is UTF-8 each piece ends where a code point begins, so that
// every piece is UTF-8 too. The line is judged once and whole, at its
// first piece.
void File::State::endPiece(std::string& taken, char lineEnd) {
  if (!hasData()) return;
  std::string_view ahead(in.get() + pos, dataEnd - pos);
  const size_t end = ahead.find(lineEnd);
  ahead = ahead.substr(0, end);
  if (!longLine) {
    pieceRoom.assign(taken).append(ahead);
    if (end == std::string_view::npos) appendRestOfLine(pieceRoom, lineEnd);
    longLine = charsetOf(pieceRoom);
  }
  if (*longLine == Charset::kCp437) return;
  // The cut looks at the byte after the piece and back.
  pieceRoom.assign(taken).append(ahead.substr(0, 1));
  const size_t cut = codePointPrefix(pieceRoom, kMaxLine).size();
  heldBack.assign(taken, cut);
  taken.resize(cut);
}

// Most lines lie whole in the buffer, with the line feeds after their
// carriage return: they are taken where they lie. Any other line (one
// that reaches the buffer's end, a long one, one with a line feed before
// its carriage return) is put together by its rule below.
bool File::State::lineInBuffer(std::string_view& taken) {
  const char lineEnd = lineEnds == LineEnds::kLineFeed ? '\n' : '\r';
  const char* start = in.get() + pos;
  const size_t room = std::min(kMaxLine, dataEnd - pos);
  const char* end = static_cast<const char*>(std::memchr(start, lineEnd, room));
  if (!end) return false;
  size_t next = static_cast<size_t>(end - in.get()) + 1;
  if (lineEnd == '\r') {
    if (end != start && end[-1] == '\n') return false;
    while (next < dataEnd && in[next] == '\n') ++next;
    // More line feeds may begin the next chunk.
    if (next == inSize) return false;
  }
  taken = std::string_view(start, static_cast<size_t>(end - start));
  pos = next;
  return true;
}

// The buffered bytes are taken a stretch at a time, up to the next line
// end or the end of the data, since a packet holds millions of lines.
// True when the stretch stopped at lineEnd, which is left unread.
bool File::State::takeStretch(std::string& taken, char lineEnd) {
  const char* start = in.get() + pos;
  size_t length = std::min(kMaxLine - taken.size(), dataEnd - pos);
  const void* end = std::memchr(start, lineEnd, length);
  if (end) length = static_cast<size_t>(static_cast<const char*>(end) - start);
  taken.append(start, length);
  pos += length;
  return end != nullptr;
}

// The rest of a line that runs past the buffer, read by position so that
// the reading is not moved: up to its line end, a byte 26, or the end of
// the file. Rare: only a long line across a chunk's end.
void File::State::appendRestOfLine(std::string& text, char lineEnd) {
  if (dataEnd < inSize || drained || kind != Kind::kDisk) return;
  int64_t offset = filled + static_cast<int64_t>(inSize);
  for (;;) {
    const size_t from = text.size();
    text.resize(from + kChunk);
    const size_t got = handle->readAt(offset, text.data() + from, kChunk);
    const std::string_view read(text.data() + from, got);
    const size_t end = std::min(read.find(lineEnd), read.find(kEndOfFileByte));
    text.resize(from + std::min(end, got));
    if (got == 0 || end != std::string_view::npos) return;
    offset += static_cast<int64_t>(got);
  }
}

// Both rules are called with data at the reading (nextLine made sure),
// and say whether they took a line end.
bool File::State::lineByCarriageReturn(std::string& taken) {
  do {
    if (!takeStretch(taken, '\r')) continue;
    advance();
    // A carriage return right after a line feed is part of the line.
    if (!taken.empty() && taken.back() == '\n') {
      taken += '\r';
      continue;
    }
    while (peek() == '\n') advance();
    return true;
  } while (taken.size() < kMaxLine && hasData());
  return false;
}

// Each line feed ends one line, as a carriage return and a line feed do
// under the rule above: nothing else is skipped.
bool File::State::lineByLineFeed(std::string& taken) {
  do {
    if (!takeStretch(taken, '\n')) continue;
    advance();
    return true;
  } while (taken.size() < kMaxLine && hasData());
  return false;
}

LineEnds File::State::decideLineEnds() {
  lineEnds = kind == Kind::kDisk && !holdsCarriageReturn(*handle) ? LineEnds::kLineFeed
                                                                  : LineEnds::kCarriageReturn;
  return lineEnds;
}

// The text of a quoted item up to its closing quote, which is taken too,
// a stretch of the buffer at a time: four to every message file. False
// when the item filled its room first.
bool File::State::takeQuoted(std::string& item) {
  for (;;) {
    if (!hasData()) throw Failure{code::kInputPastEnd};
    const char* start = in.get() + pos;
    const size_t room = std::min(kMaxLine - item.size(), dataEnd - pos);
    const void* quote = std::memchr(start, '"', room);
    const size_t length =
        quote ? static_cast<size_t>(static_cast<const char*>(quote) - start) : room;
    item.append(start, length);
    pos += length;
    if (quote) {
      advance();
      return true;
    }
    if (item.size() == kMaxLine) return false;
  }
}

std::string File::State::readItem() {
  while (peek() == ' ') advance();
  int c = peek();
  if (c == kEndOfData) throw Failure{code::kInputPastEnd};
  std::string item;
  if (c == '"') {
    advance();
    if (!takeQuoted(item)) return item;
    while (peek() == ' ' || peek() == '\t') advance();
  } else {
    for (;;) {
      c = peek();
      if (c == kEndOfData) throw Failure{code::kInputPastEnd};
      if (c == ',' || c == '\r' || c == '\n') break;
      advance();
      item += static_cast<char>(c);
      if (item.size() == kMaxLine) return item;
    }
  }
  switch (peek()) {
    case ',':
      advance();
      break;
    case '\r':
      advance();
      while (peek() == '\n') advance();
      break;
    case '\n':
      advance();
      if (peek() == '\r' || peek() == '\n') advance();
      while (peek() == '\n') advance();
      break;
    default:
      break;
  }
  return item;
}

void File::State::skipTo(int64_t offset) {
  heldBack.clear();
  longLine.reset();
  while (filled + static_cast<int64_t>(inSize) < offset) {
    pos = inSize;
    if (!fill()) return;
  }
  pos = static_cast<size_t>(std::max<int64_t>(offset - filled, 0));
  // Placed past a byte 26 not yet met, the reading meets the next one.
  dataEnd = ended ? pos : dataEndFrom(pos);
}

// Files by name.

void Files::replaceFile(const std::string& name, std::string_view bytes) {
  lookForSignal();
  flushAll();
  whileDoing(kWriting, name, [&] {
    const std::string fresh = name + ".NEW";
    {
      std::unique_ptr<FileHandle> handle = fileSystem_.open(fresh, OpenMode::kOutput);
      handle->write(bytes);
      handle->cut();
    }
    syncUnsyncedAnd(fresh);
    fileSystem_.rename(fresh, name);
    syncUnsyncedAnd(name);
  });
}

void Files::syncWith(const std::string& name) {
  lookForSignal();
  flushAll();
  whileDoing(kWriting, name, [&] { syncUnsyncedAnd(name); });
}

void Files::noteUnsynced(const std::string& name) {
  size_t cut = name.find_last_of("/\\:");
  std::string directory = name.substr(0, cut == std::string::npos ? 0 : cut + 1);
  if (!unsynced_.contains(directory)) unsynced_.emplace(std::move(directory), name);
}

void Files::syncUnsyncedAnd(const std::string& name) {
  std::vector<std::string> names{name};
  for (const auto& [directory, written] : unsynced_) names.push_back(written);
  fileSystem_.sync(names);
  unsynced_.clear();
  // What is still open for writing is written after this sync.
  for (File* f : open_) {
    if (f->state_->kind == Kind::kDisk && f->state_->mode != OpenMode::kInput) {
      noteUnsynced(f->state_->name);
    }
  }
}

void Files::cutFile(const std::string& name, int64_t length) {
  if (!exists(name)) return;
  whileDoing(kCutting, name, [&] {
    std::unique_ptr<FileHandle> handle = fileSystem_.open(name, OpenMode::kRecord);
    if (handle->length() > length) handle->truncate(length);
  });
}

bool Files::exists(const std::string& name) {
  lookForSignal();
  return fileSystem_.exists(name);
}

void Files::makeDirectory(const std::string& path) {
  lookForSignal();
  whileDoing(kCreating, path, [&] { fileSystem_.makeDirectory(path); });
}

// Records.

int64_t File::fileLength() {
  State& s = opened();
  return s.as(kReading, [&]() -> int64_t {
    if (s.kind != Kind::kDisk) return 0;
    return s.handle->length() + static_cast<int64_t>(s.out.size());
  });
}

void File::readRecord(int n) {
  State& s = opened();
  s.as(kReading, [&] { s.records().readRecord(n); });
}

void File::writeRecord(int n) {
  State& s = opened();
  s.as(kWriting, [&] { s.records().writeRecord(n); });
}

RecordBuffer& File::recordBuffer() { return opened().records().record; }

int64_t File::State::recordOffset(int n) {
  // A record number is a 16-bit value, as in every record field.
  int number = toInt16(n);
  if (number < 1) throw Failure{code::kBadRecordNumber};
  return static_cast<int64_t>(number - 1) * static_cast<int64_t>(kRecordLength);
}

void File::State::readRecord(int n) {
  int64_t offset = recordOffset(n);
  record.fill(0);
  size_t got = 0;
  while (got < kRecordLength) {
    size_t step = handle->readAt(offset + static_cast<int64_t>(got),
                                 reinterpret_cast<char*>(record.data()) + got, kRecordLength - got);
    if (step == 0) break;
    got += step;
  }
}

// A record the disk cannot take whole leaves the file at its former
// length, so that it always holds whole records.
void File::State::writeRecord(int n) {
  int64_t offset = recordOffset(n);
  int64_t former = handle->length();
  try {
    handle->writeAt(offset,
                    std::string_view(reinterpret_cast<const char*>(record.data()), kRecordLength));
  } catch (const Failure&) {
    try {
      if (handle->length() != former) handle->truncate(former);
    } catch (const Failure&) {
      // The first failure is the one to report.
    }
    throw;
  }
}

}  // namespace mb
