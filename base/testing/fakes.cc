/*
 * Keeps in memory what a program under test sends to its platform, and throws failures on demand.
 * A drawn screen becomes a frame string at once, and the keyboard copies that string at each key
 * request. A device sink writes straight into the map of its FakeDevices, and a file handle
 * reports its counted operations to its FaultyFileSystem; both hold references, so those owners
 * have to outlive them. An operation is counted before it is passed on, so one made to fail never
 * reaches the wrapped file system.
 */
#include "base/testing/fakes.h"

#include <cmath>

#include "base/cp437.h"
#include "base/failure.h"

namespace mb::testing {

// Line feeds stand between rows only; with 80 bytes a row, row r starts at offset (r - 1) * 81.
std::string frameOf(const Screen& screen) {
  std::string frame;
  for (int row = 1; row <= kScreenRows; ++row) {
    if (row > 1) frame += '\n';
    frame += screen.rowText(row);
  }
  return frame;
}

std::string shownFrameOf(const Screen& screen) {
  std::string frame;
  for (int row = 1; row <= kScreenRows; ++row) {
    if (row > 1) frame += '\n';
    for (int column = 1; column <= kScreenColumns; ++column) {
      const ScreenCell& cell = screen.cell(row, column);
      frame += cell.kind == ScreenCell::kGlyph
                   ? std::string(glyphText(cell.glyph, GlyphEncoding::kUtf8))
                   : cell.text;
    }
  }
  return frame;
}

std::string trimmedFrame(const std::string& frame) {
  std::string out;
  size_t start = 0;
  // With <=, an empty last row counts as a row too. The frame "ab  \n\n" gives "ab\n\n\n" here,
  // and the loop below cuts that to "ab\n".
  while (start <= frame.size()) {
    size_t end = frame.find('\n', start);
    if (end == std::string::npos) end = frame.size();
    std::string row = frame.substr(start, end - start);
    // For a row of blanks the search gives npos, and npos + 1 is 0, so the whole row goes.
    row.erase(row.find_last_not_of(' ') + 1);
    out += row + '\n';
    start = end + 1;
  }
  while (out.size() >= 2 && out[out.size() - 1] == '\n' && out[out.size() - 2] == '\n') {
    out.pop_back();
  }
  if (out == "\n") out.clear();
  return out;
}

void FakeTerminal::streamErase(int n) {
  // Erasing more bytes than were streamed empties the string; without the min the subtraction
  // would wrap and erase would throw.
  streamed.erase(streamed.size() - std::min<size_t>(static_cast<size_t>(n), streamed.size()));
}

void FakeTerminal::draw(const Screen& screen) {
  ++draws;
  last = frameOf(screen);
  lastScreen = screen;
}

Key ScriptedKeyboard::nextKey() {
  // Kept before the queue is tested, so a request answered with end of input adds a frame too.
  framesAtKeys.push_back(terminal_.lastFrame());
  if (keys_.empty()) return Key::of(Key::kEndOfInput);
  Key key = keys_.front();
  keys_.pop_front();
  return key;
}

void ScriptedKeyboard::type(std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '\n':
        press(Key::of(Key::kEnter));
        break;
      case '\b':
        press(Key::of(Key::kBackspace));
        break;
      case '\x1b':
        press(Key::of(Key::kEsc));
        break;
      default:
        // Where char is signed, the byte 0x82 is -126; the cast makes it 130.
        press(Key::character(static_cast<unsigned char>(c)));
    }
  }
}

FakeClock::FakeClock() : local{1988, 7, 14, 21, 5, 33, 21 * 3600 + 5 * 60 + 33} {}

LocalTime FakeClock::now() { return local; }

void FakeClock::sleepFor(double seconds) {
  if (seconds <= 0) return;
  steady += seconds;
  slept += seconds;
  // The time of day wraps at midnight while the date stays: 23:59:59 slept for 2 seconds gives
  // 86401, so 00:00:01 of the same date.
  double s = std::fmod(local.secondsSinceMidnight + seconds, 86400.0);
  local.secondsSinceMidnight = s;
  auto whole = static_cast<int>(s);
  local.hour = whole / 3600;
  local.minute = whole / 60 % 60;
  local.second = whole % 60;
}

// steady and slept stay as they are: setting the wall clock is no time passed.
void FakeClock::setTime(int hour, int minute, int second) {
  local.hour = hour;
  local.minute = minute;
  local.second = second;
  local.secondsSinceMidnight = hour * 3600 + minute * 60 + second;
}

std::optional<std::string> FakeEnvironment::get(const std::string& name) {
  auto it = values.find(name);
  if (it == values.end()) return std::nullopt;
  return it->second;
}

namespace {

class CapturingSink : public DeviceSink {
 public:
  CapturingSink(std::string& into, std::optional<std::pair<size_t, int>> fail,
                std::optional<Failure> failClose)
      : into_(into), fail_(fail), failClose_(std::move(failClose)) {}
  void write(std::string_view bytes) override {
    for (char c : bytes) {
      // The limit is tested against everything captured under this name, earlier opens included.
      // With a limit of 3, "abcde" leaves "abc" and throws at the d.
      if (fail_ && into_.size() >= fail_->first) throw Failure{fail_->second};
      into_ += c;
    }
  }
  void close() override {
    if (failClose_) throw *failClose_;
  }

 private:
  std::string& into_;
  std::optional<std::pair<size_t, int>> fail_;
  std::optional<Failure> failClose_;
};

class CountingHandle : public FileHandle {
 public:
  CountingHandle(std::unique_ptr<FileHandle> inner, FaultyFileSystem& owner)
      : inner_(std::move(inner)), owner_(owner) {}
  size_t read(char* into, size_t n) override {
    owner_.count(FaultyFileSystem::kRead);
    return inner_->read(into, n);
  }
  void write(std::string_view bytes) override {
    owner_.count(FaultyFileSystem::kWrite);
    inner_->write(bytes);
  }
  size_t readAt(int64_t offset, char* into, size_t n) override {
    owner_.count(FaultyFileSystem::kRead);
    return inner_->readAt(offset, into, n);
  }
  void writeAt(int64_t offset, std::string_view bytes) override {
    owner_.count(FaultyFileSystem::kWrite);
    inner_->writeAt(offset, bytes);
  }
  int64_t length() override { return inner_->length(); }
  void truncate(int64_t length) override {
    owner_.count(FaultyFileSystem::kTruncate);
    inner_->truncate(length);
  }
  void cut() override {
    owner_.count(FaultyFileSystem::kCut);
    inner_->cut();
  }

 private:
  std::unique_ptr<FileHandle> inner_;
  FaultyFileSystem& owner_;
};

}  // namespace

std::unique_ptr<DeviceSink> FakeDevices::open(const std::string& name) {
  // Tested first, so a failed open makes no entry in output, whereas a successful one makes an
  // entry even if nothing is written.
  if (auto it = failOpen.find(name); it != failOpen.end()) throw Failure{it->second};
  std::optional<std::pair<size_t, int>> fail;
  if (auto it = failAfter.find(name); it != failAfter.end()) fail = it->second;
  std::optional<Failure> atClose;
  if (auto it = failClose.find(name); it != failClose.end()) atClose = it->second;
  auto sink = std::make_unique<CapturingSink>(output[name], fail, atClose);
  if (spoolers.contains(name)) sink->setTakesUtf8();
  return sink;
}

std::unique_ptr<FileHandle> FaultyFileSystem::open(const std::string& name, OpenMode mode) {
  count(kOpen);
  return std::make_unique<CountingHandle>(inner_.open(name, mode), *this);
}

std::unique_ptr<FileHandle> FaultyFileSystem::openChosen(const std::string& name, OpenMode mode) {
  count(kOpen);
  return std::make_unique<CountingHandle>(inner_.openChosen(name, mode), *this);
}

void FaultyFileSystem::makeDirectory(const std::string& name) {
  count(kMakeDirectory);
  inner_.makeDirectory(name);
}

void FaultyFileSystem::rename(const std::string& from, const std::string& to) {
  count(kRename);
  inner_.rename(from, to);
}

void FaultyFileSystem::sync(const std::vector<std::string>& names) {
  count(kSync);
  inner_.sync(names);
}

void FaultyFileSystem::count(Operation operation) {
  int n = ++counts[operation];
  auto it = faults_.find(operation);
  // Equality makes the fault strike once: with nth 2 the first call passes, the second throws and
  // the third passes, since the throwing call is counted too.
  if (it != faults_.end() && it->second.nth == n) throw it->second.failure;
}

}  // namespace mb::testing
