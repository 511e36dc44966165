#include "base/posix/run_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

#include "base/failure.h"
#include "base/posix/lock_holder.h"
#include "base/posix/posix_file_system.h"

namespace mb {

namespace {

constexpr int kOpenFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;

}  // namespace

RunLock::RunLock(const std::string& directory, BaseUse use) : use_(use) {
  try {
    path_ = PosixFileSystem(directory).resolve("MESSAGE.DAT");
  } catch (const Failure&) {
    return;
  }
  // A program that ends removes the empty file it created; one that opened
  // the name just before then holds a lock on a file without a name, so
  // the name is looked at again once the lock is taken.
  for (;;) {
    openFile();
    if (fd_ < 0 || !lockFile()) return;
    if (namesLockedFile()) break;
    close(fd_);
    fd_ = -1;
  }
  if (use_ == BaseUse::kReadsOne) lockDirectory(directory);
}

// Made first, so that the run knows whether the file was there before it.
// A link, a pipe or a device of that name is neither followed nor waited
// on, and not held: the program's own open refuses it.
void RunLock::openFile() {
  for (;;) {
    fd_ = makeFile();
    created_ = fd_ >= 0;
    if (created_) return;
    const bool existed = errno == EEXIST;
    fd_ = open(path_.c_str(), O_RDWR | kOpenFlags);
    if (fd_ < 0 && errno != ENOENT) fd_ = open(path_.c_str(), O_RDONLY | kOpenFlags);
    // Otherwise it was removed between the two opens.
    if (fd_ >= 0 || !existed || errno != ENOENT) break;
  }
  struct stat opened {};
  if (fd_ >= 0 && (fstat(fd_, &opened) != 0 || !S_ISREG(opened.st_mode))) {
    close(fd_);
    fd_ = -1;
  }
}

// A new file is locked before it has its name: made without one in the
// directory, locked, then linked. A run that opened a file made and then
// locked could take its lock first, and the maker would be refused
// beside a file without a record. Where the file system makes no
// unnamed files, or /proc is not there to link one, the file is made by
// its name and locked after. -1 and errno EEXIST when the name is taken.
int RunLock::makeFile() {
  const size_t slash = path_.rfind('/');
  const std::string directory = slash == std::string::npos ? "." : path_.substr(0, slash + 1);
  const int fd = open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
  if (fd >= 0) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path_.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      return fd;
    }
    const int error = errno;
    close(fd);
    errno = error;
    if (errno == EEXIST) return -1;
  }
  return open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | kOpenFlags, 0666);
}

// False when another program holds the lock or it cannot be taken.
bool RunLock::lockFile() {
  const bool alone = use_ == BaseUse::kChanges || created_;
  return lock(fd_, alone ? LOCK_EX : LOCK_SH);
}

// A holder that lets go between the refusal and the look at the table
// goes unnamed, and the lock is then free: it is tried again, a few times,
// since a holder the table does not name (of another user, say) stays so.
bool RunLock::lock(int fd, int operation) {
  constexpr int kTries = 3;
  for (int tries = 0; tries < kTries;) {
    if (flock(fd, operation | LOCK_NB) == 0) {
      refused_ = false;
      return true;
    }
    if (errno == EINTR) continue;
    refused_ = errno == EWOULDBLOCK;
    if (!refused_) return false;
    if (std::optional<std::string> holder = lockHolderOf(fd)) {
      holder_ = *holder;
      return false;
    }
    ++tries;
  }
  return false;
}

// A directory that cannot be opened is left to the program, as the file.
void RunLock::lockDirectory(const std::string& directory) {
  directoryFd_ = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directoryFd_ >= 0) lock(directoryFd_, LOCK_EX);
}

bool RunLock::namesLockedFile() const {
  struct stat named {};
  struct stat locked {};
  return stat(path_.c_str(), &named) == 0 && fstat(fd_, &locked) == 0 &&
         named.st_dev == locked.st_dev && named.st_ino == locked.st_ino;
}

RunLock::~RunLock() {
  if (fd_ < 0) return;
  struct stat locked {};
  if (created_ && !refused_ && fstat(fd_, &locked) == 0 && locked.st_size == 0 &&
      namesLockedFile()) {
    unlink(path_.c_str());
  }
  close(fd_);
  if (directoryFd_ >= 0) close(directoryFd_);
}

}  // namespace mb
