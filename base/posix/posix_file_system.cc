#include "base/posix/posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <unordered_set>

#include "base/failure.h"
#include "base/posix/errno_failure.h"

namespace mb {

namespace {

constexpr size_t kMaxComponent = NAME_MAX;

// A failure with the system's words for its errno. Where this layer finds
// the case itself (a name missing from a listing, a bad name), it gives
// the errno that the system has for the same case, so that every failure
// here says why.
[[noreturn]] void failWithErrno(int err) { throw errnoFailure(err); }

[[noreturn]] void failWithErrno(int err, int code) { throw errnoFailure(err, code); }

// Letter case as the programs know it: a to z and A to Z only.
bool isLower(char c) { return c >= 'a' && c <= 'z'; }
bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }

std::string folded(std::string_view s) {
  std::string f(s);
  for (char& c : f) {
    if (isUpper(c)) c = static_cast<char>(c - 'A' + 'a');
  }
  return f;
}

std::string upperCase(std::string_view s) {
  std::string u(s);
  for (char& c : u) {
    if (isLower(c)) c = static_cast<char>(c - 'a' + 'A');
  }
  return u;
}

bool hasLowerCase(std::string_view s) { return std::any_of(s.begin(), s.end(), isLower); }

bool isSeparator(char c) { return c == '/' || c == '\\'; }

bool isDots(std::string_view component) { return component == "." || component == ".."; }

std::string join(const std::string& directory, const std::string& name) {
  if (directory.empty() || directory.back() == '/') return directory + name;
  return directory + "/" + name;
}

class PosixFile : public FileHandle {
 public:
  // A file opened for input or records; regular when it is known to be a
  // regular file.
  PosixFile(int fd, bool regular) : fd_(fd), regular_(regular) {}
  // A file opened for output over an existing one of oldLength bytes.
  PosixFile(int fd, int64_t oldLength) : fd_(fd), output_(true), oldLength_(oldLength) {}
  // A file whose writing ended without a cut, at a failure, is cut all
  // the same, so that no old tail stays behind the new bytes; the failure
  // that ended the writing is the one reported.
  ~PosixFile() override {
    if (cutPending() && ::ftruncate(fd_, written_) != 0) {
      // Nothing is left to report this to.
    }
    ::close(fd_);
  }

  // A regular file gives fewer bytes than asked for only at its end, so
  // the read after a short one is known to give none: a message file is
  // then read by one system call, not two.
  size_t read(char* into, size_t n) override {
    if (drained_) return 0;
    for (;;) {
      ssize_t got = ::read(fd_, into, n);
      if (got >= 0) {
        drained_ = regular_ && static_cast<size_t>(got) < n;
        return static_cast<size_t>(got);
      }
      if (errno != EINTR) failWithErrno(errno);
    }
  }

  void write(std::string_view bytes) override {
    while (!bytes.empty()) {
      ssize_t put = ::write(fd_, bytes.data(), bytes.size());
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) failWithErrno(put < 0 ? errno : ENOSPC);
      bytes.remove_prefix(static_cast<size_t>(put));
      written_ += put;
    }
  }

  size_t readAt(int64_t offset, char* into, size_t n) override {
    for (;;) {
      ssize_t got = ::pread(fd_, into, n, offset);
      if (got >= 0) return static_cast<size_t>(got);
      if (errno != EINTR) failWithErrno(errno);
    }
  }

  void writeAt(int64_t offset, std::string_view bytes) override {
    while (!bytes.empty()) {
      ssize_t put = ::pwrite(fd_, bytes.data(), bytes.size(), offset);
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) failWithErrno(put < 0 ? errno : ENOSPC);
      bytes.remove_prefix(static_cast<size_t>(put));
      offset += put;
    }
  }

  // An output file holds what was written into it; its old tail is
  // already as good as gone.
  int64_t length() override {
    if (output_) return written_;
    struct stat st;
    if (::fstat(fd_, &st) != 0) failWithErrno(errno);
    return st.st_size;
  }

  void truncate(int64_t length) override {
    if (::ftruncate(fd_, length) != 0) failWithErrno(errno);
  }

  void cut() override {
    if (!cutPending()) return;
    if (::ftruncate(fd_, written_) != 0) failWithErrno(errno);
    oldLength_ = written_;
  }

 private:
  bool cutPending() const { return output_ && oldLength_ > written_; }

  int fd_;
  bool output_ = false;
  int64_t oldLength_ = 0;  // of the file written over, output only
  int64_t written_ = 0;    // bytes written from the start
  bool regular_ = false;
  bool drained_ = false;  // a read met the end
};

int openFlags(OpenMode mode) {
  switch (mode) {
    case OpenMode::kInput:
      return O_RDONLY;
    case OpenMode::kOutput:
      return O_WRONLY | O_CREAT | O_EXCL;
    case OpenMode::kAppend:
      return O_WRONLY | O_CREAT | O_APPEND;
    case OpenMode::kRecord:
      return O_RDWR | O_CREAT;
  }
  return O_RDONLY;
}

// A file of the message base is opened without following a final
// symbolic link and without waiting: a pipe opened for reading waits for
// a writer, one opened for writing for a reader. O_NONBLOCK stays set, as
// it changes nothing on a regular file.
constexpr int kStoreFileFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;

[[noreturn]] void failNotRegularFile() {
  throw Failure{code::kPathAccessError, reason::kNotRegularFile};
}

// The open of the system, -1 with errno set when it refuses; a file of
// the store that the flags refused (a link, a pipe without its other end)
// is no regular file.
int openAt(int directory, const char* path, int flags, bool chosen) {
  int fd = ::openat(directory, path, flags | O_CLOEXEC | (chosen ? 0 : kStoreFileFlags), 0666);
  if (fd < 0 && !chosen && (errno == ELOOP || errno == ENXIO)) failNotRegularFile();
  return fd;
}

// The length of the file that fd opened, or none for what is no regular
// file. A directory is no file (75), and a file of the store is a regular
// one; fd is closed when refused.
std::optional<int64_t> admittedLength(int fd, bool chosen) {
  struct stat st;
  int refusal = ::fstat(fd, &st) != 0 ? errno : 0;
  if (refusal == 0) {
    if (S_ISREG(st.st_mode)) return st.st_size;
    if (S_ISDIR(st.st_mode)) refusal = EISDIR;
    if (refusal == 0 && chosen) return std::nullopt;
  }
  ::close(fd);
  if (refusal != 0) failWithErrno(refusal);
  failNotRegularFile();
}

// An existing file opened for output is written over from its start
// and cut at the end (PosixFile::cut): emptying it at the open would
// free its blocks only to take new ones, the costliest part of filing a
// message into a full ring. A new file is made as it always is.
std::unique_ptr<PosixFile> openOver(int directory, const char* path, bool chosen) {
  int fd = openAt(directory, path, O_WRONLY | O_CREAT, chosen);
  if (fd < 0) return nullptr;
  return std::make_unique<PosixFile>(fd, admittedLength(fd, chosen).value_or(0));
}

// The open file, or nullptr with errno set; path is relative to the open
// directory given (or the working directory). A directory is no file
// (75): opened for writing it fails with EISDIR. A file the user chose is
// looked at only when opened for reading; a file of the store always,
// unless it was made just now.
std::unique_ptr<PosixFile> openPath(int directory, const char* path, OpenMode mode, bool chosen) {
  int fd = openAt(directory, path, openFlags(mode), chosen);
  if (fd < 0) {
    if (mode == OpenMode::kOutput && errno == EEXIST) return openOver(directory, path, chosen);
    return nullptr;
  }
  if (mode == OpenMode::kOutput) return std::make_unique<PosixFile>(fd, int64_t{0});
  // A pipe or a terminal the user chose gives what it has at each read.
  const bool regular =
      (mode == OpenMode::kInput || !chosen) && admittedLength(fd, chosen).has_value();
  return std::make_unique<PosixFile>(fd, regular);
}

// Holds the directory open and touches nothing else of the file system,
// so that it may read on a thread of its own.
class DirectoryReader : public WholeFileReader {
 public:
  explicit DirectoryReader(int directory) : directory_(directory) {}
  ~DirectoryReader() override { ::close(directory_); }

  bool read(const std::string& name, std::string& bytes) override {
    int fd = ::openat(directory_, name.c_str(), O_RDONLY | O_CLOEXEC | kStoreFileFlags);
    if (fd < 0) return false;
    const bool whole = readWhole(fd, bytes);
    ::close(fd);
    return whole;
  }

 private:
  // A message file is read by one system call: its length is known.
  static bool readWhole(int fd, std::string& bytes) {
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    bytes.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (got < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      got += static_cast<size_t>(n);
    }
    return true;
  }

  int directory_;
};

}  // namespace

std::unique_ptr<WholeFileReader> PosixFileSystem::wholeFileReader(const std::string& directory) {
  try {
    const std::string& path = directoryOf(directory);
    int fd = ::open(path.empty() ? "." : path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    return std::make_unique<DirectoryReader>(fd);
  } catch (const Failure&) {
    return nullptr;
  }
}

struct PosixFileSystem::Listing {
  // Every name with a lower-case letter, and for each folded name the
  // first such name in byte order.
  std::unordered_set<std::string> mixed;
  std::unordered_map<std::string, std::string> mixedByFolded;
  // The names without one, while known.
  std::optional<std::unordered_set<std::string>> upper;

  void addMixed(const std::string& name) {
    mixed.insert(name);
    auto [it, added] = mixedByFolded.emplace(folded(name), name);
    if (!added && name < it->second) it->second = name;
  }

  // Whether a name here with a lower-case letter folds to this one; the
  // directories the programs fill hold none, and need no folding.
  bool hasMixedSpelling(std::string_view name) const {
    return !mixedByFolded.empty() && mixedByFolded.count(folded(name));
  }
};

PosixFileSystem::PosixFileSystem(std::string root) : root_(std::move(root)) {}

PosixFileSystem::~PosixFileSystem() {
  if (held_.fd >= 0) ::close(held_.fd);
}

// The directory is known by its entry in directories_ before its host
// path is compared: another spelling of it has an entry of its own.
int PosixFileSystem::heldDirectory(const std::string& directory) {
  if (held_.fd >= 0 && (held_.path == &directory || *held_.path == directory)) {
    held_.path = &directory;
    return held_.fd;
  }
  if (held_.fd >= 0) ::close(held_.fd);
  held_.path = &directory;
  held_.fd = ::open(directory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  return held_.fd;
}

std::unique_ptr<FileHandle> PosixFileSystem::openIn(const Resolved& r, OpenMode mode, bool chosen) {
  int directory = heldDirectory(r.parent);
  if (directory < 0) return openPath(AT_FDCWD, join(r.parent, r.name).c_str(), mode, chosen);
  return openPath(directory, r.name.c_str(), mode, chosen);
}

PosixFileSystem::Listing& PosixFileSystem::listing(const std::string& directory,
                                                   bool withUpperCaseNames) {
  Listing* known = listingIfRead(directory);
  if (known && (!withUpperCaseNames || known->upper)) return *known;
  DIR* dir = ::opendir(directory.c_str());
  if (!dir && (errno == ENOENT || errno == ENOTDIR)) failWithErrno(errno, code::kPathNotFound);
  bool fresh = !known;
  Listing& l = fresh ? *(listings_[directory] = std::make_unique<Listing>()) : *known;
  if (withUpperCaseNames) holdUpperCaseNamesOf(directory, l);
  if (!dir) return l;  // unreadable: names are tried as given
  while (dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    if (hasLowerCase(name)) {
      if (fresh) l.addMixed(name);
    } else if (withUpperCaseNames) {
      l.upper->insert(name);
    }
  }
  ::closedir(dir);
  return l;
}

// A full area holds 32 767 such names, over 2 MB of them: a program that
// goes from area to area would hold every area's otherwise.
void PosixFileSystem::holdUpperCaseNamesOf(const std::string& directory, Listing& l) {
  if (upperHeld_ != directory) {
    if (auto it = listings_.find(upperHeld_); it != listings_.end()) it->second->upper.reset();
    upperHeld_ = directory;
  }
  l.upper.emplace();
}

// The last directory's listing is kept at hand once looked up, saving a
// lookup by its host path at each file; a directory is known by its entry
// in directories_.
PosixFileSystem::Listing* PosixFileSystem::listingIfRead(const std::string& directory) {
  if (&directory == last_.path && last_.listing) return last_.listing;
  auto it = listings_.find(directory);
  Listing* found = it == listings_.end() ? nullptr : it->second.get();
  if (&directory == last_.path) last_.listing = found;
  return found;
}

bool PosixFileSystem::existsAsSpelled(const std::string& directory, const std::string& name) {
  struct stat entry {};
  return ::fstatat(AT_FDCWD, join(directory, name).c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0;
}

// Exact first; else the upper-case spelling, which comes first in byte
// order; else the first of the others.
std::optional<std::string> PosixFileSystem::find(const std::string& directory,
                                                 const std::string& component) {
  // Until the directory is listed, a name there as spelled is found by
  // itself: listing a full area costs more than the rest of opening one
  // message. A name not there reads the listing, which then answers the
  // rest of a walk over empty slots.
  if (!listingIfRead(directory) && existsAsSpelled(directory, component)) return component;
  Listing& l = listing(directory, true);
  if (hasLowerCase(component) && l.mixed.count(component)) return component;
  std::string upper = upperCase(component);
  if (l.upper->count(upper)) return upper;
  auto f = l.mixedByFolded.find(folded(component));
  if (f != l.mixedByFolded.end()) return f->second;
  return std::nullopt;
}

void PosixFileSystem::remember(const std::string& directory, const std::string& name) {
  Listing* l = listingIfRead(directory);
  if (!l) return;  // read afresh when first needed
  if (hasLowerCase(name)) {
    l->addMixed(name);
  } else {
    l->upper.reset();
  }
}

PosixFileSystem::Resolved PosixFileSystem::place(const std::string& name) {
  if (name.empty() || name.find('\0') != std::string::npos) failWithErrno(EINVAL);
  if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]))) {
    failWithErrno(ENOENT, code::kPathNotFound);
  }
  size_t end = name.size();
  while (end > 0 && isSeparator(name[end - 1])) --end;
  size_t start = end;
  while (start > 0 && !isSeparator(name[start - 1])) --start;
  if (end == 0) return {directoryOf(name), "."};  // separators only: the top directory
  std::string_view last(name.data() + start, end - start);
  if (last.size() > kMaxComponent) failWithErrno(ENAMETOOLONG);
  return {directoryOf(std::string_view(name.data(), start)), std::string(last)};
}

const std::string& PosixFileSystem::directoryOf(std::string_view path) {
  if (last_.path && path == last_.given) return *last_.path;
  const std::string& found = findDirectory(std::string(path));
  last_.given = path;
  last_.path = &found;
  last_.listing = nullptr;
  return found;
}

// The directories met on the way are found once: the program's own
// actions never change which spelling an existing directory has.
const std::string& PosixFileSystem::findDirectory(const std::string& path) {
  if (auto known = directories_.find(path); known != directories_.end()) return known->second;
  std::vector<std::string_view> parts;
  std::string_view rest = path;
  while (!rest.empty()) {
    size_t cut = std::min(rest.find_first_of("/\\"), rest.size());
    if (cut > kMaxComponent) failWithErrno(ENAMETOOLONG);
    if (cut > 0) parts.push_back(rest.substr(0, cut));
    rest.remove_prefix(std::min(cut + 1, rest.size()));
  }
  std::string directory = !path.empty() && isSeparator(path[0]) ? "/" : root_;
  for (std::string_view part : parts) {
    std::optional<std::string> found =
        isDots(part) ? std::string(part) : find(directory, std::string(part));
    if (!found) failWithErrno(ENOENT, code::kPathNotFound);
    directory = join(directory, *found);
  }
  return directories_.emplace(path, directory).first->second;
}

std::optional<PosixFileSystem::Resolved> PosixFileSystem::existing(const std::string& name) {
  Resolved r = place(name);
  if (isDots(r.name)) return r;
  std::optional<std::string> found = find(r.parent, r.name);
  if (!found) return std::nullopt;
  r.name = *found;
  return r;
}

PosixFileSystem::Resolved PosixFileSystem::target(const std::string& name) {
  Resolved r = place(name);
  if (isDots(r.name)) return r;
  if (!hasLowerCase(r.name) && !listing(r.parent, false).hasMixedSpelling(r.name)) return r;
  if (std::optional<std::string> found = find(r.parent, r.name)) r.name = *found;
  return r;
}

std::string PosixFileSystem::resolve(const std::string& name) {
  Resolved r = target(name);
  return join(r.parent, r.name);
}

std::unique_ptr<FileHandle> PosixFileSystem::open(const std::string& name, OpenMode mode) {
  return openAs(name, mode, false);
}

std::unique_ptr<FileHandle> PosixFileSystem::openChosen(const std::string& name, OpenMode mode) {
  return openAs(name, mode, true);
}

std::unique_ptr<FileHandle> PosixFileSystem::openIfFound(const std::string& name) {
  return openFound(name, false);
}

std::unique_ptr<FileHandle> PosixFileSystem::openAs(const std::string& name, OpenMode mode,
                                                    bool chosen) {
  if (mode == OpenMode::kInput) {
    std::unique_ptr<FileHandle> file = openFound(name, chosen);
    if (!file) failWithErrno(ENOENT);
    return file;
  }
  Resolved r = target(name);
  std::unique_ptr<FileHandle> file = openIn(r, mode, chosen);
  if (!file) {
    if (errno == ENOENT) failWithErrno(ENOENT, code::kPathNotFound);
    failWithErrno(errno);
  }
  remember(r.parent, r.name);
  return file;
}

// Until the directory is listed, a name there as spelled is opened
// straight away: listing a full area, or even looking the name up before
// opening it, costs more than the rest of reading one message. A name not
// there is looked up as below, which reads the listing for the rest of a
// walk over empty slots.
std::unique_ptr<FileHandle> PosixFileSystem::openFound(const std::string& name, bool chosen) {
  if (std::unique_ptr<FileHandle> file = openAsSpelled(name, chosen)) return file;
  std::optional<Resolved> r = existing(name);
  if (!r) return nullptr;
  std::unique_ptr<FileHandle> file = openIn(*r, OpenMode::kInput, chosen);
  if (!file && errno != ENOENT) failWithErrno(errno);
  return file;
}

std::unique_ptr<FileHandle> PosixFileSystem::openAsSpelled(const std::string& name, bool chosen) {
  Resolved r = place(name);
  if (isDots(r.name) || listingIfRead(r.parent)) return nullptr;
  std::unique_ptr<FileHandle> file = openIn(r, OpenMode::kInput, chosen);
  if (!file && errno != ENOENT) failWithErrno(errno);
  return file;
}

void PosixFileSystem::rename(const std::string& from, const std::string& to) {
  std::optional<Resolved> source = existing(from);
  if (!source) failWithErrno(ENOENT);
  Resolved target = this->target(to);
  if (::rename(join(source->parent, source->name).c_str(),
               join(target.parent, target.name).c_str()) != 0) {
    failWithErrno(errno);
  }
  // Both names' listings are read afresh when next needed.
  listings_.erase(source->parent);
  listings_.erase(target.parent);
  last_.listing = nullptr;
}

bool PosixFileSystem::exists(const std::string& name) {
  try {
    return existing(name).has_value();
  } catch (const Failure&) {
    return false;  // a missing directory on the way, or no valid name
  }
}

// A file system is known by its device; the directories are opened and
// synced in the order given, each directory and each device once.
void PosixFileSystem::sync(const std::vector<std::string>& names) {
  std::vector<std::string> directories;
  std::vector<dev_t> synced;
  for (const std::string& name : names) {
    const std::string& parent = place(name).parent;
    std::string directory = parent.empty() ? "." : parent;
    if (std::find(directories.begin(), directories.end(), directory) != directories.end()) continue;
    directories.push_back(directory);
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) failWithErrno(errno);
    struct stat status {};
    int result = ::fstat(fd, &status);
    bool known =
        result == 0 && std::find(synced.begin(), synced.end(), status.st_dev) != synced.end();
    if (result == 0 && !known) result = ::syncfs(fd);
    int err = errno;
    ::close(fd);
    if (result != 0) failWithErrno(err);
    if (!known) synced.push_back(status.st_dev);
  }
}

void PosixFileSystem::makeDirectory(const std::string& name) {
  if (existing(name)) failWithErrno(EEXIST);
  Resolved r = place(name);
  std::string path = join(r.parent, r.name);
  if (::mkdir(path.c_str(), 0777) != 0) {
    if (errno == ENOENT) failWithErrno(ENOENT, code::kPathNotFound);
    failWithErrno(errno);
  }
  remember(r.parent, r.name);
}

}  // namespace mb
