// An in-memory file system for the fuzz targets: files are byte strings
// kept by name, so that a run touches no disk. Reads hand out at most
// readLimit bytes at a time, as a pipe or a slow disk may, so that the
// layer's buffering meets a boundary at every few bytes.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include "base/platform.h"

namespace mb::fuzz {

class MemoryFileSystem : public FileSystem {
 public:
  std::unique_ptr<FileHandle> open(const std::string& name, OpenMode mode) override;
  void makeDirectory(const std::string& name) override;
  void rename(const std::string& from, const std::string& to) override;
  bool exists(const std::string& name) override;

  // The bytes of a file, created empty when missing. Letter case and the
  // separator (backslash or slash) do not count in names.
  std::string& file(const std::string& name);

  size_t readLimit = 0;  // 0: as many bytes as asked for

 private:
  std::map<std::string, std::string> files_;
  std::set<std::string> directories_;
};

}  // namespace mb::fuzz
