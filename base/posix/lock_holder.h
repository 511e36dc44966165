// The program that holds a lock on a file: the system's table of locks
// (/proc/locks) names the process of each, and the process its program,
// so the base needs no lock file of its own that a crash could leave.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace mb {

// The processes that hold a lock (flock) on the open file; none when the
// table cannot be read.
std::vector<pid_t> lockHoldersOf(int fd);

// The name of a program other than this one that holds a lock (flock) on
// the open file; none when the table cannot be read or names no such
// process.
std::optional<std::string> lockHolderOf(int fd);

}  // namespace mb
