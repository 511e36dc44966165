/*
 * Converts between AreaRecord and a fixed layout of 128 bytes. One table of offsets and widths
 * serves both directions, so writing and reading cannot disagree about where a field lies. Texts
 * are padded with blanks and integers take two bytes, low byte first.
 */
#include "bench/area_record.h"

namespace bench {

namespace {

struct Field {
  size_t offset;
  size_t width;
};
constexpr Field kAreaId{0, 12};
constexpr Field kAreaDir{12, 32};
constexpr Field kDescription{44, 48};
constexpr Field kMaxMessages{92, 2};
constexpr Field kLastRead{94, 2};
constexpr Field kLastMessage{96, 2};
constexpr Field kNeverRead{98, 2};
constexpr Field kInitialized{100, 28};

// Cutting and padding to exactly f.width keeps the replacement the same size, so the fields behind
// it do not shift.
void putText(std::string& bytes, Field f, std::string_view text) {
  std::string cell(text.substr(0, f.width));
  cell.resize(f.width, ' ');
  bytes.replace(f.offset, f.width, cell);
}

// 300 is 0x012C and is stored as 2C 01.
void putInt(std::string& bytes, Field f, int16_t value) {
  auto u = static_cast<uint16_t>(value);
  bytes[f.offset] = static_cast<char>(u & 0xFF);
  bytes[f.offset + 1] = static_cast<char>(u >> 8);
}

std::string text(std::string_view bytes, Field f) {
  return std::string(bytes.substr(f.offset, f.width));
}

int16_t integer(std::string_view bytes, Field f) {
  // Read as unsigned, since a byte of 0x80 or more in a signed char would extend its sign over the
  // high byte.
  auto low = static_cast<unsigned char>(bytes[f.offset]);
  auto high = static_cast<unsigned char>(bytes[f.offset + 1]);
  return static_cast<int16_t>(static_cast<uint16_t>(low | high << 8));
}

}  // namespace

std::string encodeRecord(const AreaRecord& record) {
  std::string bytes(kRecordLength, ' ');
  putText(bytes, kAreaId, record.areaId);
  putText(bytes, kAreaDir, record.areaDir);
  putText(bytes, kDescription, record.description);
  putInt(bytes, kMaxMessages, record.maxMessages);
  putInt(bytes, kLastRead, record.lastRead);
  putInt(bytes, kLastMessage, record.lastMessage);
  putInt(bytes, kNeverRead, record.neverRead);
  putText(bytes, kInitialized, record.initialized);
  return bytes;
}

// Needs all kRecordLength bytes. Texts keep their padding, so an areaId comes back 12 characters
// long, unlike the unpadded one from newArea.
AreaRecord decodeRecord(std::string_view bytes) {
  AreaRecord r;
  r.areaId = text(bytes, kAreaId);
  r.areaDir = text(bytes, kAreaDir);
  r.description = text(bytes, kDescription);
  r.maxMessages = integer(bytes, kMaxMessages);
  r.lastRead = integer(bytes, kLastRead);
  r.lastMessage = integer(bytes, kLastMessage);
  r.neverRead = integer(bytes, kNeverRead);
  r.initialized = text(bytes, kInitialized);
  return r;
}

AreaRecord newArea(std::string_view tag, std::string_view directory, std::string_view description,
                   int16_t maxMessages) {
  AreaRecord r;
  r.areaId = tag;
  r.areaDir = std::string(directory) + "\\@";
  r.description = description;
  r.maxMessages = maxMessages;
  r.initialized = "07-14-1988 21:05:33";
  return r;
}

}  // namespace bench
