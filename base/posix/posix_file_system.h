// The file system of the machine, rooted at a directory.
//
// Names use a backslash or a slash between components; each component is
// looked up without regard to letter case (an exact match first, else the
// first match in byte order), and a new name is created exactly as given.
// A leading separator makes a path absolute; a drive prefix such as C:
// names nothing here (76). One listing per directory is kept for the run
// and updated with the names the program creates, so that a missing name
// costs no fresh scan.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/platform.h"

namespace mb {

class PosixFileSystem : public FileSystem {
 public:
  explicit PosixFileSystem(std::string root);
  ~PosixFileSystem() override;

  std::unique_ptr<FileHandle> open(const std::string& name, OpenMode mode) override;
  void makeDirectory(const std::string& name) override;

  // The host path that a name leads to (its last component as given when
  // missing). Throws like open for a missing directory or a bad name.
  std::string resolve(const std::string& name);

 private:
  struct Listing;
  struct Resolved {
    std::string parent;  // host path of the directory holding the name
    std::string name;    // the component as found, or as given
    bool exists;
  };
  Resolved resolveName(const std::string& name);
  Listing& listing(const std::string& directory);
  void remember(const std::string& directory, const std::string& name);

  std::string root_;
  std::unordered_map<std::string, std::unique_ptr<Listing>> listings_;
};

}  // namespace mb
