// The process environment.
#pragma once

#include "base/platform.h"

namespace mb {

class PosixEnvironment : public Environment {
 public:
  std::optional<std::string> get(const std::string& name) override;
  // As the system gives it; "." when it cannot.
  std::string workingDirectory() override;
};

}  // namespace mb
