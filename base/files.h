// Files by number: the four modes, text lines and quoted items, the
// console and the devices as files, fixed records of 128 bytes.
//
// Output to disk files is buffered; flushAll (called before every wait
// of the console and at the end) and closeFile hand it to the system, and
// a write error shows at the operation that flushes. Closing a file
// opened for output cuts it where the writing ended (FileHandle::cut),
// and a failure of the cut shows there too. Every failure is a
// thrown mb::Failure; after a failed open the number is free.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "base/numbers.h"
#include "base/platform.h"

namespace mb {

class Console;

constexpr size_t kRecordLength = 128;
constexpr size_t kMaxLine = 255;
// File numbers run from 1 to this; any other number is never open (54).
constexpr int kMaxFileNumber = 255;
using RecordBuffer = std::array<unsigned char, kRecordLength>;

// How the lines of an input file end. Every text file ends them with a
// carriage return (line feeds after it skipped); a packet that holds no
// carriage return at all, as editors here write it, with each line feed.
enum class LineEnds { kCarriageReturn, kLineFeed };

class Files {
 public:
  Files(FileSystem& fileSystem, Devices& devices, Console& console, Interrupts& interrupts);
  ~Files();

  // "SCRN:", "LPT1:" and the other device names (first five characters,
  // any case) open devices; every other name a disk file.
  void openFile(const std::string& name, OpenMode mode, int number);
  // openFile for input, except that a disk file that does not exist
  // gives false, with nothing opened and no failure.
  bool openIfFound(const std::string& name, int number);
  void closeFile(int number);
  void closeAll();
  void flushAll();
  bool isOpen(int number) const;

  void writeText(int number, std::string_view text);
  void writeNumber(int number, Number value);
  void writeNumber(int number, int value) { writeNumber(number, static_cast<Number>(value)); }
  void writeLineEnd(int number);
  // writeText, then writeLineEnd.
  void writeLine(int number, std::string_view text);
  void writeTab(int number, Number n);
  void writeQuoted(int number, std::string_view text);
  void writeComma(int number);

  std::string readLine(int number);
  void readLine(int number, std::string& line);
  // readLine without a copy, as a packet has millions of lines: the line
  // stays as given only until the file is read again or closed.
  std::string_view nextLine(int number);
  // For an input file before its first line: looks over all its bytes
  // and, when none is a carriage return, reads its lines by line feeds
  // from then on. Returns the rule it chose.
  LineEnds decideLineEnds(int number);
  // Reads an input file's lines by a rule chosen before.
  void useLineEnds(int number, LineEnds lineEnds);
  // Called with the bytes of an input file each time more are read, with
  // their offset in the file, and with none (at the end of those) when
  // the file is closed: the bytes stay as given only until the next call,
  // as the next are read into the same room.
  using InputTap = std::function<void(int64_t offset, std::string_view bytes)>;
  void tapInput(int number, InputTap tap);
  std::string readItem(int number);
  // Looks for no signal, as position does: a program asks it before
  // every line it reads, and the read looks.
  bool atEnd(int number);

  int64_t fileLength(int number);
  // The bytes of an input file taken so far (line ends and all).
  int64_t position(int number);
  // Goes on reading an input file at this byte, as if all before it had
  // been read (at the end of the data when it is no further).
  void skipTo(int number, int64_t offset);

  // Writes a new file and renames it over name, so that name always holds
  // either its old bytes or these, whole.
  void replaceFile(const std::string& name, std::string_view bytes);
  // Cuts a disk file that is longer than length back to it; a missing
  // file stays missing.
  void cutFile(const std::string& name, int64_t length);
  bool exists(const std::string& name);

  // Creates one directory; its parent must exist (75 when the name
  // exists, 76 for a missing directory on the path, 64 for a bad name).
  void makeDirectory(const std::string& path);

  // Records from 1 on: below 1 failure 63, beyond the 16-bit range
  // failure 6; bytes past the end read as 0.
  void readRecord(int number, int n);
  void writeRecord(int number, int n);
  RecordBuffer& recordBuffer(int number);

 private:
  struct OpenFile;
  bool open(const std::string& name, OpenMode mode, int number, bool ifFound);
  OpenFile& file(int number);
  OpenFile& output(int number);
  OpenFile& input(int number);
  OpenFile& queried(int number);
  void send(OpenFile& f, std::string_view piece);
  void sendPrinterPiece(OpenFile& f, std::string_view piece);
  void buffer(OpenFile& f, std::string_view piece);
  void endLine(OpenFile& f);
  void flush(OpenFile& f);
  int peek(OpenFile& f);
  bool hasData(OpenFile& f);
  bool moreData(OpenFile& f);
  static size_t dataEndFrom(const OpenFile& f, size_t from);
  bool lineInBuffer(OpenFile& f, std::string_view& line);
  bool takeStretch(OpenFile& f, std::string& line, char lineEnd);
  void lineByCarriageReturn(OpenFile& f, std::string& line);
  void lineByLineFeed(OpenFile& f, std::string& line);
  void advance(OpenFile& f);
  bool fill(OpenFile& f);
  int64_t recordOffset(OpenFile& f, int n);

  FileSystem& fileSystem_;
  Devices& devices_;
  Console& console_;
  Interrupts& interrupts_;
  // The open files by number; a program looks one up for every line it
  // reads or writes.
  std::array<std::unique_ptr<OpenFile>, kMaxFileNumber + 1> open_;
  // The output buffer of the last disk file closed, empty, for the next
  // one opened: the importer writes one file per message.
  std::string spareOut_;
};

}  // namespace mb
