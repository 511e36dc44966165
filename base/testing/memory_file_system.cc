#include "base/testing/memory_file_system.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <stdexcept>

#include "base/failure.h"
#include "base/posix/errno_failure.h"

namespace mb::testing {

namespace {

// As on disk (NAME_MAX).
constexpr size_t kMaxComponent = 255;
constexpr std::string_view kSeparators = "/\\";

// Letter case as the programs know it: A to Z and a to z only.
std::string folded(std::string_view s) {
  std::string f(s);
  for (char& c : f) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return f;
}

// Calls visit with each component of a path, empty ones (doubled
// separators) left out.
template <typename Visit>
void forEachComponent(std::string_view path, std::string_view separators, Visit visit) {
  while (!path.empty()) {
    size_t cut = std::min(path.find_first_of(separators), path.size());
    if (cut > 0) visit(path.substr(0, cut));
    path.remove_prefix(std::min(cut + 1, path.size()));
  }
}

bool hasDrive(const std::string& name) {
  return name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]));
}

// An open file, as the real one behaves: reading and writing at its
// position (an append at the end), an output file over an existing one
// written over from the start and cut where the writing ended, at the
// cut or when the handle goes.
class MemoryFile : public FileHandle {
 public:
  MemoryFile(std::shared_ptr<std::string> bytes, OpenMode mode, size_t readLimit,
             std::function<void()> changing)
      : bytes_(std::move(bytes)),
        mode_(mode),
        readLimit_(readLimit),
        changing_(std::move(changing)),
        oldLength_(mode == OpenMode::kOutput ? bytes_->size() : 0) {}
  ~MemoryFile() override { cut(); }

  size_t read(char* into, size_t n) override {
    if (readLimit_ != 0) n = std::min(n, readLimit_);
    size_t got = readAt(static_cast<int64_t>(position_), into, n);
    position_ += got;
    return got;
  }

  void write(std::string_view bytes) override {
    if (mode_ == OpenMode::kAppend) position_ = bytes_->size();
    writeAt(static_cast<int64_t>(position_), bytes);
    position_ += bytes.size();
    written_ += bytes.size();
  }

  size_t readAt(int64_t offset, char* into, size_t n) override {
    auto from = static_cast<size_t>(offset);
    if (from >= bytes_->size()) return 0;
    size_t got = std::min(n, bytes_->size() - from);
    std::memcpy(into, bytes_->data() + from, got);
    return got;
  }

  void writeAt(int64_t offset, std::string_view bytes) override {
    changing_();
    auto at = static_cast<size_t>(offset);
    if (bytes_->size() < at + bytes.size()) bytes_->resize(at + bytes.size(), '\0');
    bytes_->replace(at, bytes.size(), bytes);
  }

  // An output file holds what was written into it; its old tail is
  // already as good as gone.
  int64_t length() override {
    return static_cast<int64_t>(mode_ == OpenMode::kOutput ? written_ : bytes_->size());
  }

  void truncate(int64_t length) override {
    changing_();
    bytes_->resize(static_cast<size_t>(length), '\0');
  }

  void cut() override {
    if (mode_ != OpenMode::kOutput || oldLength_ <= written_) return;
    changing_();
    bytes_->resize(written_);
    oldLength_ = written_;
  }

 private:
  std::shared_ptr<std::string> bytes_;
  OpenMode mode_;
  size_t readLimit_;
  std::function<void()> changing_;
  size_t oldLength_;  // of the file written over, output only
  size_t written_ = 0;
  size_t position_ = 0;
};

}  // namespace

struct MemoryFileSystem::Node {
  Node(Node* in, std::string_view spelling) : parent(in ? in : this), name(spelling) {}

  bool isDirectory() const { return !bytes; }

  // The entry that a component names as the program looks it up: its
  // exact spelling, else the first of its spellings in byte order.
  Node* find(std::string_view component) {
    if (component == ".") return this;
    if (component == "..") return parent;
    auto group = entries.find(folded(component));
    if (group == entries.end()) return nullptr;
    auto exact = group->second.find(component);
    return (exact != group->second.end() ? exact : group->second.begin())->second.get();
  }

  // The entry of exactly this spelling.
  Node* findExact(std::string_view component) const {
    auto group = entries.find(folded(component));
    if (group == entries.end()) return nullptr;
    auto exact = group->second.find(component);
    return exact == group->second.end() ? nullptr : exact->second.get();
  }

  Node& add(std::string_view spelling, bool file) {
    auto node = std::make_unique<Node>(this, spelling);
    if (file) node->bytes = std::make_shared<std::string>();
    Node& added = *node;
    entries[folded(spelling)].emplace(spelling, std::move(node));
    return added;
  }

  // Removes the entry, which goes with it.
  void remove(const Node& entry) {
    const std::string spelling = entry.name;
    auto group = entries.find(folded(spelling));
    group->second.erase(spelling);
    if (group->second.empty()) entries.erase(group);
  }

  // Every file under this directory, by its path after the prefix.
  void addFiles(const std::string& prefix, Snapshot& into) const {
    for (const auto& [key, spellings] : entries) {
      for (const auto& [spelling, node] : spellings) {
        if (node->isDirectory()) {
          node->addFiles(prefix + spelling + "/", into);
        } else {
          into[prefix + spelling] = *node->bytes;
        }
      }
    }
  }

  // Every directory and file under this one, by its path after the prefix.
  template <typename Image>
  void addImage(const std::string& prefix, Image& into) const {
    for (const auto& [key, spellings] : entries) {
      for (const auto& [spelling, node] : spellings) {
        if (node->isDirectory()) {
          into.directories.insert(prefix + spelling);
          node->addImage(prefix + spelling + "/", into);
        } else {
          into.files[prefix + spelling] = node->bytes;
        }
      }
    }
  }

  Node* parent;      // the top is its own
  std::string name;  // as spelt in the parent
  // A file's bytes, shared with its open handles, which keep them when
  // another file is renamed over this one; none for a directory.
  std::shared_ptr<std::string> bytes;
  // A directory's entries: by folded name, each spelling in byte order.
  std::map<std::string, std::map<std::string, std::unique_ptr<Node>, std::less<>>, std::less<>>
      entries;
};

// What the power-cut mode keeps: the tree as last synced, each file's
// bytes as last synced (by the bytes' own identity, which a rename
// carries along), and what the disk held at the cut.
struct MemoryFileSystem::PowerCut {
  using Bytes = std::shared_ptr<std::string>;
  struct Image {
    std::set<std::string> directories;
    std::map<std::string, Bytes> files;
  };
  struct Disk {
    std::set<std::string> directories;
    std::map<std::string, std::string> files;
  };

  // What the disk holds of a file whose entry it holds: bytes that it
  // held are old or new, never lost; bytes past them may be NULs.
  std::string onDisk(const Bytes& file) {
    auto last = syncedBytes.find(file);
    const std::string old = last == syncedBytes.end() ? std::string() : last->second;
    if (last != syncedBytes.end() && old == *file) return old;
    std::string mixed = random() % 2 == 0 ? old : file->substr(0, old.size());
    switch (random() % 3) {
      case 0:
        return old;
      case 1:
        return *file;
      default:
        mixed.resize(file->size(), '\0');
        return mixed;
    }
  }

  // Each entry synced or not: the old one or the new one, chosen once
  // for the file that it comes to or goes from, so that both names of a
  // rename go one way.
  Disk take(const Image& now) {
    Disk taken;
    std::map<Bytes, bool> renamed;  // by file: its new entries on the disk
    std::set<std::string> directories = synced.directories;
    directories.insert(now.directories.begin(), now.directories.end());
    auto parentKept = [&](const std::string& path) {
      size_t slash = path.rfind('/');
      return slash == std::string::npos || taken.directories.contains(path.substr(0, slash));
    };
    for (const std::string& path : directories) {
      bool kept = synced.directories.contains(path) || random() % 2 == 0;
      if (kept && parentKept(path)) taken.directories.insert(path);
    }
    std::set<std::string> paths;
    for (const auto& [path, file] : synced.files) paths.insert(path);
    for (const auto& [path, file] : now.files) paths.insert(path);
    for (const std::string& path : paths) {
      auto old = synced.files.find(path);
      auto fresh = now.files.find(path);
      Bytes oldFile = old == synced.files.end() ? nullptr : old->second;
      Bytes newFile = fresh == now.files.end() ? nullptr : fresh->second;
      Bytes moved = newFile ? newFile : oldFile;
      if (oldFile != newFile && !renamed.contains(moved)) renamed[moved] = random() % 2 == 0;
      Bytes file = oldFile == newFile || renamed[moved] ? newFile : oldFile;
      if (file && parentKept(path)) taken.files[path] = onDisk(file);
    }
    return taken;
  }

  void sync(const Image& now) {
    synced = now;
    syncedBytes.clear();
    for (const auto& [path, file] : now.files) syncedBytes[file] = *file;
  }

  int cutAt;
  std::mt19937_64 random;
  int operations = 0;
  Image synced;
  std::map<Bytes, std::string> syncedBytes;
  std::optional<Disk> disk;  // taken at the cut
};

MemoryFileSystem::MemoryFileSystem() : top_(std::make_unique<Node>(nullptr, "")) {}

MemoryFileSystem::~MemoryFileSystem() = default;

MemoryFileSystem::Place MemoryFileSystem::place(const std::string& name) {
  if (name.empty() || name.find('\0') != std::string::npos) throw errnoFailure(EINVAL);
  if (hasDrive(name)) throw errnoFailure(ENOENT, code::kPathNotFound);
  forEachComponent(name, kSeparators, [](std::string_view part) {
    if (part.size() > kMaxComponent) throw errnoFailure(ENAMETOOLONG);
  });
  Node* directory = top_.get();
  std::optional<std::string_view> last;
  forEachComponent(name, kSeparators, [&](std::string_view part) {
    if (last) {
      directory = directory->find(*last);
      if (!directory || !directory->isDirectory()) throw errnoFailure(ENOENT, code::kPathNotFound);
    }
    last = part;
  });
  return {*directory, last.value_or(".")};  // separators only: the top
}

MemoryFileSystem::Node* MemoryFileSystem::existing(const std::string& name) {
  Place p = place(name);
  return p.directory.find(p.name);
}

std::unique_ptr<FileHandle> MemoryFileSystem::handleOn(Node& file, OpenMode mode) {
  if (file.isDirectory()) throw errnoFailure(EISDIR);
  return std::make_unique<MemoryFile>(file.bytes, mode, readLimit, [this] { changing(); });
}

std::unique_ptr<FileHandle> MemoryFileSystem::open(const std::string& name, OpenMode mode) {
  if (mode != OpenMode::kInput) changing();
  Place p = place(name);
  Node* file = p.directory.find(p.name);
  if (!file && mode == OpenMode::kInput) throw errnoFailure(ENOENT);
  return handleOn(file ? *file : p.directory.add(p.name, true), mode);
}

std::unique_ptr<FileHandle> MemoryFileSystem::openIfFound(const std::string& name) {
  Node* file = existing(name);
  return file ? handleOn(*file, OpenMode::kInput) : nullptr;
}

void MemoryFileSystem::makeDirectory(const std::string& name) {
  changing();
  Place p = place(name);
  if (p.directory.find(p.name)) throw errnoFailure(EEXIST);
  p.directory.add(p.name, false);
}

// Files only: the programs rename no directory.
void MemoryFileSystem::rename(const std::string& from, const std::string& to) {
  changing();
  Node* source = existing(from);
  if (!source) throw errnoFailure(ENOENT);
  Place target = place(to);
  Node* over = target.directory.find(target.name);
  if (source->isDirectory() || (over && over->isDirectory())) {
    throw errnoFailure(EISDIR);
  }
  if (over == source) return;
  std::shared_ptr<std::string> bytes = source->bytes;
  source->parent->remove(*source);
  (over ? *over : target.directory.add(target.name, true)).bytes = std::move(bytes);
}

bool MemoryFileSystem::exists(const std::string& name) {
  try {
    return existing(name) != nullptr;
  } catch (const Failure&) {
    return false;  // a missing directory on the way, or no valid name
  }
}

void MemoryFileSystem::sync(const std::vector<std::string>&) {
  changing();
  if (!power_) return;
  PowerCut::Image now;
  top_->addImage("", now);
  power_->sync(now);
}

void MemoryFileSystem::cutPowerAt(int cutAt, uint64_t seed) {
  power_ = std::make_unique<PowerCut>();
  power_->cutAt = cutAt;
  power_->random.seed(seed);
  PowerCut::Image now;
  top_->addImage("", now);
  power_->sync(now);
}

int MemoryFileSystem::operations() const { return power_ ? power_->operations : 0; }

void MemoryFileSystem::changing() {
  if (!power_ || ++power_->operations != power_->cutAt) return;
  PowerCut::Image now;
  top_->addImage("", now);
  power_->disk = power_->take(now);
}

bool MemoryFileSystem::powerReturns() {
  if (!power_ || !power_->disk) return false;
  PowerCut::Disk disk = std::move(*power_->disk);
  power_.reset();
  top_ = std::make_unique<Node>(nullptr, "");
  for (const std::string& directory : disk.directories) makeDir(directory);
  for (const auto& [path, bytes] : disk.files) writeFile(path, bytes);
  return true;
}

MemoryFileSystem::Node* MemoryFileSystem::at(std::string_view path) const {
  Node* node = top_.get();
  forEachComponent(path, "/", [&](std::string_view part) {
    node = node && node->isDirectory() ? node->findExact(part) : nullptr;
  });
  return node;
}

void MemoryFileSystem::writeFile(const std::string& path, std::string_view bytes) {
  size_t slash = path.rfind('/');
  Node* directory = at(slash == std::string::npos ? "" : path.substr(0, slash));
  std::string_view name = std::string_view(path).substr(slash + 1);
  if (!directory || !directory->isDirectory() || name.empty()) {
    throw std::runtime_error("no directory for " + path);
  }
  Node* file = directory->findExact(name);
  if (!file) file = &directory->add(name, true);
  if (file->isDirectory()) throw std::runtime_error(path + " is a directory");
  file->bytes->assign(bytes);
}

std::string MemoryFileSystem::readFile(const std::string& path) const {
  Node* file = at(path);
  return file && !file->isDirectory() ? *file->bytes : std::string();
}

bool MemoryFileSystem::holds(const std::string& path) const { return at(path) != nullptr; }

void MemoryFileSystem::makeDir(const std::string& path) {
  Node* directory = top_.get();
  forEachComponent(path, "/", [&](std::string_view part) {
    Node* next = directory->findExact(part);
    if (next && !next->isDirectory()) throw std::runtime_error("a file on the way to " + path);
    directory = next ? next : &directory->add(part, false);
  });
}

Snapshot MemoryFileSystem::snapshot() const {
  Snapshot files;
  top_->addFiles("", files);
  return files;
}

}  // namespace mb::testing
