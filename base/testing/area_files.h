// MESSAGE.DAT in a test, as area records: the bytes of records encoded
// whole, the records those bytes hold, and the file of a test's
// directory written and read that way.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/area_directory.h"
#include "base/testing/test_platform.h"

namespace mb::testing {

// The records encoded one after the other, as MESSAGE.DAT holds them.
std::string directoryBytes(const std::vector<AreaRecord>& areas);
// Record n (from 1) of these bytes decoded; bytes past their end read as
// 0, as the file layer reads them.
AreaRecord areaAt(std::string_view bytes, int n);
// The whole records of these bytes; a partial last one is left out.
std::vector<AreaRecord> wholeAreas(std::string_view bytes);

void writeAreas(TestPlatform& test, const std::vector<AreaRecord>& areas);
AreaRecord readArea(const TestPlatform& test, int n);

}  // namespace mb::testing
