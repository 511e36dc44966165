/*
 * Keeps a test's files in a real directory with a unique name and moves them in and out as raw
 * bytes. The test's paths are joined to the root that the program's file system also starts from.
 * The tree lasts as long as the object, whose destructor deletes it.
 */
#include "base/testing/temp_directory.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace mb::testing {

namespace {

std::string makeTempDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "msgbase-XXXXXX").string();
  // mkdtemp replaces the six X's in place, so pattern then holds the real name.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

std::string bytesOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  // A file that cannot be opened gives no characters, so the result is empty.
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace

TempDirectory::TempDirectory() : root_(makeTempDirectory()), disk_(root_) {}

TempDirectory::~TempDirectory() {
  // With an error_code, a failed removal is reported there instead of thrown out of the
  // destructor.
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

void TempDirectory::writeFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(root_ + "/" + path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string TempDirectory::readFile(const std::string& path) const {
  return bytesOf(root_ + "/" + path);
}

bool TempDirectory::holds(const std::string& path) const {
  return std::filesystem::exists(root_ + "/" + path);
}

void TempDirectory::makeDir(const std::string& path) {
  std::filesystem::create_directories(root_ + "/" + path);
}

Snapshot TempDirectory::snapshot() const { return snapshotOf(root_); }

Snapshot snapshotOf(const std::string& directory) {
  Snapshot files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(directory)) {
    // Directories get no entry, so an empty one does not show in a snapshot.
    if (!entry.is_regular_file()) continue;
    files[std::filesystem::relative(entry.path(), directory).generic_string()] =
        bytesOf(entry.path());
  }
  return files;
}

}  // namespace mb::testing
