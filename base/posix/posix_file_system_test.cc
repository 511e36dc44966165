#include "base/posix/posix_file_system.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/failure.h"
#include "base/testing/failure_of.h"
#include "base/testing/test_platform.h"

namespace mb {
namespace {

using testing::failureOf;

class PosixFileSystemTest : public ::testing::Test {
 protected:
  testing::TestPlatform test{testing::Storage::kDisk};
  PosixFileSystem& fs() { return test.disk(); }
  // The names in a directory under the root, in byte order.
  std::string namesIn(const std::string& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(test.root() + "/" + directory)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    std::string joined;
    for (const std::string& name : names) joined += (joined.empty() ? "" : " ") + name;
    return joined;
  }
};

TEST_F(PosixFileSystemTest, NamesAreFoundWithoutRegardToCaseExactMatchFirst) {
  test.makeDir("Mail/Echo1");
  test.writeFile("Mail/Echo1/1.msg", "lower");
  test.writeFile("Mail/Echo1/1.MSG", "upper");
  test.writeFile("Mail/Echo1/2.Msg", "mixed");
  // Both 1.msg and 1.MSG exist, so these two lookups must each take the exact spelling.
  EXPECT_EQ(fs().resolve("MAIL\\ECHO1\\1.MSG"), test.root() + "/Mail/Echo1/1.MSG");
  EXPECT_EQ(fs().resolve("mail/echo1/1.msg"), test.root() + "/Mail/Echo1/1.msg");
  // No exact 1.mSg exists, so the first match in byte order wins: M (0x4D) comes before m (0x6D),
  // which gives 1.MSG.
  EXPECT_EQ(fs().resolve("mail\\echo1\\1.mSg"), test.root() + "/Mail/Echo1/1.MSG");
  // The doubled separator counts as one.
  EXPECT_EQ(fs().resolve("MAIL\\ECHO1\\\\2.MSG"), test.root() + "/Mail/Echo1/2.Msg");
  // A missing last component is kept as given, but the directories before it still take their
  // spelling on disk.
  EXPECT_EQ(fs().resolve("mail\\echo1\\NEW.MSG"), test.root() + "/Mail/Echo1/NEW.MSG");
}

TEST_F(PosixFileSystemTest, ANewNameIsCreatedAsGivenAndFoundAgain) {
  fs().makeDirectory("Area1");
  auto f = fs().open("area1\\Note.Txt", OpenMode::kOutput);
  f->write("hi");
  f.reset();
  EXPECT_EQ(test.readFile("Area1/Note.Txt"), "hi");
  EXPECT_EQ(fs().resolve("AREA1\\NOTE.TXT"), test.root() + "/Area1/Note.Txt");
}

TEST_F(PosixFileSystemTest, OpenIfFoundGivesNothingForAMissingFile) {
  test.makeDir("Mail/Echo1");
  test.writeFile("Mail/Echo1/1.MSG", "one");
  auto found = fs().openIfFound("MAIL\\ECHO1\\1.msg");
  ASSERT_NE(found, nullptr);
  char bytes[8];
  // The read fills the buffer before the string constructor runs and copies from it; its result,
  // 3, becomes the string's length.
  EXPECT_EQ(std::string(bytes, found->read(bytes, sizeof bytes)), "one");
  EXPECT_EQ(fs().openIfFound("MAIL\\ECHO1\\2.MSG"), nullptr);
  // Only a missing file gives nullptr. A missing directory on the way still throws, and so does a
  // name that turns out to be a directory.
  EXPECT_EQ(failureOf([&] { fs().openIfFound("MAIL\\NOWHERE\\1.MSG"); }), 76);
  EXPECT_EQ(failureOf([&] { fs().openIfFound("MAIL\\ECHO1"); }), 75);
  EXPECT_EQ(failureOf([&] { fs().open("MAIL\\ECHO1\\2.MSG", OpenMode::kInput); }), 53);
}

// A name as spelled is opened before any listing is read; once a missing
// name has read the listing, the listing answers, and it holds the
// upper-case names of one directory at a time: looking in another one
// forgets them, and they are read afresh.
TEST_F(PosixFileSystemTest, UpperCaseNamesAreListedForOneDirectoryAtATime) {
  test.makeDir("MAIL/A");
  test.makeDir("MAIL/B");
  test.writeFile("MAIL/A/1.MSG", "one");
  EXPECT_NE(fs().openIfFound("MAIL\\A\\1.MSG"), nullptr);
  EXPECT_EQ(fs().openIfFound("MAIL\\A\\2.MSG"), nullptr);
  test.writeFile("MAIL/A/3.MSG", "made by another program");
  EXPECT_EQ(fs().openIfFound("MAIL\\A\\3.MSG"), nullptr);
  EXPECT_EQ(fs().openIfFound("MAIL\\B\\2.MSG"), nullptr);
  EXPECT_NE(fs().openIfFound("MAIL\\A\\3.MSG"), nullptr);
}

// A regular file gives fewer bytes than asked for only at its end: the
// read after that gives none, whatever the file holds by then.
TEST_F(PosixFileSystemTest, AShortReadIsTheEndOfTheFile) {
  test.writeFile("1.MSG", "one");
  auto file = fs().open("1.MSG", OpenMode::kInput);
  char bytes[8];
  EXPECT_EQ(std::string(bytes, file->read(bytes, sizeof bytes)), "one");
  test.writeFile("1.MSG", "one and more");
  EXPECT_EQ(file->read(bytes, sizeof bytes), 0u);
  auto whole = fs().open("1.MSG", OpenMode::kInput);
  EXPECT_EQ(std::string(bytes, whole->read(bytes, 3)), "one");
  EXPECT_EQ(std::string(bytes, whole->read(bytes, sizeof bytes)), " and mor");
}

// A pipe gives what it has at each read: a short read there is no end.
TEST_F(PosixFileSystemTest, APipeTheUserChoseIsReadToItsEnd) {
  const std::string fifo = test.root() + "/MSGINPUT.DAT";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  auto writer = std::async(std::launch::async, [&] {
    int fd = ::open(fifo.c_str(), O_WRONLY);
    EXPECT_EQ(::write(fd, "ab", 2), 2);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(::write(fd, "cd", 2), 2);
    ::close(fd);
  });
  auto file = fs().openChosen("MSGINPUT.DAT", OpenMode::kInput);
  std::string read;
  char bytes[16];
  while (size_t got = file->read(bytes, sizeof bytes)) read.append(bytes, got);
  writer.get();
  EXPECT_EQ(read, "abcd");
}

TEST_F(PosixFileSystemTest, RenameReplacesTheTargetInAnySpellingAndExistsTellsNames) {
  test.makeDir("Mail");
  test.writeFile("Record.Dat", "old");
  EXPECT_TRUE(fs().exists("RECORD.DAT"));
  EXPECT_TRUE(fs().exists("mail"));
  EXPECT_FALSE(fs().exists("RECORD.NEW"));
  // Here a missing directory is a plain no, where resolve and open would throw 76.
  EXPECT_FALSE(fs().exists("NOWHERE\\RECORD.DAT"));
  EXPECT_FALSE(fs().exists(""));
  // The handle is a temporary that goes at the end of the statement, so the file is closed before
  // the next line looks for it.
  fs().open("RECORD.NEW", OpenMode::kOutput)->write("new");
  EXPECT_TRUE(fs().exists("record.new"));
  // RECORD.DAT leads to the existing Record.Dat, so the new bytes must land under the old spelling
  // and not in a second file beside it.
  fs().rename("RECORD.NEW", "RECORD.DAT");
  EXPECT_EQ(test.readFile("Record.Dat"), "new");
  EXPECT_FALSE(test.exists("RECORD.NEW"));
  EXPECT_FALSE(fs().exists("RECORD.NEW"));
  EXPECT_EQ(failureOf([&] { fs().rename("RECORD.NEW", "RECORD.DAT"); }), 53);
}

// Names without lower-case letters that the program creates are not kept
// in the listing; they are found again all the same, in any spelling.
TEST_F(PosixFileSystemTest, CreatedNamesAreFoundInEverySpelling) {
  test.makeDir("Mail");
  // This miss comes first on purpose: whatever the lookup noted about the directory must not hide
  // 7.MSG once it is created.
  EXPECT_EQ(fs().openIfFound("mail\\7.msg"), nullptr);
  fs().open("MAIL\\7.MSG", OpenMode::kOutput)->write("seven");
  // Appending shows where the name led: a file created as 7.msg would hold only the plus sign, and
  // 7.MSG would stay at "seven".
  fs().open("mail\\7.msg", OpenMode::kAppend)->write("+");
  EXPECT_NE(fs().openIfFound("Mail\\7.Msg"), nullptr);
  EXPECT_EQ(failureOf([&] { fs().makeDirectory("MAIL\\7.msg"); }), 75);
  // This name has lower-case letters, so unlike 7.MSG it must be entered in the listing for
  // NOTE.TXT to find it.
  fs().open("mail\\Note.txt", OpenMode::kOutput)->write("note");
  fs().open("mail\\NOTE.TXT", OpenMode::kAppend)->write("+");
  EXPECT_EQ(test.readFile("Mail/7.MSG"), "seven+");
  EXPECT_EQ(test.readFile("Mail/Note.txt"), "note+");
  EXPECT_FALSE(test.exists("Mail/7.msg"));
  EXPECT_FALSE(test.exists("Mail/NOTE.TXT"));
}

// An existing file is written over and cut where the writing ended, at
// the cut or, when the writing ended in a failure, when the file goes.
TEST_F(PosixFileSystemTest, AnOutputFileEndsWithTheNewBytesWhateverItHeldBefore) {
  struct Case {
    const char* name;
    std::optional<std::string> old;  // none: no such file
    std::string written;
    bool cut;  // else the handle goes without a cut
  };
  const Case cases[] = {
      {"shorter over longer", std::string(5000, 'o'), "new message\r\n", true},
      {"longer over shorter", "old", std::string(9000, 'n'), true},
      {"as long as before", "12345", "abcde", true},
      {"nothing over something", "old bytes", "", true},
      {"a new file", std::nullopt, "fresh", true},
      {"shorter over longer, no cut", std::string(5000, 'o'), "cut short", false},
      {"a new file, no cut", std::nullopt, "fresh", false},
  };
  test.makeDir("Mail");
  for (const Case& c : cases) {
    if (c.old) test.writeFile("Mail/1.MSG", *c.old);
    auto f = fs().open("MAIL\\1.MSG", OpenMode::kOutput);
    // Two writes show that the second goes on where the first ended: "abcde" goes out as "ab" and
    // "cde", and the empty case writes nothing twice.
    f->write(c.written.substr(0, c.written.size() / 2));
    f->write(c.written.substr(c.written.size() / 2));
    // The length counts what has been written, not what the old file still holds: 13 for the new
    // message over 5000 old bytes, even before the cut.
    EXPECT_EQ(f->length(), static_cast<int64_t>(c.written.size())) << c.name;
    // Without this call the old tail must still be gone once the handle is destroyed on the next
    // line.
    if (c.cut) f->cut();
    f.reset();
    EXPECT_EQ(test.readFile("Mail/1.MSG"), c.written) << c.name;
    // Removed on the host, past the file system, so that a case without old bytes starts with no
    // file. The file system isn't told, and the next open for output must cope with that.
    std::remove((test.root() + "/Mail/1.MSG").c_str());
  }
}

// Files are opened in the directory held from the last open there; going
// from one directory to another and back, each file lands where named.
TEST_F(PosixFileSystemTest, FilesInTurnInSeveralDirectoriesLandWhereNamed) {
  test.makeDir("Mail/One");
  test.makeDir("Mail/Two");
  // The order goes One, Two, the root, One twice in two spellings, then Two again, so the held
  // directory has to change and change back.
  const char* const names[] = {"MAIL\\ONE\\1.MSG", "MAIL\\TWO\\1.MSG", "TOP.TXT",
                               "MAIL\\ONE\\2.MSG", "mail\\one\\2.msg", "MAIL\\TWO\\1.MSG"};
  for (const char* name : names) {
    auto f = fs().open(name, OpenMode::kAppend);
    // Each file collects the names it was opened under, so a file opened in the wrong directory
    // shows in the contents of both.
    f->write(std::string(name) + ";");
  }
  EXPECT_EQ(test.readFile("Mail/One/1.MSG"), "MAIL\\ONE\\1.MSG;");
  EXPECT_EQ(test.readFile("Mail/One/2.MSG"), "MAIL\\ONE\\2.MSG;mail\\one\\2.msg;");
  EXPECT_EQ(test.readFile("Mail/Two/1.MSG"), "MAIL\\TWO\\1.MSG;MAIL\\TWO\\1.MSG;");
  EXPECT_EQ(test.readFile("TOP.TXT"), "TOP.TXT;");
  auto in = fs().open("Mail\\One\\1.msg", OpenMode::kInput);
  char bytes[32];
  EXPECT_EQ(std::string(bytes, in->read(bytes, sizeof bytes)), "MAIL\\ONE\\1.MSG;");
}

// The listing of the directory last opened in is kept at hand; it must
// follow the names created there in any order.
TEST_F(PosixFileSystemTest, NamesCreatedInTheLastDirectoryAreFoundInEverySpelling) {
  test.makeDir("Mail/One");
  EXPECT_FALSE(fs().exists("MAIL\\ONE\\0.MSG"));  // reads the names without lower case
  fs().open("MAIL\\ONE\\1.MSG", OpenMode::kOutput)->write("one");
  EXPECT_TRUE(fs().exists("mail\\one\\1.msg"));
  fs().open("MAIL\\ONE\\Note.Txt", OpenMode::kOutput)->write("note");
  fs().open("MAIL\\ONE\\2.MSG", OpenMode::kOutput)->write("two");
  // Neither spelling exists exactly, so both must lead to Note.Txt; its two plus signs prove that
  // both did.
  fs().open("MAIL\\ONE\\NOTE.TXT", OpenMode::kAppend)->write("+");
  fs().open("mail\\one\\note.txt", OpenMode::kAppend)->write("+");
  fs().open("MAIL\\ONE\\2.msg", OpenMode::kAppend)->write("+");
  EXPECT_EQ(fs().resolve("MAIL\\ONE\\NOTE.TXT"), test.root() + "/Mail/One/Note.Txt");
  EXPECT_EQ(test.readFile("Mail/One/Note.Txt"), "note++");
  EXPECT_EQ(test.readFile("Mail/One/2.MSG"), "two+");
  EXPECT_FALSE(test.exists("Mail/One/NOTE.TXT"));
  EXPECT_FALSE(test.exists("Mail/One/2.msg"));
}

// A rename forgets the listings it touches, the one at hand too: a name
// made meanwhile by another program is then seen.
TEST_F(PosixFileSystemTest, ARenameInTheLastDirectoryReadsItsNamesAfresh) {
  test.makeDir("Mail/One");
  fs().open("MAIL\\ONE\\1.MSG", OpenMode::kOutput)->write("one");
  fs().open("MAIL\\ONE\\2.MSG", OpenMode::kOutput)->write("two");
  // Written on the host after the directory was already in use, so a listing kept from before
  // would not contain it.
  test.writeFile("Mail/One/Late.Txt", "late");
  fs().rename("MAIL\\ONE\\1.MSG", "MAIL\\ONE\\3.MSG");
  // With a stale listing this would create a new LATE.TXT and leave Late.Txt at "late".
  fs().open("MAIL\\ONE\\LATE.TXT", OpenMode::kAppend)->write("+");
  EXPECT_EQ(test.readFile("Mail/One/Late.Txt"), "late+");
  EXPECT_EQ(test.readFile("Mail/One/3.MSG"), "one");
  EXPECT_FALSE(test.exists("Mail/One/LATE.TXT"));
  EXPECT_FALSE(test.exists("Mail/One/1.MSG"));
}

// Going from one directory to another and back, in one spelling and
// another, each name is spelt after its own directory's names.
TEST_F(PosixFileSystemTest, EachDirectorysOwnNamesDecideTheSpelling) {
  test.makeDir("Mail/One");
  test.makeDir("Mail/Two");
  // Only One has this file. The same last component must therefore lead to Mixed.Txt in One but be
  // created as MIXED.TXT in Two and in the root.
  test.writeFile("Mail/One/Mixed.Txt", "");
  struct Step {
    const char* name;
    const char* lands;
  };
  const Step steps[] = {
      {"MAIL\\ONE\\1.MSG", "Mail/One/1.MSG"},
      {"MAIL\\TWO\\1.MSG", "Mail/Two/1.MSG"},
      {"MAIL\\ONE\\MIXED.TXT", "Mail/One/Mixed.Txt"},
      {"MAIL\\TWO\\MIXED.TXT", "Mail/Two/MIXED.TXT"},
      {"mail\\one\\MIXED.TXT", "Mail/One/Mixed.Txt"},
      {"MAIL\\ONE\\2.MSG", "Mail/One/2.MSG"},
      {"MAIL/TWO/mixed.txt", "Mail/Two/MIXED.TXT"},
      {"MIXED.TXT", "MIXED.TXT"},
      {"MAIL\\ONE\\mixed.TXT", "Mail/One/Mixed.Txt"},
  };
  std::map<std::string, std::string> expected;
  for (const Step& s : steps) {
    // Each step appends its own name to the file and to the expected text. Mixed.Txt, for example,
    // ends with the three names that lead to it, in step order.
    fs().open(s.name, OpenMode::kAppend)->write(std::string(s.name) + ";");
    expected[s.lands] += std::string(s.name) + ";";
  }
  for (const auto& [file, bytes] : expected) EXPECT_EQ(test.readFile(file), bytes) << file;
  // The contents alone would not reveal a stray file in another spelling, so the names in both
  // directories are compared too.
  EXPECT_EQ(namesIn("Mail/One"), "1.MSG 2.MSG Mixed.Txt");
  EXPECT_EQ(namesIn("Mail/Two"), "1.MSG MIXED.TXT");
}

TEST_F(PosixFileSystemTest, SeparatorsAloneNameTheTopDirectory) {
  for (const char* name : {"\\", "/", "\\/\\"}) {
    // A leading separator leaves the test's root for the top of the host. With no component left
    // to name, the dot stands for that directory itself.
    EXPECT_EQ(fs().resolve(name), "/.") << name;
    EXPECT_TRUE(fs().exists(name)) << name;
  }
}

TEST_F(PosixFileSystemTest, AnOutputFileOverADirectoryIsRefused) {
  test.makeDir("Mail/1.MSG");
  EXPECT_EQ(failureOf([&] { fs().open("MAIL\\1.MSG", OpenMode::kOutput); }), 75);
}

TEST_F(PosixFileSystemTest, AbsolutePathsLeadOutOfTheRoot) {
  test.makeDir("abs");
  std::string absolute = test.root() + "/abs";
  // Taken as relative, this name would be looked up below the root a second time, where no such
  // directory exists, and the call would throw.
  fs().makeDirectory(absolute + "/made");
  struct stat st;
  EXPECT_EQ(::stat((absolute + "/made").c_str(), &st), 0);
}

TEST_F(PosixFileSystemTest, MakeDirectoryFailures) {
  test.makeDir("there");
  test.writeFile("afile", "x");
  struct Case {
    // A std::string and not a char pointer, because one case has a zero byte inside its name.
    std::string name;
    int code;
  };
  // An existing name gives 75 in any spelling, whether directory or file. A missing parent, a file
  // used as a parent and a drive prefix give 76. An empty name, one of 300 letters and one with a
  // zero byte give 64; the explicit length 3 keeps the bytes after the zero.
  const Case cases[] = {
      {"THERE", 75},
      {"AFILE", 75},
      {"nowhere\\sub", 76},
      {"afile\\sub", 76},
      {"", 64},
      {std::string(300, 'd'), 64},
      {"D:\\X", 76},
      {std::string("a\0b", 3), 64},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(failureOf([&] { fs().makeDirectory(c.name); }), c.code) << c.name;
  }
}

// Every failure says why in the system's words: those of the error the
// system reported, or, for a case that the lookup finds itself, those of
// the error the system has for it.
TEST_F(PosixFileSystemTest, EveryFailureSaysWhyInTheSystemsWords) {
  test.makeDir("there");
  test.writeFile("afile", "x");
  struct Case {
    const char* what;
    std::function<void()> op;
    int code;
    int err;
  };
  const Case cases[] = {
      {"a missing file", [&] { fs().open("NONE.TXT", OpenMode::kInput); }, 53, ENOENT},
      {"a missing directory", [&] { fs().open("NOWHERE\\A.TXT", OpenMode::kOutput); }, 76, ENOENT},
      {"a file on the way", [&] { fs().makeDirectory("afile\\sub"); }, 76, ENOTDIR},
      {"a drive prefix", [&] { fs().open("C:\\A.TXT", OpenMode::kOutput); }, 76, ENOENT},
      {"a directory read", [&] { fs().open("there", OpenMode::kInput); }, 75, EISDIR},
      {"a directory written", [&] { fs().open("there", OpenMode::kOutput); }, 75, EISDIR},
      {"a name that exists", [&] { fs().makeDirectory("THERE"); }, 75, EEXIST},
      {"an empty name", [&] { fs().makeDirectory(""); }, 64, EINVAL},
      {"a name too long", [&] { fs().open(std::string(300, 'a'), OpenMode::kOutput); }, 64,
       ENAMETOOLONG},
      {"a rename of nothing", [&] { fs().rename("NONE.TXT", "B.TXT"); }, 53, ENOENT},
      {"a full disk", [&] { fs().openChosen("/dev/full", OpenMode::kAppend)->write("x"); }, 61,
       ENOSPC},
  };
  for (const Case& c : cases) {
    std::optional<Failure> failure = testing::failureFrom(c.op);
    ASSERT_TRUE(failure) << c.what;
    EXPECT_EQ(failure->code, c.code) << c.what;
    EXPECT_EQ(failure->reason, std::strerror(c.err)) << c.what;
  }
}

TEST_F(PosixFileSystemTest, ReadOnlyAndAccessDenied) {
  // Root may write in spite of the mode bits, so the refusals below would not happen.
  if (::geteuid() == 0) GTEST_SKIP() << "root ignores permissions";
  test.makeDir("locked");
  ::chmod((test.root() + "/locked").c_str(), 0500);
  // Mode 0500 lets the directory be read and searched but takes no new entries. These checks don't
  // stop the test when they fail, so the mode is restored either way.
  EXPECT_EQ(failureOf([&] { fs().open("locked\\x.txt", OpenMode::kOutput); }), 75);
  EXPECT_EQ(failureOf([&] { fs().makeDirectory("locked\\sub"); }), 75);
  ::chmod((test.root() + "/locked").c_str(), 0700);
}

// What op threw, when it ended within a second; a pipe that it waits on
// is then opened from the other end, so that the test ends all the same.
std::optional<Failure> failureWithinASecond(const std::string& pipe,
                                            const std::function<void()>& op) {
  auto result = std::async(std::launch::async, [&] { return testing::failureFrom(op); });
  if (result.wait_for(std::chrono::seconds(1)) == std::future_status::ready) return result.get();
  int other = ::open(pipe.c_str(), O_RDWR | O_NONBLOCK);
  result.wait();
  ::close(other);
  ADD_FAILURE() << "the open waited";
  return std::nullopt;
}

// A link (to a file outside the base, or to nothing), a pipe or a device
// is no file of the store, whatever it is opened for: refused, its target
// neither written nor made, and no wait on the pipe.
TEST_F(PosixFileSystemTest, ALinkAPipeOrADeviceIsNoFileOfTheStore) {
  test.makeDir("outside");
  test.writeFile("outside/target", "not a message");
  const std::string root = test.root();
  std::filesystem::create_symlink(root + "/outside/target", root + "/LINK");
  std::filesystem::create_symlink(root + "/outside/none", root + "/DANGLING");
  ASSERT_EQ(::mkfifo((root + "/PIPE").c_str(), 0600), 0);
  const char* names[] = {"LINK", "DANGLING", "PIPE", "/dev/null"};
  struct Open {
    const char* what;
    std::function<void(const std::string&)> op;
  };
  const Open opens[] = {
      {"input", [&](const std::string& n) { fs().open(n, OpenMode::kInput); }},
      {"output", [&](const std::string& n) { fs().open(n, OpenMode::kOutput)->write("x"); }},
      {"append", [&](const std::string& n) { fs().open(n, OpenMode::kAppend)->write("x"); }},
      {"record", [&](const std::string& n) { fs().open(n, OpenMode::kRecord)->writeAt(0, "x"); }},
      {"if found", [&](const std::string& n) { fs().openIfFound(n); }},
  };
  for (const char* name : names) {
    for (const Open& open : opens) {
      std::optional<Failure> failure = failureWithinASecond(root + "/PIPE", [&] { open.op(name); });
      ASSERT_TRUE(failure) << name << " for " << open.what;
      EXPECT_EQ(failure->code, code::kPathAccessError) << name << " for " << open.what;
      EXPECT_EQ(failure->reason, "not a regular file") << name << " for " << open.what;
    }
  }
  EXPECT_EQ(test.readFile("outside/target"), "not a message");
  EXPECT_EQ(namesIn("outside"), "target");
}

// The reader opens exactly the name given in the directory found, as a
// file of the store is opened, and says no to everything else.
TEST_F(PosixFileSystemTest, AWholeFileReaderReadsOnlyRegularFilesAsSpelled) {
  test.makeDir("Mail/Echo1/SUB");
  const std::string big(100000, 'b');
  test.writeFile("Mail/Echo1/1.MSG", "one");
  test.writeFile("Mail/Echo1/2.MSG", "");
  test.writeFile("Mail/Echo1/3.MSG", big);
  test.writeFile("Mail/Echo1/4.msg", "lower case");
  test.writeFile("outside", "not a message");
  const std::string dir = test.root() + "/Mail/Echo1/";
  std::filesystem::create_symlink(test.root() + "/outside", dir + "LINK");
  ASSERT_EQ(::mkfifo((dir + "PIPE").c_str(), 0600), 0);
  EXPECT_EQ(fs().wholeFileReader("MAIL\\NOWHERE\\"), nullptr);
  std::unique_ptr<WholeFileReader> reader = fs().wholeFileReader("mail\\echo1\\");
  ASSERT_NE(reader, nullptr);
  struct Case {
    const char* name;
    std::optional<std::string> bytes;
  };
  const Case cases[] = {
      {"1.MSG", "one"}, {"2.MSG", ""}, {"3.MSG", big}, {"4.MSG", {}},    {"9.MSG", {}},
      {"LINK", {}},     {"PIPE", {}},  {"SUB", {}},    {"1.MSG", "one"},
  };
  std::string bytes = "left over";
  for (const Case& c : cases) {
    std::optional<std::string> got;
    if (reader->read(c.name, bytes)) got = bytes;
    EXPECT_EQ(got, c.bytes) << c.name;
  }
}

// The save file and the packet go where the user's name leads.
TEST_F(PosixFileSystemTest, AFileTheUserChoseIsFollowedThroughItsLink) {
  test.makeDir("outside");
  test.writeFile("outside/packet", "packet");
  std::filesystem::create_symlink(test.root() + "/outside/packet", test.root() + "/MSGINPUT.DAT");
  std::filesystem::create_symlink(test.root() + "/outside/saved", test.root() + "/SAVED.TXT");
  char bytes[16];
  EXPECT_EQ(fs().openChosen("MSGINPUT.DAT", OpenMode::kInput)->read(bytes, sizeof bytes), 6u);
  fs().openChosen("SAVED.TXT", OpenMode::kOutput)->write("saved");
  EXPECT_EQ(test.readFile("outside/saved"), "saved");
}

}  // namespace
}  // namespace mb
