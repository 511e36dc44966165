/*
 * Reads variables and the working directory from the running process at each call, keeping no
 * copy.
 */
#include "base/posix/posix_environment.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace mb {

std::optional<std::string> PosixEnvironment::get(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  // A variable set to nothing still counts as set.
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::string PosixEnvironment::workingDirectory() {
  // With an error code, current_path reports failure without throwing.
  std::error_code error;
  std::filesystem::path path = std::filesystem::current_path(error);
  return error ? std::string(".") : path.string();
}

}  // namespace mb
