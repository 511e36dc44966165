/*
 * Looks variables up with getenv; one set to nothing gives an empty string, not nullopt.
 */
#include "base/posix/posix_environment.h"

#include <cstdlib>

namespace mb {

std::optional<std::string> PosixEnvironment::get(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

}  // namespace mb
