// The lock on the message base for the whole run: MESSAGE.DAT held
// exclusively by a program that changes the base, shared by those that
// read it; the reader also holds the working directory exclusively, so
// that two readers never run at once. A program that created MESSAGE.DAT
// holds it exclusively, so a run that ends before the file holds a
// record leaves none, whatever runs beside it.
#pragma once

#include <string>

#include "base/program_options.h"

namespace mb {

class RunLock {
 public:
  // Opens MESSAGE.DAT in the directory, found as the programs find it,
  // creating it when there is none, and tries to lock it without waiting.
  // A file that cannot be opened is left to the program's own open, which
  // reports it.
  explicit RunLock(const std::string& directory, BaseUse use = BaseUse::kChanges);
  // Unlocks; a file this run created that is still empty is removed
  // first, so that a run that ended before it wrote a record (a failed
  // start, Ctrl-C at areasetup's first questions) leaves the directory as
  // it was.
  ~RunLock();
  RunLock(const RunLock&) = delete;
  RunLock& operator=(const RunLock&) = delete;

  // Another running program holds the lock.
  bool refused() const { return refused_; }
  // The program that holds it, when the system says; else empty.
  const std::string& holder() const { return holder_; }

 private:
  void openFile();
  int makeFile();
  bool lockFile();
  // Without waiting; false when it is refused or cannot be taken.
  bool lock(int fd, int operation);
  void lockDirectory(const std::string& directory);
  bool namesLockedFile() const;

  BaseUse use_;
  std::string path_;
  std::string holder_;
  int fd_ = -1;
  int directoryFd_ = -1;
  bool created_ = false;
  bool refused_ = false;
};

}  // namespace mb
