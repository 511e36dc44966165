// The built programs on a store that holds what no program of it made: a
// symbolic link in a slot to a file outside the base, a pipe in a slot,
// MESSAGE.DAT a link to nothing. Nothing is written through a link or
// shown from it, and no program waits or spins.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "base/area_directory.h"
#include "base/testing/area_files.h"
#include "tests/every_program.h"
#include "tests/program_starts.h"
#include "tests/terminal/child_process.h"
#include "tests/terminal/scratch_directory.h"

namespace mb::terminal_testing {
namespace {

using mb::testing::kPrograms;

// A program that waits on a pipe or spins never ends: any bound finds it.
constexpr double kEndsWithin = 2;
constexpr const char* kOutsideText = "not a message of the base";

const std::regex kFinalReport(R"(Error \d+  at pgm-ctr: \d+\n*$)");

// ECHO in MAIL\ECHO with slot 2 filed and read; the next message goes to 3.
std::string echoArea() {
  AreaRecord r;
  r.areaId = "ECHO";
  r.setDirectory("MAIL\\ECHO");
  r.description = "Echo area";
  r.maxMessages = 10;
  r.lastRead = 2;
  r.lastMessage = 2;
  r.initialized = "07-14-1988 21:05:33";
  return testing::directoryBytes({r});
}

std::string packet() {
  std::string start = "Msg #: 1  Area: ECHO";
  start.resize(41, ' ');
  return start + "03-12-24  18:02:11\r\nFrom:  Marta\r\nTo:    All\r\nSubj:  Bread\r\n" +
         "Rye first.\r\n * Origin: Node (1:2/3)\r\n";
}

const std::string kStoredMessage = "\"Marta\",\"All\",\"03-12-24  18:02:11\",\"Bread\"\r\nRye.\r\n";

class HostileStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (builtProgram("importer").empty()) GTEST_SKIP() << "MB_BIN_DIR names no built programs";
    std::filesystem::create_directories(dir_.path() / "MAIL" / "ECHO");
    std::filesystem::create_directories(dir_.path() / "outside");
    dir_.write("outside/target", kOutsideText);
    dir_.write("MESSAGE.DAT", echoArea());
    dir_.write("MSGINPUT.DAT", packet());
    dir_.write("MAIL/ECHO/2.MSG", kStoredMessage);
  }
  ChildResult runProgram(const std::string& program, const std::string& input = "") {
    return runChild(mb::testing::commandOf(program), dir_.path(), input, kEndsWithin);
  }
  // Slot 3: the oldest, read first, and the next to be filed.
  std::filesystem::path slot3() const { return dir_.path() / "MAIL" / "ECHO" / "3.MSG"; }

  // The importer, loriket and areaexport each meet a slot that is no
  // file; loriket is taken into area 1 and to message 3.
  void expectRefusedSlot(const std::string& what);

  ScratchDirectory dir_{"mb-hostile"};
};

void HostileStoreTest::expectRefusedSlot(const std::string& what) {
  const struct {
    const char* program;
    const char* input;
  } runs[] = {{"importer", ""}, {"loriket", "1\n3\n"}, {"areaexport", ""}};
  for (const auto& r : runs) {
    SCOPED_TRACE(what + " met by " + r.program);
    const ChildResult result = runProgram(r.program, r.input);
    ASSERT_NE(result.status, -1) << "no end within " << kEndsWithin << " s";
    EXPECT_EQ(result.status, 1) << result.output << result.errors;
    EXPECT_EQ(result.output.find(kOutsideText), std::string::npos) << result.output;
    if (std::string(r.program) == "areaexport") {
      EXPECT_EQ(result.errors,
                "areaexport: Error 75 reading MAIL\\ECHO\\3.MSG: not a regular file\n");
    } else {
      EXPECT_TRUE(std::regex_search(result.output, kFinalReport)) << result.output;
    }
  }
}

TEST_F(HostileStoreTest, ALinkInASlotIsNeitherWrittenThroughNorShown) {
  const std::string target = (dir_.path() / "outside" / "target").string();
  std::filesystem::create_symlink(target, slot3());
  expectRefusedSlot("a link");
  EXPECT_EQ(dir_.read("outside/target"), kOutsideText);
  EXPECT_TRUE(std::filesystem::is_symlink(slot3()));
}

TEST_F(HostileStoreTest, APipeInASlotIsNotWaitedOn) {
  ASSERT_EQ(::mkfifo(slot3().c_str(), 0600), 0);
  expectRefusedSlot("a pipe");
}

// Every program ends at once with its report; the link's target is not
// made.
TEST_F(HostileStoreTest, AnAreaDirectoryThatLinksToNothingEndsEveryProgramAtOnce) {
  std::filesystem::remove(dir_.path() / "MESSAGE.DAT");
  std::filesystem::create_symlink(dir_.path() / "outside" / "none", dir_.path() / "MESSAGE.DAT");
  for (const std::string program : kPrograms) {
    SCOPED_TRACE(program);
    const ChildResult result = runProgram(program, "0\n");
    ASSERT_NE(result.status, -1) << "no end within " << kEndsWithin << " s";
    // areasearch ends as grep does after a file it could not read.
    EXPECT_EQ(result.status, program == "areasearch" ? 2 : 1);
    if (program == "areaexport" || program == "areasearch") {
      EXPECT_EQ(result.errors, program + ": Error 75 reading MESSAGE.DAT: not a regular file\n");
    } else {
      EXPECT_TRUE(std::regex_search(result.output, kFinalReport)) << result.output;
    }
  }
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "outside" / "none"));
}

}  // namespace
}  // namespace mb::terminal_testing
