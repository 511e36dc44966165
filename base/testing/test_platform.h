// A whole in-memory platform for running a program in-process: press
// keys, run, compare the screen and the files. The files are kept in
// memory unless the test is about the real disk.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "base/platform.h"
#include "base/posix/posix_file_system.h"
#include "base/testing/fakes.h"
#include "base/testing/memory_file_system.h"
#include "base/testing/test_files.h"

namespace mb::testing {

class TestPlatform {
 public:
  explicit TestPlatform(Storage storage = Storage::kMemory);

  Platform& platform() { return platform_; }

  // The files by their exact paths from the top ('/' between components,
  // letter case as written), read and written byte for byte.
  void writeFile(const std::string& name, std::string_view bytes) {
    files_->writeFile(name, bytes);
  }
  std::string readFile(const std::string& name) const { return files_->readFile(name); }
  bool exists(const std::string& name) const { return files_->holds(name); }
  void makeDir(const std::string& name) { files_->makeDir(name); }
  Snapshot files() const { return files_->snapshot(); }

  // Storage::kDisk only: the directory the files are in, and the real
  // file system rooted there.
  const std::string& root() const;
  PosixFileSystem& disk();
  // Storage::kMemory only.
  MemoryFileSystem& memory();

  // The screen the program left (trimmed form).
  std::string screen() const { return trimmedFrame(terminal.lastFrame()); }

  FakeTerminal terminal;
  ScriptedKeyboard keyboard{terminal};
  FakeClock clock;
  FakeEnvironment environment;
  FakeDevices devices;
  FakeInterrupts interrupts;
  FakeNotes notes;

 private:
  std::unique_ptr<TestFiles> files_;

 public:
  FaultyFileSystem fileSystem{files_->fileSystem()};

 private:
  Platform platform_;
};

}  // namespace mb::testing
