#include "base/posix/run_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "base/failure.h"
#include "base/posix/posix_file_system.h"

namespace mb {

RunLock::RunLock(const std::string& directory) {
  std::string path;
  try {
    path = PosixFileSystem(directory).resolve("MESSAGE.DAT");
  } catch (const Failure&) {
    return;
  }
  fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd_ < 0) fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC);  // a read-only file locks too
  if (fd_ < 0) return;
  while (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    refused_ = errno == EWOULDBLOCK;
    break;
  }
}

RunLock::~RunLock() {
  if (fd_ >= 0) close(fd_);
}

}  // namespace mb
