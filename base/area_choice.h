// The areas that a program which only reads takes from MESSAGE.DAT,
// without creating or changing the file, and the area a user names.
#pragma once

#include <string_view>
#include <vector>

#include "base/area_directory.h"
#include "base/platform.h"

namespace mb {

// Every area of MESSAGE.DAT, none when the file is missing or empty. A
// trailing part of a record is one more area, its missing bytes zeros,
// as the area menus list it.
std::vector<AreaRecord> readAreas(FileSystem& fileSystem);

// The number of the area that the argument names, 0 for none: its
// number as the reader's menu shows it, else its tag without the blanks
// that pad it, letter case as stored (the first area of that tag).
size_t chooseArea(const std::vector<AreaRecord>& areas, std::string_view argument);

}  // namespace mb
