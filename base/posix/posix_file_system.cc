#include "base/posix/posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <unordered_set>

#include "base/failure.h"

namespace mb {

namespace {

constexpr size_t kMaxComponent = NAME_MAX;

[[noreturn]] void failWithErrno(int err) { throw Failure{failureFromErrno(err)}; }

std::string folded(std::string_view s) {
  std::string f(s);
  for (char& c : f) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return f;
}

std::string join(const std::string& directory, const std::string& name) {
  if (directory.empty() || directory.back() == '/') return directory + name;
  return directory + "/" + name;
}

class PosixFile : public FileHandle {
 public:
  explicit PosixFile(int fd) : fd_(fd) {}
  ~PosixFile() override { ::close(fd_); }

  size_t read(char* into, size_t n) override {
    for (;;) {
      ssize_t got = ::read(fd_, into, n);
      if (got >= 0) return static_cast<size_t>(got);
      if (errno != EINTR) failWithErrno(errno);
    }
  }

  void write(std::string_view bytes) override {
    while (!bytes.empty()) {
      ssize_t put = ::write(fd_, bytes.data(), bytes.size());
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) failWithErrno(put < 0 ? errno : ENOSPC);
      bytes.remove_prefix(static_cast<size_t>(put));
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

  int64_t length() override {
    struct stat st;
    if (::fstat(fd_, &st) != 0) failWithErrno(errno);
    return st.st_size;
  }

  void truncate(int64_t length) override {
    if (::ftruncate(fd_, length) != 0) failWithErrno(errno);
  }

 private:
  int fd_;
};

int openFlags(OpenMode mode) {
  switch (mode) {
    case OpenMode::kInput: return O_RDONLY;
    case OpenMode::kOutput: return O_WRONLY | O_CREAT | O_TRUNC;
    case OpenMode::kAppend: return O_WRONLY | O_CREAT | O_APPEND;
    case OpenMode::kRecord: return O_RDWR | O_CREAT;
  }
  return O_RDONLY;
}

}  // namespace

struct PosixFileSystem::Listing {
  std::unordered_set<std::string> exact;
  // Folded name -> the first name in byte order that folds to it.
  std::unordered_map<std::string, std::string> byFolded;

  void add(const std::string& name) {
    exact.insert(name);
    auto [it, added] = byFolded.emplace(folded(name), name);
    if (!added && name < it->second) it->second = name;
  }
  // The name on disk that a component leads to, or nullptr.
  const std::string* find(const std::string& component) const {
    if (auto e = exact.find(component); e != exact.end()) return &*e;
    auto f = byFolded.find(folded(component));
    return f == byFolded.end() ? nullptr : &f->second;
  }
};

PosixFileSystem::PosixFileSystem(std::string root) : root_(std::move(root)) {}

PosixFileSystem::~PosixFileSystem() = default;

PosixFileSystem::Listing& PosixFileSystem::listing(const std::string& directory) {
  auto& slot = listings_[directory];
  if (slot) return *slot;
  DIR* dir = ::opendir(directory.c_str());
  if (!dir && (errno == ENOENT || errno == ENOTDIR)) throw Failure{code::kPathNotFound};
  slot = std::make_unique<Listing>();
  if (!dir) return *slot;  // unreadable: names are tried as given
  while (dirent* entry = ::readdir(dir)) slot->add(entry->d_name);
  ::closedir(dir);
  return *slot;
}

void PosixFileSystem::remember(const std::string& directory, const std::string& name) {
  listing(directory).add(name);
}

PosixFileSystem::Resolved PosixFileSystem::resolveName(const std::string& name) {
  if (name.empty() || name.find('\0') != std::string::npos) throw Failure{code::kBadFileName};
  if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]))) {
    throw Failure{code::kPathNotFound};
  }
  std::vector<std::string> parts;
  std::string part;
  for (char c : name + "/") {
    if (c != '/' && c != '\\') {
      part += c;
      continue;
    }
    if (part.size() > kMaxComponent) throw Failure{code::kBadFileName};
    if (!part.empty()) parts.push_back(part);
    part.clear();
  }
  std::string directory = (name[0] == '/' || name[0] == '\\') ? "/" : root_;
  if (parts.empty()) return {directory, ".", true};
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    const std::string* found = (parts[i] == "." || parts[i] == "..")
                                   ? &parts[i]
                                   : listing(directory).find(parts[i]);
    if (!found) throw Failure{code::kPathNotFound};
    directory = join(directory, *found);
  }
  const std::string& last = parts.back();
  if (last == "." || last == "..") return {directory, last, true};
  const std::string* found = listing(directory).find(last);
  return {directory, found ? *found : last, found != nullptr};
}

std::string PosixFileSystem::resolve(const std::string& name) {
  Resolved r = resolveName(name);
  return join(r.parent, r.name);
}

std::unique_ptr<FileHandle> PosixFileSystem::open(const std::string& name, OpenMode mode) {
  Resolved r = resolveName(name);
  if (!r.exists && mode == OpenMode::kInput) throw Failure{code::kFileNotFound};
  std::string path = join(r.parent, r.name);
  int fd = ::open(path.c_str(), openFlags(mode) | O_CLOEXEC, 0666);
  if (fd < 0) {
    if (errno == ENOENT) throw Failure{mode == OpenMode::kInput ? code::kFileNotFound : code::kPathNotFound};
    failWithErrno(errno);
  }
  auto file = std::make_unique<PosixFile>(fd);
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) throw Failure{code::kPathAccessError};
  if (!r.exists) remember(r.parent, r.name);
  return file;
}

void PosixFileSystem::makeDirectory(const std::string& name) {
  Resolved r = resolveName(name);
  if (r.exists) throw Failure{code::kPathAccessError};
  std::string path = join(r.parent, r.name);
  if (::mkdir(path.c_str(), 0777) != 0) {
    if (errno == ENOENT) throw Failure{code::kPathNotFound};
    failWithErrno(errno);
  }
  remember(r.parent, r.name);
}

}  // namespace mb
