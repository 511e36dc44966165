// The file system of the machine, rooted at a directory.
//
// Names use a backslash or a slash between components; each component is
// looked up without regard to letter case (an exact match first, else the
// first match in byte order), and a new name is created exactly as given.
// A leading separator makes a path absolute; a drive prefix such as C:
// names nothing here (76).
//
// One listing per directory is kept for the run, so that a missing name
// costs no system call. It always holds the names with a lower-case
// letter. The names without one (upper-case or none at all, like the
// programs' 12.MSG) are read only when a lookup must know whether such a
// name exists, for one directory at a time, and forgotten whenever the
// program creates such a name: a
// name without lower-case letters is the first in byte order of all its
// spellings, so opening one for writing needs no listing of them, and a
// run that creates thousands of message files keeps none of their names.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/platform.h"

namespace mb {

class PosixFileSystem : public FileSystem {
 public:
  explicit PosixFileSystem(std::string root);
  ~PosixFileSystem() override;

  std::unique_ptr<FileHandle> open(const std::string& name, OpenMode mode) override;
  std::unique_ptr<FileHandle> openIfFound(const std::string& name) override;
  std::unique_ptr<FileHandle> openChosen(const std::string& name, OpenMode mode) override;
  // Opens in the directory as found now; safe on another thread.
  std::unique_ptr<WholeFileReader> wholeFileReader(const std::string& directory) override;
  void makeDirectory(const std::string& name) override;
  void rename(const std::string& from, const std::string& to) override;
  bool exists(const std::string& name) override;
  // syncfs of each file system that holds the names' directories.
  void sync(const std::vector<std::string>& names) override;

  // The host path that a name leads to (its last component as given when
  // missing). Throws like open for a missing directory or a bad name.
  std::string resolve(const std::string& name);

 private:
  struct Listing;
  struct Resolved {
    const std::string& parent;  // host path of the directory holding the name (in directories_)
    std::string name;           // the component as found, or as given
  };
  // The name's place: its directory found, its last component as given.
  Resolved place(const std::string& name);
  // The host path of a directory named as the program names it (its
  // separator at the end, or empty for the root): the last one at hand,
  // the others found once for the run.
  const std::string& directoryOf(std::string_view path);
  const std::string& findDirectory(const std::string& path);
  // The name a missing or existing file of this name is opened under.
  Resolved target(const std::string& name);
  // The existing file or directory of this name, if any.
  std::optional<Resolved> existing(const std::string& name);
  // The directory's listing, with its names without lower-case letters
  // when asked for.
  Listing& listing(const std::string& directory, bool withUpperCaseNames);
  // Makes l, the listing of directory, ready for its names without a
  // lower-case letter, and forgets those of the directory that held them
  // before: they are held for one directory at a time.
  void holdUpperCaseNamesOf(const std::string& directory, Listing& l);
  // The directory's listing if it has been read, else nullptr: the last
  // directory's at hand, the others looked up by host path.
  Listing* listingIfRead(const std::string& directory);
  // The name on disk that a component leads to.
  std::optional<std::string> find(const std::string& directory, const std::string& component);
  // Whether the directory holds an entry of exactly this name.
  bool existsAsSpelled(const std::string& directory, const std::string& name);
  // A name the program created (or opened for writing) in the directory.
  void remember(const std::string& directory, const std::string& name);
  // The directory held open (see held_), opened now if it is another
  // one; -1 when it cannot be opened.
  int heldDirectory(const std::string& directory);
  // The file of a name, of the store or chosen by the user (then
  // followed wherever it leads); openFound gives nullptr for none.
  std::unique_ptr<FileHandle> openAs(const std::string& name, OpenMode mode, bool chosen);
  std::unique_ptr<FileHandle> openFound(const std::string& name, bool chosen);
  // The file of exactly this name in a directory not yet listed; nullptr
  // when it is missing or the directory is listed.
  std::unique_ptr<FileHandle> openAsSpelled(const std::string& name, bool chosen);
  // The file of a resolved name, opened in its directory; nullptr with
  // errno set when the system refuses.
  std::unique_ptr<FileHandle> openIn(const Resolved& r, OpenMode mode, bool chosen);

  std::string root_;
  std::unordered_map<std::string, std::unique_ptr<Listing>> listings_;
  std::unordered_map<std::string, std::string> directories_;
  std::string upperHeld_;  // the directory whose listing holds its upper-case names
  // The directory that a name was last placed in, as the program named
  // it, so that the next name there finds it by one comparison: the
  // importer creates thousands of files in one directory after another.
  struct {
    std::string given;
    const std::string* path = nullptr;  // its host path, in directories_
    Listing* listing = nullptr;         // its listing once looked up, until a rename
  } last_;
  // The directory that a file was last opened in, held open so that the
  // next open there walks only the file's own name: a program opens its
  // files mostly one directory at a time, thousands in the importer's
  // area, and one held directory uses no more than one descriptor.
  struct {
    const std::string* path = nullptr;  // its host path, in directories_
    int fd = -1;
  } held_;
};

}  // namespace mb
