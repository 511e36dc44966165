#include "base/testing/memory_file_system.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace mb::testing {
namespace {

TEST(MemoryFileSystemTest, ReadsHandOutAtMostTheReadLimit) {
  MemoryFileSystem fs;
  fs.writeFile("IN.TXT", "0123456789");
  fs.readLimit = 4;
  std::unique_ptr<FileHandle> file = fs.open("IN.TXT", OpenMode::kInput);
  char bytes[16];
  std::vector<std::string> reads;
  while (size_t got = file->read(bytes, sizeof bytes)) reads.emplace_back(bytes, got);
  EXPECT_EQ(reads, (std::vector<std::string>{"0123", "4567", "89"}));
  EXPECT_EQ(std::string(bytes, file->readAt(1, bytes, sizeof bytes)), "123456789");
}

// The test's own view: exact paths, and no file without its directory,
// as a file written on disk would be.
TEST(MemoryFileSystemTest, TheTestsFilesAreTheirExactPaths) {
  MemoryFileSystem fs;
  fs.makeDir("Mail/Echo");
  fs.writeFile("Mail/Echo/1.MSG", "one");
  EXPECT_TRUE(fs.holds("Mail/Echo"));
  EXPECT_FALSE(fs.holds("MAIL/ECHO/1.MSG"));
  EXPECT_EQ(fs.readFile("Mail/Echo/1.MSG"), "one");
  EXPECT_EQ(fs.readFile("Mail/Echo/2.MSG"), "");
  EXPECT_EQ(fs.readFile("Mail/Echo"), "");
  EXPECT_THROW(fs.writeFile("Mail/Other/1.MSG", "x"), std::runtime_error);
  EXPECT_THROW(fs.writeFile("Mail/Echo", "x"), std::runtime_error);
  EXPECT_THROW(fs.makeDir("Mail/Echo/1.MSG/Sub"), std::runtime_error);
  EXPECT_EQ(fs.snapshot(), (Snapshot{{"Mail/Echo/1.MSG", "one"}}));
}

// Each run below makes at most this many operations; the power goes
// after them.
constexpr int kOperationsOfTheRun = 8;

// What the disk holds after a cut, over many seeds: the store as last
// synced, with each change since then kept or lost as a file system may.
std::set<Snapshot> disksAfterCuts(const std::function<void(MemoryFileSystem&)>& run) {
  std::set<Snapshot> disks;
  for (uint64_t seed = 1; seed <= 64; ++seed) {
    MemoryFileSystem fs;
    fs.makeDir("Mail");
    fs.writeFile("Mail/OLD.TXT", "abc");
    fs.writeFile("REC.DAT", "old");
    fs.cutPowerAt(kOperationsOfTheRun + 1, seed);
    run(fs);
    EXPECT_LE(fs.operations(), kOperationsOfTheRun);
    EXPECT_FALSE(fs.powerReturns());
    // Empty directories, which no snapshot shows; the last where the
    // power goes.
    while (fs.operations() <= kOperationsOfTheRun) {
      fs.makeDirectory("PAD" + std::to_string(fs.operations()));
    }
    EXPECT_TRUE(fs.powerReturns());
    disks.insert(fs.snapshot());
  }
  return disks;
}

void write(MemoryFileSystem& fs, const std::string& name, OpenMode mode, std::string_view bytes) {
  std::unique_ptr<FileHandle> file = fs.open(name, mode);
  file->write(bytes);
  file->cut();
}

TEST(MemoryFileSystemTest, APowerCutKeepsWhatWasSynced) {
  std::set<Snapshot> disks = disksAfterCuts([](MemoryFileSystem& fs) {
    write(fs, "Mail/OLD.TXT", OpenMode::kOutput, "abcdef");
    write(fs, "NEW.TXT", OpenMode::kOutput, "xy");
    fs.sync({"NEW.TXT"});
  });
  EXPECT_EQ(
      disks,
      (std::set<Snapshot>{{{"Mail/OLD.TXT", "abcdef"}, {"NEW.TXT", "xy"}, {"REC.DAT", "old"}}}));
}

TEST(MemoryFileSystemTest, APowerCutLosesOrKeepsWhatWasNotSyncedInEveryMix) {
  std::set<Snapshot> disks = disksAfterCuts(
      [](MemoryFileSystem& fs) { write(fs, "Mail/OLD.TXT", OpenMode::kAppend, "de"); });
  EXPECT_EQ(disks, (std::set<Snapshot>{
                       {{"Mail/OLD.TXT", "abc"}, {"REC.DAT", "old"}},
                       {{"Mail/OLD.TXT", "abcde"}, {"REC.DAT", "old"}},
                       {{"Mail/OLD.TXT", std::string("abc\0\0", 5)}, {"REC.DAT", "old"}}}));
  disks = disksAfterCuts(
      [](MemoryFileSystem& fs) { write(fs, "Mail/OLD.TXT", OpenMode::kOutput, "XYZW"); });
  std::set<std::string> olds;
  for (const Snapshot& disk : disks) olds.insert(disk.at("Mail/OLD.TXT"));
  EXPECT_EQ(olds, (std::set<std::string>{"abc", "XYZW", std::string("abc\0", 4),
                                         std::string("XYZ\0", 4)}));
  disks = disksAfterCuts([](MemoryFileSystem& fs) {
    fs.makeDirectory("Mail/New");
    write(fs, "Mail/New/1.MSG", OpenMode::kOutput, "one");
  });
  std::set<std::string> news;
  for (const Snapshot& disk : disks) {
    auto it = disk.find("Mail/New/1.MSG");
    news.insert(it == disk.end() ? "missing" : it->second);
  }
  EXPECT_EQ(news, (std::set<std::string>{"missing", "", "one", std::string(3, '\0')}));
}

// Both names of a rename go one way: never the file twice, nor none.
TEST(MemoryFileSystemTest, ARenameReachesTheDiskWhole) {
  std::set<Snapshot> disks = disksAfterCuts([](MemoryFileSystem& fs) {
    write(fs, "REC.NEW", OpenMode::kOutput, "new");
    fs.sync({"REC.NEW"});
    fs.rename("REC.NEW", "REC.DAT");
  });
  EXPECT_EQ(disks,
            (std::set<Snapshot>{{{"Mail/OLD.TXT", "abc"}, {"REC.DAT", "old"}, {"REC.NEW", "new"}},
                                {{"Mail/OLD.TXT", "abc"}, {"REC.DAT", "new"}}}));
}

}  // namespace
}  // namespace mb::testing
