/*
 * Runs one scenario on both storages to show that the helpers' exact paths and the program's own
 * spelling reach the same files. A file goes from helper to program, another from program to
 * helper, and then a write is made to fail. The closing comparison of all the files also shows
 * what the failed write left behind.
 */
#include "base/testing/test_platform.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/failure.h"
#include "base/testing/failure_of.h"

namespace mb::testing {
namespace {

class TestPlatformTest : public ::testing::TestWithParam<Storage> {
 protected:
  TestPlatform test{GetParam()};
  FileSystem& fs() { return test.platform().fileSystem; }
};

// The test's helpers and the program see the same files, and a fault
// chosen fails the program's operation whichever storage is under it.
TEST_P(TestPlatformTest, TheHelpersAndTheProgramShareTheFilesAndFaultsFailEither) {
  test.makeDir("Mail/Echo");
  test.writeFile("Mail/Echo/1.MSG", "one");
  char bytes[8];
  // Backslashes and capitals in the program's path must still reach Mail/Echo/1.MSG.
  auto in = fs().open("MAIL\\ECHO\\1.MSG", OpenMode::kInput);
  EXPECT_EQ(std::string(bytes, in->read(bytes, sizeof bytes)), "one");
  fs().open("MAIL\\ECHO\\2.MSG", OpenMode::kOutput)->write("two");
  EXPECT_TRUE(test.exists("Mail/Echo/2.MSG"));
  EXPECT_EQ(test.readFile("Mail/Echo/2.MSG"), "two");
  test.fileSystem.failAt(FaultyFileSystem::kWrite, 2, code::kDiskFull);
  EXPECT_EQ(failureOf([&] { fs().open("MAIL\\3.MSG", OpenMode::kOutput)->write("three"); }),
            code::kDiskFull);
  // 3.MSG is there but empty: opening it for output made it before the write failed.
  EXPECT_EQ(test.files(),
            (Snapshot{{"Mail/3.MSG", ""}, {"Mail/Echo/1.MSG", "one"}, {"Mail/Echo/2.MSG", "two"}}));
}

INSTANTIATE_TEST_SUITE_P(Storages, TestPlatformTest,
                         ::testing::Values(Storage::kDisk, Storage::kMemory),
                         ::testing::PrintToStringParamName());

}  // namespace
}  // namespace mb::testing
