// Three areas for the screens that list areas, their texts in either
// character set: code page 437 (box drawing and accents); Latin UTF-8
// with a combining accent; CJK UTF-8, whose tag fills its 12 bytes in 8
// columns and whose directory of 30 bytes fills 22 columns, one more than
// arealist's row has room for after its tag.
#pragma once

#include <vector>

#include "base/testing/area_bytes.h"

namespace mb::testing {

inline const std::vector<SpelledArea>& eitherSetAreas() {
  static const std::vector<SpelledArea> kAreas = {
      {"M\x9ALLER", "C:\\MSG\\CAF\x82\\@", "Caf\x82 M\x81ller \xC9\xCD\xBB \xB0\xB1\xB2", 100, 40,
       57, 0, "07-14-1988 21:05:33"},
      {"Café", "C:\\MSG\\Müller\\@", "Tech talk — café, Zoë, Jose\u0301", 50, 0, 0, 1,
       "08-01-1990 09:30:00"},
      {"東京大学", "D:\\abc東東東東東東東東\\@", "会議室 東京大学 — 予定表", 25, 3, 3, 0,
       "12-24-1999 23:59:59"},
  };
  return kAreas;
}

}  // namespace mb::testing
