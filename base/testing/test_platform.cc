/*
 * Gives a test a fresh temporary directory and a Platform wired to this object's own terminal,
 * keyboard, clock and other members. The directory is created on construction and removed with its
 * contents on destruction. The file helpers take names relative to it and go straight to the disk,
 * not through the platform's file system.
 */
#include "base/testing/test_platform.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace mb::testing {

namespace {

std::string makeTempDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "msgbase-XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern holds the real directory name afterwards.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

}  // namespace

// disk is built from root_, so root_ has to be declared before it in the class.
TestPlatform::TestPlatform()
    : root_(makeTempDirectory()), disk(root_), platform_{terminal,    keyboard,   clock,
                                                         environment, fileSystem, devices,
                                                         interrupts} {}

TestPlatform::~TestPlatform() {
  // Taking the error code keeps a failed removal from throwing out of the destructor, which would
  // end the test program.
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

void TestPlatform::writeFile(const std::string& name, std::string_view bytes) {
  std::ofstream out(root_ + "/" + name, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TestPlatform::readFile(const std::string& name) const {
  // A file that cannot be opened reads as an empty string; exists tells a missing file from an
  // empty one.
  std::ifstream in(root_ + "/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool TestPlatform::exists(const std::string& name) const {
  return std::filesystem::exists(root_ + "/" + name);
}

void TestPlatform::makeDir(const std::string& name) {
  std::filesystem::create_directories(root_ + "/" + name);
}

}  // namespace mb::testing
