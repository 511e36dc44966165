// What the real-terminal tests share: a working directory of their own,
// the built programs and whether they can run here, files read back byte
// for byte, and area records as MESSAGE.DAT holds them.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace mb::terminal_testing {

// A fresh directory under /tmp, removed with everything in it.
class ScratchDirectory {
 public:
  explicit ScratchDirectory(const std::string& prefix) {
    std::string pattern = "/tmp/" + prefix + "-XXXXXX";
    path_ = ::mkdtemp(pattern.data());
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path_ / name, std::ios::binary) << bytes;
  }

 private:
  std::filesystem::path path_;
};

// The built program of this name; empty when the test runs outside ctest.
inline std::string builtProgram(const std::string& name) {
  const char* bin = std::getenv("MB_BIN_DIR");
  return bin ? (std::filesystem::path(bin) / name).string() : std::string();
}

// Why the built programs cannot be run on a real terminal here (not built,
// or no tmux); empty when they can.
std::string whyNoTerminalRun();

}  // namespace mb::terminal_testing
