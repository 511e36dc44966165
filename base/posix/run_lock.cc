#include "base/posix/run_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/failure.h"
#include "base/posix/lock_holder.h"
#include "base/posix/posix_file_system.h"

namespace mb {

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

// Created with O_EXCL first, so that the run knows whether the file was
// there before it. A link, a pipe or a device of that name is neither
// followed nor waited on, and not held: the program's own open refuses it.
void RunLock::openFile() {
  constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
  for (;;) {
    fd_ = open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | kFlags, 0666);
    created_ = fd_ >= 0;
    if (created_) return;
    const bool existed = errno == EEXIST;
    fd_ = open(path_.c_str(), O_RDWR | kFlags);
    if (fd_ < 0 && errno != ENOENT) fd_ = open(path_.c_str(), O_RDONLY | kFlags);
    // Otherwise it was removed between the two opens.
    if (fd_ >= 0 || !existed || errno != ENOENT) break;
  }
  struct stat opened {};
  if (fd_ >= 0 && (fstat(fd_, &opened) != 0 || !S_ISREG(opened.st_mode))) {
    close(fd_);
    fd_ = -1;
  }
}

// False when another program holds the lock or it cannot be taken.
bool RunLock::lockFile() {
  const bool alone = use_ == BaseUse::kChanges || created_;
  return lock(fd_, alone ? LOCK_EX : LOCK_SH);
}

bool RunLock::lock(int fd, int operation) {
  while (flock(fd, operation | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    refused_ = errno == EWOULDBLOCK;
    if (refused_) holder_ = lockHolderOf(fd).value_or("");
    return false;
  }
  return true;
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
