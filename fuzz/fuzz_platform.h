// A whole platform for one fuzz run: the in-memory fakes of base/testing
// and the in-memory file system.
#pragma once

#include "base/platform.h"
#include "base/testing/fakes.h"
#include "fuzz/memory_file_system.h"

namespace mb::fuzz {

struct FuzzPlatform {
  testing::FakeTerminal terminal;
  testing::ScriptedKeyboard keyboard{terminal};
  testing::FakeClock clock;
  testing::FakeEnvironment environment;
  MemoryFileSystem fileSystem;
  testing::FakeDevices devices;
  testing::FakeInterrupts interrupts;
  Platform platform{terminal, keyboard, clock, environment, fileSystem, devices, interrupts};
};

}  // namespace mb::fuzz
