/*
 * Converts between area records and the bytes of a directory file, kRecordLength bytes to a
 * record. Both readArea and wholeAreas decode through areaAt, so they agree on how a record is cut
 * out.
 */
#include "base/testing/area_files.h"

#include <algorithm>

namespace mb::testing {

std::string directoryBytes(const std::vector<AreaRecord>& areas) {
  std::string bytes;
  for (const AreaRecord& area : areas) {
    RecordBuffer record = area.encode();
    bytes.append(record.begin(), record.end());
  }
  return bytes;
}

AreaRecord areaAt(std::string_view bytes, int n) {
  RecordBuffer record{};
  size_t offset = static_cast<size_t>(n - 1) * kRecordLength;
  // Past the end the record stays all zero; without this test the unsigned subtraction below would
  // wrap and the copy would overrun the bytes.
  if (offset < bytes.size()) {
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                std::min(kRecordLength, bytes.size() - offset), record.begin());
  }
  return AreaRecord::decode(record);
}

std::vector<AreaRecord> wholeAreas(std::string_view bytes) {
  std::vector<AreaRecord> areas;
  // Record n counts only if its last byte is present: two and a half records give two.
  for (size_t n = 1; n * kRecordLength <= bytes.size(); ++n) {
    areas.push_back(areaAt(bytes, static_cast<int>(n)));
  }
  return areas;
}

void writeAreas(TestPlatform& test, const std::vector<AreaRecord>& areas) {
  test.writeFile(kAreaDirectoryName, directoryBytes(areas));
}

AreaRecord readArea(const TestPlatform& test, int n) {
  return areaAt(test.readFile(kAreaDirectoryName), n);
}

}  // namespace mb::testing
