// A whole in-memory platform over a fresh temporary directory, for
// running a program in-process: press keys, run, compare the screen and
// the files.
#pragma once

#include <string>

#include "base/platform.h"
#include "base/posix/posix_file_system.h"
#include "base/testing/fakes.h"

namespace mb::testing {

class TestPlatform {
 public:
  TestPlatform();
  ~TestPlatform();

  Platform& platform() { return platform_; }
  const std::string& root() const { return root_; }

  // Files relative to the root, read and written byte for byte.
  void writeFile(const std::string& name, std::string_view bytes);
  std::string readFile(const std::string& name) const;
  bool exists(const std::string& name) const;
  void makeDir(const std::string& name);

  // The screen the program left (trimmed form).
  std::string screen() const { return trimmedFrame(terminal.lastFrame()); }

  FakeTerminal terminal;
  ScriptedKeyboard keyboard{terminal};
  FakeClock clock;
  FakeEnvironment environment;
  FakeDevices devices;
  FakeInterrupts interrupts;

 private:
  std::string root_;

 public:
  PosixFileSystem disk;
  FaultyFileSystem fileSystem{disk};

 private:
  Platform platform_;
};

}  // namespace mb::testing
