#include "base/posix/lock_holder.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace mb {

namespace {

// A file as the table names it: major and minor device in hex, the inode.
std::string fileKey(const struct stat& file) {
  char key[64];
  std::snprintf(key, sizeof key, "%02x:%02x:%lu", major(file.st_dev), minor(file.st_dev),
                static_cast<unsigned long>(file.st_ino));
  return key;
}

std::optional<std::string> programOf(pid_t pid) {
  std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
  std::string name;
  if (!std::getline(comm, name) || name.empty()) return std::nullopt;
  return name;
}

}  // namespace

// A row: "1: FLOCK  ADVISORY  WRITE 22354 fe:00:11010121 0 EOF"; a lock
// waited for has "->" after the number.
std::vector<pid_t> lockHoldersOf(int fd) {
  struct stat file {};
  if (fstat(fd, &file) != 0) return {};
  const std::string key = fileKey(file);
  std::vector<pid_t> holders;
  std::ifstream table("/proc/locks");
  for (std::string row; std::getline(table, row);) {
    std::istringstream fields(row);
    std::string number, kind, advisory, access, where;
    pid_t pid = 0;
    if (!(fields >> number >> kind >> advisory >> access >> pid >> where)) continue;
    if (kind == "FLOCK" && where == key) holders.push_back(pid);
  }
  return holders;
}

std::optional<std::string> lockHolderOf(int fd) {
  for (pid_t pid : lockHoldersOf(fd)) {
    if (pid == getpid()) continue;
    if (std::optional<std::string> name = programOf(pid)) return name;
  }
  return std::nullopt;
}

}  // namespace mb
