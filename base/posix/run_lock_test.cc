#include "base/posix/run_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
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

// Whether taking the lock, in a child process, ends within a second and
// is not refused; the child is killed when it does not end.
bool endsWithinASecond(const std::function<bool()>& take) {
  pid_t child = ::fork();
  if (child == 0) ::_exit(take() ? 0 : 1);
  int status = 0;
  for (int tries = 0; tries < 100; ++tries) {
    if (::waitpid(child, &status, WNOHANG) == child)
      return WIFEXITED(status) && !WEXITSTATUS(status);
    ::usleep(10000);
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, &status, 0);
  return false;
}

// A link (dangling or not) or a pipe is neither followed, nor made, nor
// waited on, nor held: the program's own open refuses it.
TEST_F(RunLockTest, ALinkOrAPipeIsNotTakenForTheFile) {
  test.makeDir("outside");
  test.writeFile("outside/target", "areas");
  const std::string root = test.root();
  const std::string name = root + "/MESSAGE.DAT";
  const std::function<void()> makes[] = {
      [&] { std::filesystem::create_symlink(root + "/outside/target", name); },
      [&] { std::filesystem::create_symlink(root + "/outside/none", name); },
      [&] { ASSERT_EQ(::mkfifo(name.c_str(), 0600), 0); },
  };
  for (const auto& make : makes) {
    make();
    EXPECT_TRUE(endsWithinASecond([&] { return !RunLock(root, BaseUse::kChanges).refused(); }));
    EXPECT_TRUE(std::filesystem::is_symlink(name) || std::filesystem::is_fifo(name));
    std::filesystem::remove(name);
  }
  EXPECT_EQ(test.readFile("outside/target"), "areas");
  EXPECT_FALSE(std::filesystem::exists(root + "/outside/none"));
}

// Which use of the base may start while another holds it.
TEST_F(RunLockTest, WhatRunsBesideWhat) {
  using enum BaseUse;
  struct Case {
    BaseUse running, starting;
    bool refused;
  };
  const Case cases[] = {
      {kChanges, kChanges, true},  {kChanges, kReadsOne, true},  {kChanges, kReads, true},
      {kReadsOne, kChanges, true}, {kReadsOne, kReadsOne, true}, {kReadsOne, kReads, false},
      {kReads, kChanges, true},    {kReads, kReadsOne, false},   {kReads, kReads, false},
  };
  test.writeFile("MESSAGE.DAT", "record");
  for (const Case& c : cases) {
    RunLock running(test.root(), c.running);
    ASSERT_FALSE(running.refused());
    RunLock starting(test.root(), c.starting);
    EXPECT_EQ(starting.refused(), c.refused)
        << static_cast<int>(c.running) << " " << static_cast<int>(c.starting);
  }
}

// Until its first record, the MESSAGE.DAT that a run created is its own.
TEST_F(RunLockTest, ARunThatCreatedTheFileHoldsItAlone) {
  {
    RunLock creating(test.root(), BaseUse::kReads);
    EXPECT_TRUE(RunLock(test.root(), BaseUse::kReads).refused());
  }
  EXPECT_FALSE(test.exists("MESSAGE.DAT"));
}

// Runs that find no MESSAGE.DAT, let go at the same moment, many times
// over: one makes the file and holds it alone, the others are refused, and the empty file goes with
// the run that made it. The file must never be seen before its maker holds it.
TEST_F(RunLockTest, OfRunsThatFindNoFileOneMakesItAndHoldsItAlone) {
  constexpr int kRounds = 1000;
  for (int round = 0; round < kRounds; ++round) {
    int gate[2], told[2], release[2];
    ASSERT_EQ(pipe(gate), 0);
    ASSERT_EQ(pipe(told), 0);
    ASSERT_EQ(pipe(release), 0);
    pid_t children[4];
    for (pid_t& child : children) {
      child = fork();
      if (child != 0) continue;
      close(gate[1]);
      close(release[1]);
      char byte;
      if (read(gate[0], &byte, 1) != 0) _exit(1);
      bool answered = false;
      {
        RunLock lock(test.root(), BaseUse::kReads);
        byte = lock.refused() ? 'r' : 'h';
        answered = write(told[1], &byte, 1) == 1 && read(release[0], &byte, 1) == 0;
      }
      _exit(answered ? 0 : 1);
    }
    close(gate[1]);
    std::string outcome(std::size(children), ' ');
    for (char& byte : outcome) ASSERT_EQ(read(told[0], &byte, 1), 1);
    close(release[1]);
    for (pid_t child : children) waitpid(child, nullptr, 0);
    for (int fd : {gate[0], told[0], told[1], release[0]}) close(fd);
    std::sort(outcome.begin(), outcome.end());
    ASSERT_EQ(outcome, "hrrr") << "round " << round;
    ASSERT_FALSE(test.exists("MESSAGE.DAT")) << "round " << round;
  }
}

// The refusal names the program that holds the lock: here a child of the
// tests, which has their name.
TEST_F(RunLockTest, TheHolderIsNamedBySystemsTableOfLocks) {
  test.writeFile("MESSAGE.DAT", "record");
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  if (child == 0) {
    RunLock held(test.root(), BaseUse::kChanges);
    char byte = held.refused() ? 'n' : 'y';
    if (write(ready[1], &byte, 1) != 1) _exit(1);
    pause();
    _exit(0);
  }
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  ASSERT_EQ(byte, 'y');
  std::ifstream comm("/proc/self/comm");
  std::string self;
  std::getline(comm, self);
  {
    RunLock refused(test.root(), BaseUse::kReads);
    EXPECT_TRUE(refused.refused());
    EXPECT_EQ(refused.holder(), self);
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  close(ready[0]);
  close(ready[1]);
  EXPECT_FALSE(RunLock(test.root(), BaseUse::kReads).refused());
}

// A refusal names the holder even when it comes and goes: a child takes
// the lock and lets it go over and over while runs start beside it.
TEST_F(RunLockTest, ARefusalNamesAHolderThatComesAndGoes) {
  test.writeFile("MESSAGE.DAT", "record");
  const pid_t parent = getpid();
  const pid_t child = fork();
  if (child == 0) {
    while (getppid() == parent) {
      RunLock held(test.root(), BaseUse::kChanges);
      usleep(100);
    }
    _exit(0);
  }
  std::ifstream comm("/proc/self/comm");
  std::string self;
  std::getline(comm, self);
  int refusals = 0;
  std::string unnamed;
  for (int start = 0; start < 3000 && unnamed.empty(); ++start) {
    RunLock starting(test.root(), BaseUse::kReads);
    refusals += starting.refused();
    if (starting.refused() && starting.holder() != self)
      unnamed = "start " + std::to_string(start) + ": '" + starting.holder() + "'";
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  EXPECT_EQ(unnamed, "");
  EXPECT_GT(refusals, 0);
}

}  // namespace
}  // namespace mb
