/*
 * Moves texts and 16-bit integers between their values and fixed places in a record buffer. The
 * caller sees to it that a field lies within the buffer.
 */
#include "base/record_fields.h"

#include <algorithm>

namespace mb {

void setField(RecordBuffer& buffer, Field field, std::string_view text) {
  for (size_t i = 0; i < field.width; ++i) {
    buffer[field.offset + i] = i < text.size() ? static_cast<unsigned char>(text[i]) : ' ';
  }
}

std::string getField(const RecordBuffer& buffer, Field field) {
  // The padding comes back too: "ab" in a field of 4 is read as "ab" and two blanks.
  return std::string(buffer.begin() + static_cast<long>(field.offset),
                     buffer.begin() + static_cast<long>(field.offset + field.width));
}

void setIntField(RecordBuffer& buffer, Field field, double value) {
  // Converted before a byte is stored, so a value out of range leaves the buffer as it was. -2
  // becomes 0xFFFE and is stored as FE, FF.
  auto bits = static_cast<uint16_t>(toInt16(value));
  buffer[field.offset] = static_cast<unsigned char>(bits & 0xFF);
  buffer[field.offset + 1] = static_cast<unsigned char>(bits >> 8);
}

int16_t getIntField(const RecordBuffer& buffer, Field field) {
  auto bits = static_cast<uint16_t>(buffer[field.offset] | (buffer[field.offset + 1] << 8));
  return static_cast<int16_t>(bits);
}

}  // namespace mb
