// The area directory MESSAGE.DAT: one 128-byte AreaRecord per area, area
// n at offset (n - 1) * 128.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/files.h"
#include "base/numbers.h"

namespace mb {

constexpr const char* kAreaDirectoryName = "MESSAGE.DAT";

// The bytes of the tag and of the description: the columns that they
// fill on a screen of code page 437.
constexpr int kAreaIdWidth = 12;
constexpr int kDescriptionWidth = 48;

struct AreaRecord {
  std::string areaId;       // 12 bytes
  std::string areaDir;      // 32 bytes: path, "\@", blanks
  std::string description;  // 48 bytes
  int16_t maxMessages = 0;
  int16_t lastRead = 0;
  int16_t lastMessage = 0;
  int16_t neverRead = 0;
  std::string initialized;  // 28 bytes: creation stamp

  static AreaRecord decode(const RecordBuffer& bytes);
  RecordBuffer encode() const;

  // The path typed, followed by the directory marker.
  void setDirectory(std::string_view path);
  // The text before the first "@"; failure 5 without one.
  std::string dirPrefix() const;
  // The text before the character preceding the first "@"; failure 5
  // without one or when the field begins with it.
  std::string displayDir() const;
  // Whether the directory field is damaged: the byte before its first
  // "@" is not a backslash, a byte after the marker is not a blank, or a
  // byte is below 32. A field without "@" is judged by dirPrefix.
  bool hasDamagedDirectory() const;
  // Failure 76, as for a missing directory, when the field is damaged: a
  // program calls it where it is about to use the area's directory, so
  // that no message is filed or read beside it.
  void checkDirectory() const;
  // lastRead 0, lastMessage 0, neverRead 1, initialized = stamp.
  void setNewAreaValues(const std::string& creationStamp);

  bool operator==(const AreaRecord&) const = default;
};

// The longest path that fits the directory field with its marker.
constexpr size_t kMaxDirectoryLength = 30;

// Whether a typed path can be stored: at most 30 characters, no "@".
bool fitsDirectoryField(std::string_view path);
// Whether two paths name one directory: letter case, the kind of
// separator and trailing separators make no difference.
bool sameDirectory(std::string_view a, std::string_view b);

// The words a program refuses a typed directory with, by the rule it breaks.
struct DirectoryRefusals {
  std::string_view missing;  // nothing typed
  std::string_view unfit;    // too long for the field, or holding "@"
  std::string_view used;     // named by another area
};

// "MM-DD-YYYY HH:MM:SS": the creation stamp of an area.
std::string creationStamp(Clock& clock);

class AreaDirectory {
 public:
  explicit AreaDirectory(Files& files) : files_(files) {}

  // Opens MESSAGE.DAT for records, creating it empty when missing.
  void open();
  // False until open succeeds: then every operation below is failure 54.
  bool isOpen() const { return file_.isOpen(); }
  int64_t length();
  // The length divided by 128 (whole records).
  int64_t count();
  // Record n (at least 1; failure 63 below).
  AreaRecord read(int n);
  void write(const AreaRecord& record, int n);
  // Whether one of areas 1 to count other than `except` names the
  // directory of this path (a field without the marker names none).
  bool namesDirectory(std::string_view path, int count, int except = 0);
  // The refusal of a typed path as an area's directory, or none: it must
  // be given, fit the field, and be named by none of areas 1 to count but
  // `except`, since two areas in one directory would overwrite each
  // other's messages.
  std::optional<std::string_view> refusalOf(std::string_view path, const DirectoryRefusals& words,
                                            int count, int except = 0);

 private:
  Files& files_;
  File file_;
};

}  // namespace mb
