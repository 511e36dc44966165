// Named fields of a fixed record buffer: blank-padded texts and 16-bit
// integers stored low byte first.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/files.h"
#include "base/numbers.h"

namespace mb {

struct Field {
  size_t offset;
  size_t width;
};

// Left-justified, padded with blanks or cut to the field's width.
void setField(RecordBuffer& buffer, Field field, std::string_view text);
std::string getField(const RecordBuffer& buffer, Field field);
// The value as a 16-bit integer (failure 6 outside its range).
void setIntField(RecordBuffer& buffer, Field field, double value);
int16_t getIntField(const RecordBuffer& buffer, Field field);

}  // namespace mb
