// A test's files, seen two ways: by the program, through the file system
// it is given; by the test itself, by exact path from the top ('/'
// between components, letter case as written), byte for byte.
#pragma once

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "base/platform.h"

namespace mb::testing {

// Where a test's files are kept.
enum class Storage {
  kMemory,  // in memory: every test that needs no real disk
  kDisk,    // in a fresh temporary directory, through the real file system
};
// A storage in test output and test names: Memory or Disk.
void PrintTo(Storage storage, std::ostream* out);

// Every file by its path from the top, with its bytes.
using Snapshot = std::map<std::string, std::string>;

class TestFiles {
 public:
  virtual ~TestFiles() = default;

  // The file system that the program is given over these files.
  virtual FileSystem& fileSystem() = 0;

  // Writes the file whole; its directory must exist.
  virtual void writeFile(const std::string& path, std::string_view bytes) = 0;
  // The file's bytes; empty when there is no such file.
  virtual std::string readFile(const std::string& path) const = 0;
  // Whether a file or directory has this path.
  virtual bool holds(const std::string& path) const = 0;
  // Makes the directory and those missing on the way to it.
  virtual void makeDir(const std::string& path) = 0;
  virtual Snapshot snapshot() const = 0;
};

std::unique_ptr<TestFiles> makeTestFiles(Storage storage);

}  // namespace mb::testing
