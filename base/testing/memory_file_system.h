// An in-memory file system: files are byte strings in a tree of
// directories, so that a run touches no disk.
//
// Names are mapped as the real file system maps them (see
// base/posix/posix_file_system.h, and file_system_contract_test.cc that
// holds the two to one table): a backslash or a slash between components;
// each component looked up without regard to letter case, an exact match
// first, else the first match in byte order; a new name created exactly as
// given; an existing file opened for output written over from its start
// and cut where the writing ended. The top of the tree is the working
// directory, and a leading separator leads there too: nothing is above it.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "base/platform.h"
#include "base/testing/test_files.h"

namespace mb::testing {

class MemoryFileSystem : public FileSystem, public TestFiles {
 public:
  MemoryFileSystem();
  ~MemoryFileSystem() override;

  std::unique_ptr<FileHandle> open(const std::string& name, OpenMode mode) override;
  std::unique_ptr<FileHandle> openIfFound(const std::string& name) override;
  void makeDirectory(const std::string& name) override;
  void rename(const std::string& from, const std::string& to) override;
  bool exists(const std::string& name) override;

  FileSystem& fileSystem() override { return *this; }
  void writeFile(const std::string& path, std::string_view bytes) override;
  std::string readFile(const std::string& path) const override;
  bool holds(const std::string& path) const override;
  void makeDir(const std::string& path) override;
  Snapshot snapshot() const override;

  // Reads hand out at most this many bytes at a time, as a pipe or a slow
  // disk may, so that the layer's buffering meets a boundary at every few
  // bytes; 0: as many as asked for.
  size_t readLimit = 0;

 private:
  struct Node;
  struct Place {
    Node& directory;
    std::string_view name;  // the last component as given
  };
  // The directory that holds the name, found as the program names it.
  Place place(const std::string& name);
  // The file or directory at the name's place, if any.
  Node* existing(const std::string& name);
  std::unique_ptr<FileHandle> handleOn(Node& file, OpenMode mode);
  // The node at an exact path, if any.
  Node* at(std::string_view path) const;

  std::unique_ptr<Node> top_;
};

}  // namespace mb::testing
