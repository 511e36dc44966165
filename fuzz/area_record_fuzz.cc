// Area records from arbitrary bytes: decoding and encoding give back the
// same 128 bytes; dirPrefix and displayDir are the texts before the first
// "@" and before the character preceding it, or failure 5; a whole
// MESSAGE.DAT of arbitrary length reads record by record as its bytes,
// those past the end as zeros, and takes a record written after them; a
// path stored with setDirectory comes back from both derived paths.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/area_directory.h"
#include "base/failure.h"
#include "base/files.h"
#include "base/session.h"
#include "base/testing/test_platform.h"
#include "fuzz/fuzz_check.h"

namespace {

using mb::fuzz::check;

constexpr size_t kMaxPath = 30;

// Record n of the bytes of a file, zeros past its end.
mb::RecordBuffer recordOf(std::string_view file, int64_t n) {
  mb::RecordBuffer record{};
  const auto offset = static_cast<size_t>(n - 1) * mb::kRecordLength;
  if (offset < file.size()) {
    const std::string_view part = file.substr(offset, mb::kRecordLength);
    std::copy(part.begin(), part.end(), record.begin());
  }
  return record;
}

void checkDerivedPaths(const mb::AreaRecord& record) {
  const size_t marker = record.areaDir.find('@');
  std::string prefix;
  const bool hasPrefix =
      mb::fuzz::failsOnlyWith(mb::code::kArgumentOutOfRange, [&] { prefix = record.dirPrefix(); });
  check(hasPrefix == (marker != std::string::npos), "dirPrefix fails exactly without an @");
  if (hasPrefix)
    check(prefix == record.areaDir.substr(0, marker), "dirPrefix is not the text before @");
  std::string display;
  const bool hasDisplay = mb::fuzz::failsOnlyWith(mb::code::kArgumentOutOfRange,
                                                  [&] { display = record.displayDir(); });
  check(hasDisplay == (marker != std::string::npos && marker > 0),
        "displayDir fails exactly without an @ or with one first");
  if (hasDisplay) {
    check(display == record.areaDir.substr(0, marker - 1),
          "displayDir is not the text before the character preceding @");
  }
}

void checkRecord(const mb::RecordBuffer& bytes) {
  const mb::AreaRecord record = mb::AreaRecord::decode(bytes);
  check(record.areaId.size() == 12 && record.areaDir.size() == 32 &&
            record.description.size() == 48 && record.initialized.size() == 28,
        "decoded text fields have their full widths");
  check(record.encode() == bytes, "encode does not give back the decoded bytes");
  checkDerivedPaths(record);
}

// Every record as the area lists visit them, a trailing partial one
// included; then one more record appended after them.
void checkDirectoryFile(std::string_view input) {
  mb::testing::TestPlatform test;
  test.writeFile(mb::kAreaDirectoryName, input);
  mb::Session session(test.platform());
  mb::AreaDirectory areas(session.files());
  areas.open();
  check(areas.length() == static_cast<int64_t>(input.size()), "length is not the file's");
  const int64_t count = areas.count();
  check(count == static_cast<int64_t>(input.size() / mb::kRecordLength),
        "count is not whole records");
  for (int64_t n = 1; n <= count + 1; ++n) {
    const mb::AreaRecord record = areas.read(static_cast<int>(n));
    check(record.encode() == recordOf(input, n), "a record does not read as its bytes");
  }
  const mb::AreaRecord appended = areas.read(1);
  areas.write(appended, static_cast<int>(count + 1));
  check(areas.count() == count + 1, "a written record did not make one more");
  check(areas.read(static_cast<int>(count + 1)).encode() == appended.encode(),
        "a written record reads back otherwise");
}

// A path of up to 30 characters without "@", as a writer stores it.
void checkStoredPath(std::string_view input) {
  std::string path(input.substr(0, kMaxPath));
  std::replace(path.begin(), path.end(), '@', '_');
  mb::AreaRecord record;
  record.setDirectory(path);
  const mb::AreaRecord stored = mb::AreaRecord::decode(record.encode());
  check(stored.dirPrefix() == path + "\\", "dirPrefix of a stored path");
  check(stored.displayDir() == path, "displayDir of a stored path");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(bytes), size);
  checkRecord(recordOf(input, 1));
  checkDirectoryFile(input);
  checkStoredPath(input);
  return 0;
}
