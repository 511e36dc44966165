/*
 * Keeps each file as a string in a map and gives out handles that read and write that string in
 * place, so a write shows at once through every handle on the file. Names pass through keyOf
 * before each lookup. Directories are only a set of names, and opening a file does not ask for its
 * parent.
 */
#include "fuzz/memory_file_system.h"

#include <algorithm>
#include <cstring>

#include "base/failure.h"

namespace mb::fuzz {

namespace {

std::string keyOf(const std::string& name) {
  std::string key = name;
  for (char& c : key) {
    if (c == '\\') c = '/';
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return key;
}

class MemoryFile : public FileHandle {
 public:
  MemoryFile(std::string& bytes, bool append, size_t readLimit)
      : bytes_(bytes), append_(append), readLimit_(readLimit) {}

  size_t read(char* into, size_t n) override {
    // Only sequential reads are shortened; readAt gives all that is there.
    if (readLimit_ != 0) n = std::min(n, readLimit_);
    size_t got = readAt(position_, into, n);
    position_ += static_cast<int64_t>(got);
    return got;
  }

  void write(std::string_view bytes) override {
    // Appending moves to the current end before each write, even if the file grew through another
    // handle.
    if (append_) position_ = length();
    writeAt(position_, bytes);
    position_ += static_cast<int64_t>(bytes.size());
  }

  size_t readAt(int64_t offset, char* into, size_t n) override {
    auto from = static_cast<size_t>(offset);
    // Must precede the subtraction below, which would wrap for an offset past the end.
    if (from >= bytes_.size()) return 0;
    size_t got = std::min(n, bytes_.size() - from);
    std::memcpy(into, bytes_.data() + from, got);
    return got;
  }

  void writeAt(int64_t offset, std::string_view bytes) override {
    auto at = static_cast<size_t>(offset);
    // Writing 4 bytes at 12 into a 10-byte file grows it to 16, with bytes 10 and 11 zero.
    if (bytes_.size() < at + bytes.size()) bytes_.resize(at + bytes.size(), '\0');
    bytes_.replace(at, bytes.size(), bytes);
  }

  int64_t length() override { return static_cast<int64_t>(bytes_.size()); }

  void truncate(int64_t length) override { bytes_.resize(static_cast<size_t>(length), '\0'); }

  // Emptied at the open, an output file is already as long as written.
  void cut() override {}

 private:
  // Refers to the map's own string, which stays in place as other files are added; rename erases
  // the entry, so no handle may be used after it.
  std::string& bytes_;
  bool append_;
  size_t readLimit_;
  int64_t position_ = 0;
};

}  // namespace

std::unique_ptr<FileHandle> MemoryFileSystem::open(const std::string& name, OpenMode mode) {
  const std::string key = keyOf(name);
  if (directories_.count(key)) throw Failure{code::kPathAccessError};
  auto it = files_.find(key);
  if (it == files_.end()) {
    if (mode == OpenMode::kInput) throw Failure{code::kFileNotFound};
    it = files_.emplace(key, std::string()).first;
  }
  if (mode == OpenMode::kOutput) it->second.clear();
  // The limit is copied into the handle, so a later change affects only files opened afterwards.
  return std::make_unique<MemoryFile>(it->second, mode == OpenMode::kAppend, readLimit);
}

void MemoryFileSystem::makeDirectory(const std::string& name) {
  const std::string key = keyOf(name);
  // The name is inserted only if no file has it; a failed insertion means the directory already
  // exists.
  if (files_.count(key) || !directories_.insert(key).second) {
    throw Failure{code::kPathAccessError};
  }
}

void MemoryFileSystem::rename(const std::string& from, const std::string& to) {
  auto it = files_.find(keyOf(from));
  if (it == files_.end()) throw Failure{code::kFileNotFound};
  // Taken out before the erase destroys it; renaming a file to its own name thus keeps the bytes,
  // and an existing target is replaced.
  std::string bytes = std::move(it->second);
  files_.erase(it);
  files_[keyOf(to)] = std::move(bytes);
}

bool MemoryFileSystem::exists(const std::string& name) {
  const std::string key = keyOf(name);
  return files_.count(key) != 0 || directories_.count(key) != 0;
}

std::string& MemoryFileSystem::file(const std::string& name) { return files_[keyOf(name)]; }

}  // namespace mb::fuzz
