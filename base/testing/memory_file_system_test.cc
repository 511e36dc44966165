#include "base/testing/memory_file_system.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace mb::testing
