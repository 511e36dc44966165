#include "base/area_choice.h"

#include <algorithm>
#include <memory>
#include <string>

#include "base/text.h"

namespace mb {

namespace {

// The area directory is opened for reading only, never created, so that
// a directory without one and a read-only copy are both left as they are.
std::vector<AreaRecord> decodeAreas(FileHandle& file) {
  std::vector<AreaRecord> areas;
  int64_t length = file.length();
  for (int64_t offset = 0; offset < length; offset += kRecordLength) {
    RecordBuffer bytes{};
    file.readAt(offset, reinterpret_cast<char*>(bytes.data()), bytes.size());
    areas.push_back(AreaRecord::decode(bytes));
  }
  return areas;
}

size_t numberOf(std::string_view argument, size_t count) {
  constexpr size_t kLongest = 5;
  if (argument.empty() || argument.size() > kLongest) return 0;
  if (!std::all_of(argument.begin(), argument.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return 0;
  }
  size_t number = std::stoul(std::string(argument));
  return number <= count ? number : 0;
}

}  // namespace

std::vector<AreaRecord> readAreas(FileSystem& fileSystem) {
  std::unique_ptr<FileHandle> file = fileSystem.openIfFound(kAreaDirectoryName);
  if (!file) return {};
  return decodeAreas(*file);
}

size_t chooseArea(const std::vector<AreaRecord>& areas, std::string_view argument) {
  if (size_t number = numberOf(argument, areas.size())) return number;
  std::string_view tag = withoutFill(argument);
  if (tag.empty()) return 0;
  for (size_t i = 0; i < areas.size(); ++i) {
    if (withoutFill(areas[i].areaId) == tag) return i + 1;
  }
  return 0;
}

}  // namespace mb
