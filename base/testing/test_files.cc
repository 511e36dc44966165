/*
 * Chooses where a test's files live from a Storage value and names that value for test output;
 * whatever is not kDisk counts as memory.
 */
#include "base/testing/test_files.h"

#include "base/testing/memory_file_system.h"
#include "base/testing/temp_directory.h"

namespace mb::testing {

void PrintTo(Storage storage, std::ostream* out) {
  *out << (storage == Storage::kDisk ? "Disk" : "Memory");
}

std::unique_ptr<TestFiles> makeTestFiles(Storage storage) {
  if (storage == Storage::kDisk) return std::make_unique<TempDirectory>();
  return std::make_unique<MemoryFileSystem>();
}

}  // namespace mb::testing
