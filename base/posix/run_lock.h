// One program at a time: MESSAGE.DAT held under an exclusive lock for the
// whole run.
#pragma once

#include <string>

namespace mb {

class RunLock {
 public:
  // Opens MESSAGE.DAT in the directory, found as the programs find it,
  // creating it when there is none, and tries to lock it without waiting.
  // A file that cannot be opened is left to the program's own open, which
  // reports it.
  explicit RunLock(const std::string& directory);
  // Unlocks; a file this run created that is still empty is removed
  // first, so that a run that ended before it wrote a record (a failed
  // start, Ctrl-C at areasetup's first questions) leaves the directory as
  // it was.
  ~RunLock();
  RunLock(const RunLock&) = delete;
  RunLock& operator=(const RunLock&) = delete;

  // Another running program holds the lock.
  bool refused() const { return refused_; }

 private:
  void openFile();
  bool lockFile();
  bool namesLockedFile() const;

  std::string path_;
  int fd_ = -1;
  bool created_ = false;
  bool refused_ = false;
};

}  // namespace mb
