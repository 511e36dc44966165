// Records of MESSAGE.DAT spelled out field by field, byte for byte, so
// that what a test gives or expects does not lean on the record encoder.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace mb::testing {

struct SpelledArea {
  std::string areaId;       // 12 bytes
  std::string areaDir;      // 32 bytes: the whole field, marker and all
  std::string description;  // 48 bytes
  int maxMessages;          // 16-bit little-endian from here on
  int lastRead;
  int lastMessage;
  int neverRead;
  std::string initialized;  // 28 bytes
};

// A text field padded with blanks to its width.
inline std::string fieldBytes(const std::string& value, size_t width) {
  EXPECT_LE(value.size(), width) << value;
  return value + std::string(width - value.size(), ' ');
}

inline std::string int16Bytes(int value) {
  auto bits = static_cast<uint16_t>(value);
  return {static_cast<char>(bits & 0xFF), static_cast<char>(bits >> 8)};
}

inline std::string bytesOf(const SpelledArea& r) {
  return fieldBytes(r.areaId, 12) + fieldBytes(r.areaDir, 32) + fieldBytes(r.description, 48) +
         int16Bytes(r.maxMessages) + int16Bytes(r.lastRead) + int16Bytes(r.lastMessage) +
         int16Bytes(r.neverRead) + fieldBytes(r.initialized, 28);
}

inline std::string bytesOf(const std::vector<SpelledArea>& records) {
  std::string bytes;
  for (const SpelledArea& r : records) bytes += bytesOf(r);
  return bytes;
}

}  // namespace mb::testing
