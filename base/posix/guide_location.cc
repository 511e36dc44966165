#include "base/posix/guide_location.h"

#include <system_error>

namespace mb {

namespace {

// The documentation directory as seen from the bin directory,
// "../share/doc/messagebase" unless the install directories were changed.
constexpr std::string_view kDocumentsFromPrograms = MB_DOC_FROM_BIN;

}  // namespace

std::string guideBeside(const std::filesystem::path& program) {
  std::error_code error;
  const std::filesystem::path real = std::filesystem::canonical(program, error);
  if (error) return std::string(kGuideName);
  const std::filesystem::path guide =
      std::filesystem::canonical(real.parent_path() / kDocumentsFromPrograms / kGuideName, error);
  return error ? std::string(kGuideName) : guide.string();
}

// The kernel's link to the program file that this process runs.
std::string guideLocation() { return guideBeside("/proc/self/exe"); }

}  // namespace mb
