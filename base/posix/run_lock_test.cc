#include "base/posix/run_lock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "base/testing/test_platform.h"

namespace mb {
namespace {

// What a run leaves of MESSAGE.DAT: its bytes, or nothing.
struct RunLockCase {
  std::optional<std::string> before;  // MESSAGE.DAT before the run
  std::string writtenDuringRun;
  std::optional<std::string> after;
};

class RunLockTest : public ::testing::Test {
 protected:
  // On the real disk: the lock is taken on MESSAGE.DAT by its path.
  testing::TestPlatform test{testing::Storage::kDisk};
  std::optional<std::string> areaDirectory() const {
    if (!test.exists("MESSAGE.DAT")) return std::nullopt;
    return test.readFile("MESSAGE.DAT");
  }
};

TEST_F(RunLockTest, AnEmptyFileThatTheRunCreatedIsRemoved) {
  const RunLockCase cases[] = {
      {std::nullopt, "", std::nullopt},
      {std::nullopt, "record", "record"},
      {"", "", ""},
      {"old", "", "old"},
  };
  for (const RunLockCase& c : cases) {
    if (c.before) test.writeFile("MESSAGE.DAT", *c.before);
    {
      RunLock lock(test.root());
      ASSERT_FALSE(lock.refused());
      EXPECT_TRUE(test.exists("MESSAGE.DAT"));
      if (!c.writtenDuringRun.empty()) test.writeFile("MESSAGE.DAT", c.writtenDuringRun);
    }
    EXPECT_EQ(areaDirectory(), c.after) << c.before.value_or("(none)") << " " << c.writtenDuringRun;
    std::filesystem::remove(test.root() + "/MESSAGE.DAT");
  }
}

TEST_F(RunLockTest, ARefusedRunLeavesTheFileOfTheRunningOne) {
  RunLock running(test.root());
  {
    RunLock second(test.root());
    EXPECT_TRUE(second.refused());
  }
  EXPECT_TRUE(test.exists("MESSAGE.DAT"));
}

TEST_F(RunLockTest, AFileInAnotherSpellingIsTheOneLockedAndKept) {
  test.writeFile("message.dat", "");
  { RunLock lock(test.root()); }
  EXPECT_TRUE(test.exists("message.dat"));
  EXPECT_FALSE(test.exists("MESSAGE.DAT"));
}

}  // namespace
}  // namespace mb
