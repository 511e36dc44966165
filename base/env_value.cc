/*
 * Looks a variable up by its shortened name, giving unset and empty ones the same text.
 */
#include "base/env_value.h"

namespace mb {

std::string envValue(Environment& environment, std::string_view name) {
  const std::string_view wanted = name.substr(0, name.find_first_of(" ="));
  if (wanted.empty()) return "";
  return environment.get(std::string(wanted)).value_or("");
}

}  // namespace mb
