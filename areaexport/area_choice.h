// The area to export, found in MESSAGE.DAT without creating or changing
// the file.
#pragma once

#include <string_view>
#include <vector>

#include "base/area_directory.h"
#include "base/platform.h"

namespace areaexport {

// Every area of MESSAGE.DAT, none when the file is missing or empty. A
// trailing part of a record is one more area, its missing bytes zeros,
// as the area menus list it.
std::vector<mb::AreaRecord> readAreas(mb::FileSystem& fileSystem);

// The number of the area that the argument names, 0 for none: its
// number as the reader's menu shows it, else its tag without the blanks
// that pad it, letter case as stored (the first area of that tag).
size_t chooseArea(const std::vector<mb::AreaRecord>& areas, std::string_view argument);

}  // namespace areaexport
