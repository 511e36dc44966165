// The seams between the message-base library and the machine.
//
// Everything that touches the machine sits behind one of these small
// interfaces: posix/ holds the real ones, testing/ the in-memory ones.
// Every operation that can fail throws mb::Failure with its code; the
// real ones give the system's words for the error with it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/failure.h"

namespace mb {

class Screen;

// The console's picture on a real display.
class Terminal {
 public:
  virtual ~Terminal() = default;
  // Where the cursor stands when the program starts (row, column from 1),
  // when the terminal tells.
  virtual std::optional<std::pair<int, int>> startPosition() = 0;
  // Teletype output, used until the program first clears the screen or
  // places the cursor: console glyph bytes (0-255, none of them acting).
  virtual void streamGlyphs(std::string_view glyphs) = 0;
  // One character of UTF-8 text, filling width (1 or 2) columns; never a
  // control.
  virtual void streamCharacter(std::string_view text, int width) = 0;
  virtual void streamLineEnd() = 0;
  // Erases the last n columns streamed on the current line (an echo).
  virtual void streamErase(int n) = 0;
  // From now on the model is drawn whole (draw) instead of streamed.
  virtual void enterScreenMode() = 0;
  // Makes the display show the model. Called at the console's safe points;
  // an implementation may skip work when nothing changed.
  virtual void draw(const Screen& screen) = 0;
  virtual void bell() = 0;
};

// Keys as the console tells them apart.
struct Key {
  enum Kind { kChar, kText, kEnter, kBackspace, kLeft, kEsc, kOther, kEndOfInput };
  Kind kind = kOther;
  unsigned char ch = 0;  // for kChar: 32-126
  std::string text;      // for kText: one code point of UTF-8 from U+00A0 on

  static Key character(unsigned char c) { return Key{kChar, c, {}}; }
  static Key ofText(std::string_view utf8) { return Key{kText, 0, std::string(utf8)}; }
  static Key of(Kind k) { return Key{k, 0, {}}; }
  bool operator==(const Key&) const = default;
};

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // Waits for the next key; kEndOfInput once input is closed, for ever after.
  virtual Key nextKey() = 0;
};

struct LocalTime {
  int year, month, day, hour, minute, second;
  double secondsSinceMidnight;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual LocalTime now() = 0;
  // Seconds on a clock that never jumps, for pauses and drawing rates.
  virtual double steadySeconds() = 0;
  virtual void sleepFor(double seconds) = 0;
};

class Environment {
 public:
  virtual ~Environment() = default;
  // The value of the variable with exactly this name, if set.
  virtual std::optional<std::string> get(const std::string& name) = 0;
  // The absolute path of the directory that the program works in, for
  // the lines that tell the user where to look.
  virtual std::string workingDirectory() = 0;
};

// One open file of the file system.
class FileHandle {
 public:
  virtual ~FileHandle() = default;
  // Reads up to n bytes at the current position; 0 at the end.
  virtual size_t read(char* into, size_t n) = 0;
  // Writes all bytes at the current position (or at the end in append).
  virtual void write(std::string_view bytes) = 0;
  virtual size_t readAt(int64_t offset, char* into, size_t n) = 0;
  virtual void writeAt(int64_t offset, std::string_view bytes) = 0;
  virtual int64_t length() = 0;
  virtual void truncate(int64_t length) = 0;
  // Called when the writing of a file opened for output is over: the file
  // ends where the writing ended. A file system may write over an
  // existing file instead of emptying it at the open (it is far cheaper
  // than freeing its blocks and taking new ones); this cuts off the rest
  // of the old bytes, and a failure to do so shows here.
  virtual void cut() = 0;
};

enum class OpenMode { kInput, kOutput, kAppend, kRecord };

// Reads whole files of one directory on a thread of its own, while the
// file system goes on serving the program's thread.
class WholeFileReader {
 public:
  virtual ~WholeFileReader() = default;
  // All bytes of the regular file of exactly this name (one component)
  // into bytes, reusing its room; false for anything else (no such file,
  // no regular file, any failure), which the caller then opens the usual
  // way to tell what it is. Never throws.
  virtual bool read(const std::string& name, std::string& bytes) = 0;
};

// File names as the programs write them: a backslash or a slash separates
// components, letter case is looked up without meaning.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual std::unique_ptr<FileHandle> open(const std::string& name, OpenMode mode) = 0;
  // Opens an existing file for reading, or gives nullptr when there is
  // none; every other failure is thrown as by open. The reader walks
  // thousands of empty slots this way, so a real file system answers
  // without an exception.
  virtual std::unique_ptr<FileHandle> openIfFound(const std::string& name) {
    try {
      return open(name, OpenMode::kInput);
    } catch (const Failure& failure) {
      if (failure.code != code::kFileNotFound) throw;
      return nullptr;
    }
  }
  // The opens above take only a regular file: a symbolic link, a pipe or
  // a device under a name of the message base is refused (75, "not a
  // regular file"), never followed, written through or waited on. A file
  // that the user named (the save file, the packet) is opened here
  // instead, wherever its name leads; a file system without links has
  // nothing else to do.
  virtual std::unique_ptr<FileHandle> openChosen(const std::string& name, OpenMode mode) {
    return open(name, mode);
  }
  // A reader of the files in the directory (named with its separator at
  // the end) that opens them as open does for the store's files, or
  // nullptr when this file system has none or the directory cannot be
  // found; never throws.
  virtual std::unique_ptr<WholeFileReader> wholeFileReader(const std::string& directory) {
    (void)directory;
    return nullptr;
  }
  virtual void makeDirectory(const std::string& name) = 0;
  // Puts the file from over the file to, replacing it in one step.
  virtual void rename(const std::string& from, const std::string& to) = 0;
  // True when a file or directory of this name exists; a name whose
  // directory is missing, or that is no valid name, names none.
  virtual bool exists(const std::string& name) = 0;
  // Puts on the disk everything given so far to the file systems that
  // hold these names (files or directories): every file's data and
  // length, every directory's entries; it returns when they are there.
  // A file system is synced once however many of its names are given.
  virtual void sync(const std::vector<std::string>& names) = 0;
};

// A byte sink behind a device name such as "LPT1:".
class DeviceSink {
 public:
  virtual ~DeviceSink() = default;
  virtual void write(std::string_view bytes) = 0;
  // Hands everything over; failures of the device show here at the latest.
  virtual void close() = 0;
  // A print spooler's text filters take UTF-8; a file or a device takes
  // the stored bytes.
  bool takesUtf8() const { return takesUtf8_; }
  void setTakesUtf8() { takesUtf8_ = true; }

 private:
  bool takesUtf8_ = false;
};

class Devices {
 public:
  virtual ~Devices() = default;
  // name is the device's upper-case name without the colon: LPT1, LPT2,
  // LPT3, COM1, COM2. Throws the device's failure when it cannot be opened.
  virtual std::unique_ptr<DeviceSink> open(const std::string& name) = 0;
};

// Signals noted by the process, acted on at the library's safe points.
class Interrupts {
 public:
  virtual ~Interrupts() = default;
  // The signal number noted since the start, or 0.
  virtual int pending() = 0;
};

// Lines for standard error, told once the run is over and the terminal
// is itself again: what to do next, which the screens have no room for.
class Notes {
 public:
  virtual ~Notes() = default;
  // One line, without its line end.
  virtual void tell(std::string_view line) = 0;
};

// The bundle of seams that a program's run function takes.
struct Platform {
  Terminal& terminal;
  Keyboard& keyboard;
  Clock& clock;
  Environment& environment;
  FileSystem& fileSystem;
  Devices& devices;
  Interrupts& interrupts;
  Notes& notes;
};

}  // namespace mb
