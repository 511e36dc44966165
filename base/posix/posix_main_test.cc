// What runProgram itself says on standard error, and the status it ends
// with: each case runs in a child process of its own, in a directory of
// its own for the lock's MESSAGE.DAT.
#include "base/posix/posix_main.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/posix/stream_main.h"

namespace mb {
namespace {

constexpr ProgramInfo kDemo{.name = "demo", .summary = "Ends as it is told."};

struct Case {
  const char* name;
  std::vector<std::string> args;  // after the program's name
  bool lockHeld;                  // another program holds MESSAGE.DAT
  std::function<int(const CommandLine&)> locked;
  int status;
  std::string errors;  // all of standard error
};

const Case kCases[] = {
    {"usage error",
     {"--bogus"},
     false,
     [](const CommandLine&) { return 0; },
     2,
     "demo: unknown option '--bogus'; see 'demo --help'\n"},
    {"refused start",
     {},
     true,
     [](const CommandLine&) { return 0; },
     1,
     // The test holds the lock: the system's table names its program.
     "demo: MESSAGE.DAT is in use by msgbase_tests\n"},
    {"standard exception",
     {},
     false,
     [](const CommandLine&) -> int { throw std::runtime_error("the reason"); },
     1,
     "demo: Unexpected failure: the reason\n"},
    {"anything else thrown",
     {},
     false,
     [](const CommandLine&) -> int { throw 7; },
     1,
     "demo: Unexpected failure\n"},
};

class PosixMainDeathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "mb-main-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // In the child: runProgram in the directory, its status the child's.
  [[noreturn]] void runThere(const Case& c) const {
    if (chdir(dir_.c_str()) != 0) std::_Exit(127);
    std::vector<char*> argv = {const_cast<char*>(kDemo.name.data())};
    for (const std::string& arg : c.args) argv.push_back(const_cast<char*>(arg.c_str()));
    std::exit(runProgram(kDemo, static_cast<int>(argv.size()), argv.data(), c.locked));
  }

  std::filesystem::path dir_;
};

TEST_F(PosixMainDeathTest, EveryLineIsToldAfterTheProgramsName) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path areas = dir_ / "MESSAGE.DAT";
    const int held = c.lockHeld ? open(areas.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666) : -1;
    if (c.lockHeld) {
      ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
    }
    EXPECT_EXIT(runThere(c), ::testing::ExitedWithCode(c.status), ::testing::Eq(c.errors));
    EXPECT_EQ(std::filesystem::exists(areas), c.lockHeld) << "a MESSAGE.DAT made for the lock";
    if (held >= 0) close(held);
    std::filesystem::remove(areas);
  }
}

// The notes of a run come after it, whatever it wrote before them, on
// the terminal and on the streams alike.
TEST_F(PosixMainDeathTest, TheNotesOfARunAreToldAfterIt) {
  const auto notes = [](Platform& platform) {
    platform.notes.tell("first");
    platform.notes.tell("then this");
    return 3;
  };
  const std::string told = "demo: first\ndemo: then this\n";
  char* argv[] = {const_cast<char*>(kDemo.name.data())};
  const auto onTerminal = [&] {
    if (chdir(dir_.c_str()) != 0) std::_Exit(127);
    std::exit(
        runOnTerminal(kDemo, 1, argv, [&](Platform& p, const CommandLine&) { return notes(p); }));
  };
  const auto onStreams = [&] {
    if (chdir(dir_.c_str()) != 0) std::_Exit(127);
    std::exit(runOnStreams(kDemo, 1, argv,
                           [&](Platform& p, const CommandLine&, DeviceSink&, DeviceSink& errors) {
                             errors.write("demo: before\n");
                             return notes(p);
                           }));
  };
  EXPECT_EXIT(onTerminal(), ::testing::ExitedWithCode(3), ::testing::Eq(told));
  EXPECT_EXIT(onStreams(), ::testing::ExitedWithCode(3), ::testing::Eq("demo: before\n" + told));
}

}  // namespace
}  // namespace mb
