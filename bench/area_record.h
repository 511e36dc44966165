// The 128-byte record of MESSAGE.DAT, written and read here without the
// library, so that the benchmark's fixtures and its plain split check
// the programs instead of sharing their code.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace bench {

constexpr size_t kRecordLength = 128;  // 12 + 32 + 48 + 2 + 2 + 2 + 2 + 28

struct AreaRecord {
  std::string areaId;       // 12
  std::string areaDir;      // 32: the path, a backslash and "@"
  std::string description;  // 48
  int16_t maxMessages = 0;
  int16_t lastRead = 0;
  int16_t lastMessage = 0;
  int16_t neverRead = 1;
  std::string initialized;  // 28
};

std::string encodeRecord(const AreaRecord& record);
AreaRecord decodeRecord(std::string_view bytes);

// A new area: counters 0, never read, a fixed creation stamp.
AreaRecord newArea(std::string_view tag, std::string_view directory, std::string_view description,
                   int16_t maxMessages);

}  // namespace bench
