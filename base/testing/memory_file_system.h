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

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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
  // One file system: every name syncs the whole tree.
  void sync(const std::vector<std::string>& names) override;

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

  // The power-cut mode. From here on the tree keeps what was synced
  // apart from what was only given to it, and the power goes at the
  // operation numbered cutAt (from 1: each open for writing, write,
  // truncation, cut, directory creation, rename and sync): what the disk
  // holds then is taken, the run goes on in memory as if nothing had
  // happened, and the power's return makes the tree what was taken.
  // What was not synced at the cut is kept or lost in a mix that the seed
  // decides: for each name, its old entry or its new one; for a file
  // whose data was not synced, its old bytes, its new ones, or its new
  // length over the old or the new bytes within its old length and NULs
  // past it (as a file system that allocates at writeback leaves it).
  void cutPowerAt(int cutAt, uint64_t seed);
  // The operations counted since cutPowerAt.
  int operations() const;
  // True once the power went; then the tree becomes what the disk held.
  bool powerReturns();

 private:
  struct PowerCut;
  // Counts an operation that changes the tree; takes the disk at the cut.
  void changing();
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
  std::unique_ptr<PowerCut> power_;
};

}  // namespace mb::testing
