// A fresh directory under the system's temporary one, removed with
// everything in it at the end, and the real file system rooted there.
#pragma once

#include <string>
#include <string_view>

#include "base/posix/posix_file_system.h"
#include "base/testing/test_files.h"

namespace mb::testing {

class TempDirectory : public TestFiles {
 public:
  TempDirectory();
  ~TempDirectory() override;
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;

  const std::string& root() const { return root_; }

  PosixFileSystem& fileSystem() override { return disk_; }
  void writeFile(const std::string& path, std::string_view bytes) override;
  std::string readFile(const std::string& path) const override;
  bool holds(const std::string& path) const override;
  void makeDir(const std::string& path) override;
  Snapshot snapshot() const override;

 private:
  std::string root_;
  PosixFileSystem disk_;
};

// Every regular file under a directory of the machine.
Snapshot snapshotOf(const std::string& directory);

}  // namespace mb::testing
