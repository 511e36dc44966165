#include "areasetup/directory_answer.h"

#include <string>

#include "base/failure.h"

namespace areasetup {

namespace {

// The field holds 32 characters: the path and the two of the marker.
constexpr size_t kMaxPathLength = 30;

std::string comparable(std::string_view path) {
  std::string out;
  for (char c : path) {
    if (c == '/') c = '\\';
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    out += c;
  }
  while (!out.empty() && out.back() == '\\') out.pop_back();
  return out;
}

// A field without the marker names no directory.
std::optional<std::string> namedDirectory(const mb::AreaRecord& record) {
  try {
    return record.dirPrefix();
  } catch (const mb::Failure&) {
    return std::nullopt;
  }
}

bool namedByAnotherArea(SetupState& state, std::string_view answer) {
  state.session.failures().setStep(kStepQuestions);
  for (int area = 1; area <= state.listedCount; ++area) {
    if (area == state.chosenArea) continue;
    auto other = namedDirectory(state.areas.read(static_cast<mb::Number>(area)));
    if (other && sameDirectory(*other, answer)) return true;
  }
  return false;
}

}  // namespace

bool sameDirectory(std::string_view a, std::string_view b) { return comparable(a) == comparable(b); }

std::optional<std::string_view> directoryRefusal(SetupState& state, std::string_view answer) {
  if (answer.empty()) return kDirectoryRequired;
  if (answer.size() > kMaxPathLength || answer.find('@') != std::string_view::npos) {
    return kDirectoryTooLong;
  }
  if (namedByAnotherArea(state, answer)) return kDirectoryUsed;
  return std::nullopt;
}

}  // namespace areasetup
