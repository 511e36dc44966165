// Open files as objects: the four modes, text lines and quoted items, the
// console and the devices as files, fixed records of 128 bytes.
//
// Files (the layer) opens a File; its owner holds it and closes it. The
// layer knows every File still open: flushAll (called before every wait
// of the console and at the end) hands their buffered output to the
// system, and closeAll closes them at the end of a program, also after a
// failure report.
//
// Output to disk files is buffered; flushAll and close hand it to the
// system, and a write error shows at the operation that flushes. Closing
// a file opened for output cuts it where the writing ended
// (FileHandle::cut), and a failure of the cut shows there too. Every
// failure is a thrown mb::Failure; any operation on a File that is not
// open (never opened, closed, or left empty by a failed open) is failure
// 54. A failure of an operation on a file says what was being done to it
// ("opening", "reading", "writing", "closing") and names the file as the
// program named it: writing the buffer out is writing, whichever
// operation does it.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/charset.h"
#include "base/numbers.h"
#include "base/platform.h"

namespace mb {

class Console;
class Files;

constexpr size_t kRecordLength = 128;
constexpr size_t kMaxLine = 255;
using RecordBuffer = std::array<unsigned char, kRecordLength>;

// How the lines of an input file end. Every text file ends them with a
// carriage return (line feeds after it skipped); a packet that holds no
// carriage return at all, as editors here write it, with each line feed.
enum class LineEnds { kCarriageReturn, kLineFeed };

// One open file, or none. Moved, it goes with its owner; destroyed or
// moved over while open, it is closed without a word, for the paths on
// which the run ends anyway: a failure there is lost, so every file
// whose last bytes count is closed by close().
class File {
 public:
  File();  // not open
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  ~File();

  bool isOpen() const { return state_ != nullptr; }
  // Hands the buffered output to the system, cuts a file opened for
  // output, and closes a device; the file is closed whether or not that
  // fails.
  void close();

  void writeText(std::string_view text);
  void writeNumber(Number value);
  void writeNumber(int value) { writeNumber(static_cast<Number>(value)); }
  void writeLineEnd();
  // writeText, then writeLineEnd.
  void writeLine(std::string_view text);
  void writeTab(Number n);
  void writeQuoted(std::string_view text);
  void writeComma();
  // The character set of the text written to a printer from now on
  // (code page 437 until then): its line of 80 counts the cells of UTF-8
  // text.
  void printAs(Charset charset);

  std::string readLine();
  void readLine(std::string& line);
  // readLine without a copy, as a packet has millions of lines: the line
  // stays as given only until the file is read again or closed.
  std::string_view nextLine();
  // The lines left, each appended to text with a line feed after it, and
  // where each line feed stands: a message body in one call instead of
  // two calls a line.
  void appendLines(std::string& text, std::vector<size_t>& lineFeeds);
  // For an input file before its first line: looks over all its bytes
  // and, when none is a carriage return, reads its lines by line feeds
  // from then on. Returns the rule it chose.
  LineEnds decideLineEnds();
  // Reads an input file's lines by a rule chosen before.
  void useLineEnds(LineEnds lineEnds);
  // Called with the bytes of an input file each time more are read, with
  // their offset in the file, and with none (at the end of those) when
  // the file is closed: the bytes stay as given only until the next call,
  // as the next are read into the same room.
  using InputTap = std::function<void(int64_t offset, std::string_view bytes)>;
  void tapInput(InputTap tap);
  std::string readItem();
  // Looks for no signal, as position does: a program asks it before
  // every line it reads, and the read looks.
  bool atEnd();

  int64_t fileLength();
  // The bytes of an input file taken so far (line ends and all).
  int64_t position();
  // Goes on reading an input file at this byte, as if all before it had
  // been read (at the end of the data when it is no further).
  void skipTo(int64_t offset);

  // Records from 1 on: below 1 failure 63, beyond the 16-bit range
  // failure 6; bytes past the end read as 0.
  void readRecord(int n);
  void writeRecord(int n);
  RecordBuffer& recordBuffer();

 private:
  friend class Files;
  struct State;
  explicit File(std::unique_ptr<State> state);
  // The open file's state after the safe point, or failure 54.
  State& opened();
  // The same without looking for a signal.
  State& held();
  // op on an output file, an input file after the safe point, an input
  // file without it: a failure says what was being done to the file.
  template <class Op>
  decltype(auto) writing(Op&& op);
  template <class Op>
  decltype(auto) reading(Op&& op);
  template <class Op>
  decltype(auto) querying(Op&& op);
  // Closes without a word, and without looking for a signal.
  void closeQuietly();
  // Closes an open file; what fails is thrown, the file closed all the same.
  void shut();

  std::unique_ptr<State> state_;
};

class Files {
 public:
  Files(FileSystem& fileSystem, Devices& devices, Console& console, Interrupts& interrupts);
  // Closes every File still open, without a word.
  ~Files();
  Files(const Files&) = delete;
  Files& operator=(const Files&) = delete;

  // "SCRN:", "LPT1:" and the other device names (first five characters,
  // any case) open devices; every other name a disk file.
  File openFile(const std::string& name, OpenMode mode);
  // openFile for input, except that a disk file that does not exist
  // gives a File that is not open, with no failure.
  File openIfFound(const std::string& name);
  // openFile for a name that the user chose (the save file, the packet):
  // a disk file is opened wherever the name leads, through a link too
  // (FileSystem::openChosen).
  File openChosenFile(const std::string& name, OpenMode mode);
  // An input File over bytes already read whole, under the name of the
  // file they are: read as that file would be, failures named the same.
  // The bytes must outlive the File.
  File openBytes(const std::string& name, std::string_view bytes);
  // Closes every File still open; their failures are lost, as nothing is
  // left to report them to at the end of a program.
  void closeAll();
  void flushAll();

  // Writes a new file and renames it over name, so that name always holds
  // either its old bytes or these, whole, on the disk too: the new file
  // and everything written before it are synced before the rename, the
  // rename after it.
  void replaceFile(const std::string& name, std::string_view bytes);
  // Puts on the disk everything written so far: through the file systems
  // of the disk files opened for writing since the last sync, and of name,
  // which a failure is one of writing.
  void syncWith(const std::string& name);
  // Cuts a disk file that is longer than length back to it; a missing
  // file stays missing.
  void cutFile(const std::string& name, int64_t length);
  bool exists(const std::string& name);

  // Creates one directory; its parent must exist (75 when the name
  // exists, 76 for a missing directory on the path, 64 for a bad name).
  void makeDirectory(const std::string& path);

  // Throws Interrupted for a signal noted since the start: every open
  // does, and work on files read otherwise does too.
  void lookForSignal();

 private:
  friend class File;
  enum class Opening { kStoreFile, kIfFound, kChosen };
  File open(const std::string& name, OpenMode mode, Opening opening);
  bool attach(File::State& state, const std::string& name, OpenMode mode, Opening opening);
  // A disk file opened for writing, to be synced with the next sync.
  void noteUnsynced(const std::string& name);
  // Syncs the file systems of the unsynced files and of name.
  void syncUnsyncedAnd(const std::string& name);
  // The state of a closed File, kept with its rooms for the next one
  // opened: the importer writes one file per message.
  void keep(std::unique_ptr<File::State> state);
  void moved(const File* from, File* to);
  void forget(const File* file);

  FileSystem& fileSystem_;
  Devices& devices_;
  Console& console_;
  Interrupts& interrupts_;
  // One name in each directory where a disk file was opened for writing
  // since the last sync, by its directory.
  std::map<std::string, std::string, std::less<>> unsynced_;
  // The Files open, in the order they were opened; a handful at a time.
  std::vector<File*> open_;
  std::unique_ptr<File::State> spare_;
};

}  // namespace mb
