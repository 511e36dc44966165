// Loaded into a program with LD_PRELOAD: counts the program's operations
// on files named relative to its working directory (opens, reads, writes,
// cuts, renames, directory creations, closes) and acts at the one given
// by CRASH_AT:
//   CRASH_ACTION=kill   the program is killed (SIGKILL): no clean-up runs
//   CRASH_ACTION=tear   a write writes the first half of its bytes, then
//                       the program is killed; any other operation is
//                       done as if nothing were planned
//   CRASH_ACTION=fail   the operation fails (disk full, or an I/O error
//                       for a read) and the program goes on from there
//   CRASH_ACTION=SIGNAL (term, int, hup) the signal is raised, then the
//                       operation is done
// With CRASH_REPORT set, the count and then the numbers of the writes
// are written to that file at a normal exit. Nothing of the program is
// changed but what passes through here.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

enum class Action { kNone, kKill, kTear, kFail, kSignal };

struct Plan {
  long at = 0;
  Action action = Action::kNone;
  int signal = 0;
};

Plan readPlan() {
  Plan plan;
  const char* at = std::getenv("CRASH_AT");
  const char* action = std::getenv("CRASH_ACTION");
  plan.at = at ? std::atol(at) : 0;
  if (!action) return plan;
  if (std::strcmp(action, "kill") == 0) plan.action = Action::kKill;
  if (std::strcmp(action, "tear") == 0) plan.action = Action::kTear;
  if (std::strcmp(action, "fail") == 0) plan.action = Action::kFail;
  struct {
    const char* name;
    int signal;
  } const signals[] = {{"term", SIGTERM}, {"int", SIGINT}, {"hup", SIGHUP}};
  for (const auto& s : signals) {
    if (std::strcmp(action, s.name) == 0) {
      plan.action = Action::kSignal;
      plan.signal = s.signal;
    }
  }
  return plan;
}

const Plan& plan() {
  static const Plan p = readPlan();
  return p;
}

long operations = 0;
constexpr int kMaxFd = 4096;
bool counted[kMaxFd];
constexpr int kMaxWrites = 4096;
long writes[kMaxWrites];
int writeCount = 0;

// Files of the working directory: the program names them relative to it.
bool isCounted(const char* path) { return path && path[0] != '/'; }
bool isCounted(int fd) { return fd >= 0 && fd < kMaxFd && counted[fd]; }

// True when the operation is to fail instead of being done.
bool due() {
  if (++operations != plan().at) return false;
  switch (plan().action) {
    case Action::kKill:
      ::kill(::getpid(), SIGKILL);
      return false;
    case Action::kTear:
      return false;
    case Action::kSignal:
      ::raise(plan().signal);
      return false;
    case Action::kFail:
      return true;
    case Action::kNone:
      return false;
  }
  return false;
}

// Called for a write just counted: notes it, and tells whether it is
// the one to tear.
bool tearing() {
  if (writeCount < kMaxWrites) writes[writeCount++] = operations;
  return plan().action == Action::kTear && operations == plan().at;
}

template <typename F>
F next(const char* name) {
  return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

int noteOpened(int fd) {
  if (fd >= 0 && fd < kMaxFd) counted[fd] = true;
  return fd;
}

int failWith(int error) {
  errno = error;
  return -1;
}

int failOpen(int flags) { return failWith((flags & O_ACCMODE) == O_RDONLY ? EIO : ENOSPC); }

// A write of n bytes (by write(count)): not counted, failed, cut
// half-way by the kill, or done.
template <typename Write>
ssize_t countedWrite(int fd, size_t n, Write write) {
  if (!isCounted(fd)) return write(n);
  if (due()) return failWith(ENOSPC);
  if (tearing()) {
    write(n / 2);
    ::kill(::getpid(), SIGKILL);
  }
  return write(n);
}

mode_t modeOf(int flags, va_list args) {
  return (flags & (O_CREAT | O_TMPFILE)) ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

struct Report {
  ~Report() {
    const char* path = std::getenv("CRASH_REPORT");
    if (!path) return;
    static char text[32 * (kMaxWrites + 1)];
    int n = std::snprintf(text, sizeof text, "%ld\n", operations);
    for (int i = 0; i < writeCount; ++i) {
      n += std::snprintf(text + n, sizeof text - n, "%ld\n", writes[i]);
    }
    int fd =
        static_cast<int>(::syscall(SYS_openat, AT_FDCWD, path, O_WRONLY | O_CREAT | O_TRUNC, 0644));
    if (fd < 0) return;
    if (::syscall(SYS_write, fd, text, n) < 0) {
      // The count is lost; the caller sees no report.
    }
    ::syscall(SYS_close, fd);
  }
} report;

int openCounted(const char* name, int dirfd, const char* path, int flags, mode_t mode) {
  using OpenAt = int (*)(int, const char*, int, ...);
  static OpenAt real = next<OpenAt>("openat");
  (void)name;
  if (!isCounted(path)) return real(dirfd, path, flags, mode);
  if (due()) return failOpen(flags);
  return noteOpened(real(dirfd, path, flags, mode));
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  mode_t mode = modeOf(flags, args);
  va_end(args);
  return openCounted("open", AT_FDCWD, path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  mode_t mode = modeOf(flags, args);
  va_end(args);
  return openCounted("open64", AT_FDCWD, path, flags, mode);
}

int openat(int dirfd, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  mode_t mode = modeOf(flags, args);
  va_end(args);
  return openCounted("openat", dirfd, path, flags, mode);
}

int __open_2(const char* path, int flags) { return openCounted("open", AT_FDCWD, path, flags, 0); }
int __open64_2(const char* path, int flags) {
  return openCounted("open", AT_FDCWD, path, flags, 0);
}

ssize_t read(int fd, void* into, size_t n) {
  static auto real = next<ssize_t (*)(int, void*, size_t)>("read");
  if (isCounted(fd) && due()) return failWith(EIO);
  return real(fd, into, n);
}

ssize_t write(int fd, const void* bytes, size_t n) {
  static auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
  return countedWrite(fd, n, [&](size_t count) { return real(fd, bytes, count); });
}

ssize_t pread(int fd, void* into, size_t n, off_t offset) {
  static auto real = next<ssize_t (*)(int, void*, size_t, off_t)>("pread");
  if (isCounted(fd) && due()) return failWith(EIO);
  return real(fd, into, n, offset);
}
ssize_t pread64(int fd, void* into, size_t n, off_t offset) { return pread(fd, into, n, offset); }

ssize_t pwrite(int fd, const void* bytes, size_t n, off_t offset) {
  static auto real = next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
  return countedWrite(fd, n, [&](size_t count) { return real(fd, bytes, count, offset); });
}
ssize_t pwrite64(int fd, const void* bytes, size_t n, off_t offset) {
  return pwrite(fd, bytes, n, offset);
}

int ftruncate(int fd, off_t length) {
  static auto real = next<int (*)(int, off_t)>("ftruncate");
  if (isCounted(fd) && due()) return failWith(ENOSPC);
  return real(fd, length);
}
int ftruncate64(int fd, off_t length) { return ftruncate(fd, length); }

// A close is a point to be killed at, never one that fails.
int close(int fd) {
  static auto real = next<int (*)(int)>("close");
  if (isCounted(fd)) {
    due();
    counted[fd] = false;
  }
  return real(fd);
}

int rename(const char* from, const char* to) {
  static auto real = next<int (*)(const char*, const char*)>("rename");
  if (isCounted(from) && due()) return failWith(ENOSPC);
  return real(from, to);
}

int mkdir(const char* path, mode_t mode) {
  static auto real = next<int (*)(const char*, mode_t)>("mkdir");
  if (isCounted(path) && due()) return failWith(ENOSPC);
  return real(path, mode);
}

}  // extern "C"
