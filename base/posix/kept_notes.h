// The notes of a run, kept until the terminal is restored and then told
// on standard error, each after the program's name.
#pragma once

#include <string>
#include <string_view>

#include "base/platform.h"

namespace mb {

class KeptNotes : public Notes {
 public:
  void tell(std::string_view line) override { text_.append(line).append("\n"); }
  // Every line told, each ended by a line feed.
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace mb
