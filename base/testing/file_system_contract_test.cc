// One table of how the programs' names map onto files, run against the
// real file system over a temporary directory and against the in-memory
// one, so that the tests run in memory see what a real run would.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/failure.h"
#include "base/platform.h"
#include "base/testing/test_files.h"

namespace mb::testing {
namespace {

// Runs a table of cases, each a small tree and a list of steps, against both kinds of storage and
// compares what every step gives with the expected text. A step passes from outcomeOf to resultOf,
// which makes the file system call, and a thrown Failure comes back as text like any other result.
// The steps of a case share one tree and build on each other, so their order matters; a new case
// starts from a fresh tree. After the steps, the whole set of files is compared by exact spelling.
// A separate test holds a handle open across a rename, which a table of single steps cannot
// express.
enum class Op { kRead, kFind, kExists, kWrite, kWriteUncut, kAppend, kMakeDirectory, kRename };

// One operation through the file system, by the names the programs use,
// and what it gives: the bytes read, "none" (nothing found), "yes" or
// "no" (exists), "done", or "failure N".
struct Step {
  Op op;
  std::string name;
  // Reads, finds, exists checks and directory creations ignore it; their rows pass "" only to
  // reach the result that follows.
  std::string arg = "";  // the bytes written, or the new name
  // The default suits writes, appends, renames and directory creations that succeed. A kWriteUncut
  // step gives bytes instead, so its row has to spell them out.
  std::string result = "done";
};

struct Case {
  const char* what;
  std::vector<std::string> directories;  // made first, by exact path
  // The directory of each file must be listed above, since writeFile in memory throws for a
  // missing one.
  Snapshot before;                       // then these files
  std::vector<Step> steps;
  // Directories do not show here, so a made directory is checked by an exists step or by a file
  // put into it.
  Snapshot after;  // every file at the end
};

// Reads from the handle's current position until a read gives 0 bytes. A short read is not taken
// for the end, so files longer than the chunk and handles that give less than asked both come back
// whole.
std::string readAll(FileHandle& file) {
  std::string bytes;
  char chunk[64];
  while (size_t got = file.read(chunk, sizeof chunk)) bytes.append(chunk, got);
  return bytes;
}

// Opens, writes and either cuts or reads back what another handle sees before the cut. With "new"
// over "old bytes, longer", the uncut read gives "new bytes, longer". That result is built before
// the writing handle is destroyed on return, and the destruction then cuts the file to "new".
std::string written(FileSystem& fs, const Step& step, OpenMode mode, bool cut) {
  std::unique_ptr<FileHandle> file = fs.open(step.name, mode);
  file->write(step.arg);
  if (cut) {
    file->cut();
    return "done";
  }
  // Read back while the writing is open; the handle goes without a cut.
  return readAll(*fs.open(step.name, OpenMode::kInput));
}

std::string resultOf(FileSystem& fs, const Step& step) {
  switch (step.op) {
    case Op::kRead:
      return readAll(*fs.open(step.name, OpenMode::kInput));
    // Null means that only the last component is missing. A missing directory on the way throws
    // instead, so the step gives "failure 76" and not "none".
    case Op::kFind: {
      std::unique_ptr<FileHandle> file = fs.openIfFound(step.name);
      return file ? readAll(*file) : "none";
    }
    case Op::kExists:
      return fs.exists(step.name) ? "yes" : "no";
    case Op::kWrite:
      return written(fs, step, OpenMode::kOutput, true);
    case Op::kWriteUncut:
      return written(fs, step, OpenMode::kOutput, false);
    case Op::kAppend:
      return written(fs, step, OpenMode::kAppend, true);
    case Op::kMakeDirectory:
      fs.makeDirectory(step.name);
      return "done";
    case Op::kRename:
      fs.rename(step.name, step.arg);
      return "done";
  }
  // Reached by no enumerator, as each case above returns; a new Op needs its own case, or its
  // steps give an empty result.
  return "";
}

// Only a Failure becomes text, so a row can expect it: 53 for a missing file, 76 for a missing
// directory on the way. Other exceptions pass through and fail the test.
std::string outcomeOf(FileSystem& fs, const Step& step) {
  try {
    return resultOf(fs, step);
  } catch (const Failure& failure) {
    return "failure " + std::to_string(failure.code);
  }
}

// One byte over the 255 that a component may have. It must stay above kCases, which copies it
// during initialization in order of definition.
const std::string kLong(256, 'L');

// Byte order puts upper case first: with "1.msg" and "1.MSG" present, "1.Msg" matches neither
// exactly and finds "1.MSG", as 'M' sorts before 'm'. A target that is found keeps its own
// spelling, so a rename to "RECORD.DAT" leaves "Record.Dat". Component lengths are checked before
// directories are looked up, so kLong + "\\SUB" gives 64 and not 76. The name with a NUL needs its
// explicit length of 3, or it would end at "A".
const Case kCases[] = {
    {"each component is found in any letter case: the exact spelling first, else the "
     "first in byte order, where the upper-case one comes first",
     {"Mail/Echo"},
     {{"Mail/Echo/1.msg", "lower"},
      {"Mail/Echo/1.MSG", "upper"},
      {"Mail/Echo/2.mSG", "second"},
      {"Mail/Echo/2.Msg", "first"}},
     {{Op::kRead, "mail\\echo\\1.msg", "", "lower"},
      {Op::kRead, "MAIL\\ECHO\\1.MSG", "", "upper"},
      {Op::kRead, "Mail\\Echo\\1.Msg", "", "upper"},
      {Op::kRead, "MAIL\\ECHO\\2.MSG", "", "first"},
      {Op::kRead, "mail\\echo\\2.mSG", "", "second"},
      {Op::kFind, "MAIL\\ECHO\\2.msg", "", "first"}},
     {{"Mail/Echo/1.msg", "lower"},
      {"Mail/Echo/1.MSG", "upper"},
      {"Mail/Echo/2.mSG", "second"},
      {"Mail/Echo/2.Msg", "first"}}},
    {"directories that differ only by case stay apart, and are found by the same rule",
     {"Mail", "MAIL", "mail"},
     {{"Mail/1.MSG", "title"}, {"mail/1.MSG", "lower"}},
     {{Op::kFind, "MAIL\\1.MSG", "", "none"},
      {Op::kRead, "mail\\1.MSG", "", "lower"},
      {Op::kRead, "Mail\\1.MSG", "", "title"},
      {Op::kWrite, "mAIL\\2.MSG", "new"}},
     {{"Mail/1.MSG", "title"}, {"mail/1.MSG", "lower"}, {"MAIL/2.MSG", "new"}}},
    {"a slash or a backslash separates, doubled or trailing ones count as one",
     {"Mail/Echo"},
     {{"Mail/Echo/1.MSG", "one"}},
     {{Op::kRead, "MAIL/ECHO/1.MSG", "", "one"},
      {Op::kRead, "MAIL\\\\ECHO/\\1.MSG", "", "one"},
      {Op::kRead, "MAIL\\ECHO\\1.MSG\\", "", "one"},
      {Op::kExists, "MAIL\\ECHO\\", "", "yes"},
      {Op::kExists, "\\", "", "yes"},
      {Op::kExists, "MAIL\\.\\ECHO\\..\\ECHO\\1.MSG", "", "yes"}},
     {{"Mail/Echo/1.MSG", "one"}}},
    {"a new name is made as given, in the directories as found, and then found in "
     "every spelling",
     {"Area1"},
     {},
     {{Op::kWrite, "area1\\Note.Txt", "note"},
      {Op::kAppend, "AREA1\\NOTE.TXT", "+"},
      {Op::kWrite, "AREA1\\7.MSG", "seven"},
      {Op::kAppend, "area1\\7.msg", "+"},
      {Op::kMakeDirectory, "area1\\Sub"},
      {Op::kWrite, "AREA1\\SUB\\x", "x"},
      {Op::kExists, "Area1\\sub", "", "yes"},
      {Op::kMakeDirectory, "AREA1\\SUB", "", "failure 75"}},
     {{"Area1/Note.Txt", "note+"}, {"Area1/7.MSG", "seven+"}, {"Area1/Sub/x", "x"}}},
    {"a name written in another spelling goes to the file that an open finds",
     {"Mail"},
     {{"Mail/1.msg", "lower"}, {"Mail/1.MSG", "upper"}, {"Mail/Note.txt", "note"}},
     {{Op::kAppend, "MAIL\\1.Msg", "+"},
      {Op::kAppend, "mail\\1.msg", "-"},
      {Op::kWrite, "MAIL\\NOTE.TXT", "new note"}},
     {{"Mail/1.msg", "lower-"}, {"Mail/1.MSG", "upper+"}, {"Mail/Note.txt", "new note"}}},
    {"only the letters A to Z have a letter case",
     {},
     {{"\x84.TXT", "small"}},
     {{Op::kFind, "\x8E.TXT", "", "none"}, {Op::kRead, "\x84.txt", "", "small"}},
     {{"\x84.TXT", "small"}}},
    {"an output file over a longer one is written over from its start and cut at the end",
     {"Mail"},
     {{"Mail/1.MSG", "old bytes, longer"}, {"Mail/2.MSG", "old bytes, longer"}},
     {{Op::kWriteUncut, "MAIL\\1.MSG", "new", "new bytes, longer"},
      {Op::kWrite, "MAIL\\2.MSG", "new"},
      {Op::kWrite, "MAIL\\3.MSG", ""}},
     {{"Mail/1.MSG", "new"}, {"Mail/2.MSG", "new"}, {"Mail/3.MSG", ""}}},
    {"a rename puts the file over the target in any spelling, or makes the target as given",
     {"Mail"},
     {{"Record.Dat", "old"}, {"RECORD.NEW", "new"}, {"Mail/Other", "other"}},
     {{Op::kRename, "record.new", "RECORD.DAT"},
      {Op::kExists, "RECORD.NEW", "", "no"},
      {Op::kRename, "RECORD.NEW", "RECORD.DAT", "failure 53"},
      {Op::kRename, "MAIL\\OTHER", "mail\\Moved"},
      {Op::kRename, "RECORD.DAT", "MAIL", "failure 75"},
      {Op::kRename, "RECORD.DAT", "NOWHERE\\RECORD.DAT", "failure 76"}},
     {{"Record.Dat", "new"}, {"Mail/Moved", "other"}}},
    {"missing files and directories, and a path through a file",
     {"Mail"},
     {{"AFILE", "x"}},
     {{Op::kRead, "MAIL\\1.MSG", "", "failure 53"},
      {Op::kFind, "MAIL\\1.MSG", "", "none"},
      {Op::kExists, "MAIL\\1.MSG", "", "no"},
      {Op::kRead, "NOWHERE\\1.MSG", "", "failure 76"},
      {Op::kFind, "NOWHERE\\1.MSG", "", "failure 76"},
      {Op::kWrite, "NOWHERE\\1.MSG", "x", "failure 76"},
      {Op::kExists, "NOWHERE\\1.MSG", "", "no"},
      {Op::kMakeDirectory, "NOWHERE\\SUB", "", "failure 76"},
      {Op::kRead, "AFILE\\1.MSG", "", "failure 76"},
      {Op::kWrite, "AFILE\\1.MSG", "x", "failure 76"},
      {Op::kMakeDirectory, "AFILE\\SUB", "", "failure 76"},
      {Op::kExists, "afile\\1.msg", "", "no"}},
     {{"AFILE", "x"}}},
    {"a directory is no file, and no directory is made over a name that exists",
     {"Mail/Echo"},
     {{"AFILE", "x"}},
     {{Op::kRead, "MAIL\\ECHO", "", "failure 75"},
      {Op::kFind, "mail\\echo", "", "failure 75"},
      {Op::kRead, "MAIL\\.", "", "failure 75"},
      {Op::kWrite, "MAIL\\ECHO", "x", "failure 75"},
      {Op::kAppend, "MAIL\\ECHO", "x", "failure 75"},
      {Op::kMakeDirectory, "MAIL", "", "failure 75"},
      {Op::kMakeDirectory, "afile", "", "failure 75"},
      {Op::kMakeDirectory, "MAIL\\..", "", "failure 75"}},
     {{"AFILE", "x"}}},
    {"names that name nothing",
     {},
     {},
     {{Op::kRead, "", "", "failure 64"},
      {Op::kExists, "", "", "no"},
      {Op::kWrite, std::string("A\0B", 3), "x", "failure 64"},
      {Op::kWrite, kLong, "x", "failure 64"},
      {Op::kMakeDirectory, kLong + "\\SUB", "", "failure 64"},
      {Op::kWrite, "C:\\X.TXT", "x", "failure 76"},
      {Op::kMakeDirectory, "D:X", "", "failure 76"},
      {Op::kExists, "C:\\", "", "no"}},
     {}},
};

class FileSystemContractTest : public ::testing::TestWithParam<Storage> {};

TEST_P(FileSystemContractTest, NamesMapAsOnTheRealDisk) {
  for (const Case& c : kCases) {
    // Names the case in a failure message, since all cases run inside one test.
    SCOPED_TRACE(c.what);
    std::unique_ptr<TestFiles> files = makeTestFiles(GetParam());
    // Directories come before files, because a file is written only into a directory that exists.
    for (const std::string& directory : c.directories) files->makeDir(directory);
    for (const auto& [path, bytes] : c.before) files->writeFile(path, bytes);
    for (const Step& step : c.steps) {
      // A mismatch does not stop the case, so later steps may fail as a consequence; look at the
      // first one.
      EXPECT_EQ(outcomeOf(files->fileSystem(), step), step.result) << step.name;
    }
    // Catches what no step reports, such as a file made under the wrong spelling or a source left
    // behind by a rename.
    EXPECT_EQ(files->snapshot(), c.after);
  }
}

// As on disk, where the open file is the old one's inode.
TEST_P(FileSystemContractTest, AnOpenFileKeepsItsBytesWhenAnotherIsRenamedOverIt) {
  std::unique_ptr<TestFiles> files = makeTestFiles(GetParam());
  files->writeFile("MESSAGE.DAT", "old");
  files->writeFile("MESSAGE.NEW", "new");
  FileSystem& fs = files->fileSystem();
  // Must be opened before the rename, to hold the bytes that the name is about to lose. In memory
  // the handle shares ownership of the old string, and the rename gives the target another one.
  std::unique_ptr<FileHandle> old = fs.open("MESSAGE.DAT", OpenMode::kInput);
  fs.rename("MESSAGE.NEW", "MESSAGE.DAT");
  EXPECT_EQ(readAll(*old), "old");
  EXPECT_EQ(readAll(*fs.open("MESSAGE.DAT", OpenMode::kInput)), "new");
  // The old handle is still open here, yet the snapshot lists just the renamed file.
  EXPECT_EQ(files->snapshot(), (Snapshot{{"MESSAGE.DAT", "new"}}));
}

// Runs every test above once per storage. The printed value becomes part of the test's name, so
// each Storage must print as a distinct, valid name.
INSTANTIATE_TEST_SUITE_P(Storages, FileSystemContractTest,
                         ::testing::Values(Storage::kDisk, Storage::kMemory),
                         ::testing::PrintToStringParamName());

}  // namespace
}  // namespace mb::testing
