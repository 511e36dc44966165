// In-memory stand-ins for the seams: a terminal that keeps the frames it
// is given, scripted keys, a clock that only moves when slept, a settable
// environment, devices that capture their bytes, and a file system
// wrapper that fails chosen operations.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/platform.h"
#include "base/screen.h"

namespace mb::testing {

// A screen as 25 lines of rowText joined by '\n' (80 glyph bytes a row
// while it holds no character of UTF-8 text).
std::string frameOf(const Screen& screen);
// A screen as a UTF-8 terminal shows it: glyphs as code page 437 text.
std::string shownFrameOf(const Screen& screen);
// The same with trailing blanks and empty trailing rows dropped: what a
// golden screen in a test looks like.
std::string trimmedFrame(const std::string& frame);

class FakeTerminal : public Terminal {
 public:
  std::optional<std::pair<int, int>> startPosition() override { return start; }
  void streamGlyphs(std::string_view glyphs) override { streamed += glyphs; }
  void streamCharacter(std::string_view text, int) override { streamed += text; }
  void streamLineEnd() override { streamed += '\n'; }
  void streamErase(int n) override;
  void enterScreenMode() override { screenMode = true; }
  void draw(const Screen& screen) override;
  void bell() override { ++bells; }

  // The last frame drawn (frameOf form); empty before the first draw.
  const std::string& lastFrame() const { return last; }
  // The last screen drawn, in shownFrameOf form.
  std::string lastShownFrame() const { return lastScreen ? shownFrameOf(*lastScreen) : ""; }

  std::optional<std::pair<int, int>> start;
  std::string streamed;
  bool screenMode = false;
  int bells = 0;
  int draws = 0;
  std::string last;
  std::optional<Screen> lastScreen;
};

// Keys played in order; then end of input. Each key request keeps the
// frame shown at that moment, so a test can check the screen at every
// question.
class ScriptedKeyboard : public Keyboard {
 public:
  explicit ScriptedKeyboard(FakeTerminal& terminal) : terminal_(terminal) {}
  Key nextKey() override;

  // Queues the characters of text; '\n' is Enter, '\b' Backspace, '\x1b'
  // Esc.
  void type(std::string_view text);
  void press(Key key) { keys_.push_back(key); }
  // The frame at each key request, in order.
  std::vector<std::string> framesAtKeys;
  size_t remaining() const { return keys_.size(); }

 private:
  FakeTerminal& terminal_;
  std::deque<Key> keys_;
};

class FakeClock : public Clock {
 public:
  FakeClock();
  LocalTime now() override;
  double steadySeconds() override { return steady; }
  void sleepFor(double seconds) override;
  // Sets the local time of day (date unchanged).
  void setTime(int hour, int minute, int second);

  LocalTime local;
  double steady = 1000.0;
  double slept = 0;
};

class FakeEnvironment : public Environment {
 public:
  std::optional<std::string> get(const std::string& name) override;
  std::string workingDirectory() override { return directory; }
  std::map<std::string, std::string> values;
  std::string directory = "/home/mira/mail";
};

// Devices whose bytes are kept by name; a device may be made to fail with
// a code at the open or after a number of bytes, or with a whole failure
// (a spooler's words its reason) at the close.
class FakeDevices : public Devices {
 public:
  std::unique_ptr<DeviceSink> open(const std::string& name) override;
  std::map<std::string, std::string> output;
  std::map<std::string, std::pair<size_t, int>> failAfter;  // bytes, code
  std::map<std::string, int> failOpen;                      // code
  std::map<std::string, Failure> failClose;
  std::set<std::string> spoolers;  // sinks that take UTF-8
};

// The lines told, in order.
class FakeNotes : public Notes {
 public:
  void tell(std::string_view line) override { lines.emplace_back(line); }
  std::vector<std::string> lines;
};

class FakeInterrupts : public Interrupts {
 public:
  int pending() override { return signal; }
  int signal = 0;
};

// Wraps a file system; the n-th operation of a kind (counted from 1)
// throws the chosen failure code instead, with the system's words when
// given.
class FaultyFileSystem : public FileSystem {
 public:
  enum Operation { kOpen, kWrite, kRead, kMakeDirectory, kTruncate, kCut, kRename, kSync };
  explicit FaultyFileSystem(FileSystem& inner) : inner_(inner) {}

  std::unique_ptr<FileHandle> open(const std::string& name, OpenMode mode) override;
  // Counted as an open.
  std::unique_ptr<FileHandle> openChosen(const std::string& name, OpenMode mode) override;
  void makeDirectory(const std::string& name) override;
  void rename(const std::string& from, const std::string& to) override;
  bool exists(const std::string& name) override { return inner_.exists(name); }
  void sync(const std::vector<std::string>& names) override;

  void failAt(Operation operation, int nth, int code, std::string_view reason = {}) {
    faults_.insert_or_assign(operation, Fault{nth, Failure{code, reason}});
  }
  // Called by the wrapped handles; throws when this operation is due.
  void count(Operation operation);
  std::map<Operation, int> counts;

 private:
  struct Fault {
    int nth;
    Failure failure;
  };
  FileSystem& inner_;
  std::map<Operation, Fault> faults_;
};

}  // namespace mb::testing
