// The line of a hit: area number, tag, slot, date, sender and subject,
// separated by tabs, each field without its fill blanks, in UTF-8, and no
// tab or line feed within a field.
#pragma once

#include <string>

#include "base/area_directory.h"
#include "base/stored_message.h"

namespace areasearch {

void appendHitLine(std::string& out, size_t areaNumber, const mb::AreaRecord& area, int slot,
                   const mb::StoredMessage& message);

}  // namespace areasearch
