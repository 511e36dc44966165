// One program at a time: MESSAGE.DAT held under an exclusive lock for the
// whole run.
#pragma once

#include <string>

namespace mb {

class RunLock {
 public:
  // Opens (or creates, as every program does anyway) MESSAGE.DAT in the
  // directory, found as the programs find it, and tries to lock it
  // without waiting. A file that cannot be opened is left to the
  // program's own open, which reports it.
  explicit RunLock(const std::string& directory);
  ~RunLock();
  RunLock(const RunLock&) = delete;
  RunLock& operator=(const RunLock&) = delete;

  // Another running program holds the lock.
  bool refused() const { return refused_; }

 private:
  int fd_ = -1;
  bool refused_ = false;
};

}  // namespace mb
