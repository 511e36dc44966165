// The built programs' command lines: answered before any lock or file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/terminal/child_process.h"
#include "tests/terminal/scratch_directory.h"

namespace mb::terminal_testing {
namespace {

const std::vector<std::string> kPrograms = {"importer", "loriket", "areasetup", "arealist"};

struct Answer {
  std::vector<std::string> args;
  int status;
  std::string output, errors;  // output: the start of standard output
};

std::vector<Answer> answersOf(const std::string& program) {
  const std::string seeHelp = "; see '" + program + " --help'\n";
  return {
      {{"--help"}, 0, "Usage: " + program + "\n", ""},
      {{"--version"}, 0, program + " " MB_VERSION "\n", ""},
      {{"--bogus"}, 2, "", program + ": unknown option '--bogus'" + seeHelp},
      {{"extra"}, 2, "", program + ": unexpected argument 'extra'" + seeHelp},
  };
}

void expectAnswers(const std::string& program, const ScratchDirectory& dir) {
  for (const Answer& a : answersOf(program)) {
    std::vector<std::string> argv = {builtProgram(program)};
    argv.insert(argv.end(), a.args.begin(), a.args.end());
    const ChildResult result = runChild(argv, dir.path(), "1\n");
    const std::string row = program + " " + a.args.front();
    EXPECT_EQ(result.status, a.status) << row;
    if (a.output.empty()) {
      EXPECT_EQ(result.output, "") << row;
    } else {
      EXPECT_EQ(result.output.substr(0, a.output.size()), a.output) << row;
    }
    EXPECT_EQ(result.errors, a.errors) << row;
  }
}

class OptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (builtProgram("areasetup").empty()) GTEST_SKIP() << "MB_BIN_DIR names no built programs";
  }
  ScratchDirectory dir_{"mb-options"};
};

TEST_F(OptionsTest, AreAnsweredWithoutCreatingAFile) {
  for (const std::string& program : kPrograms) {
    expectAnswers(program, dir_);
    EXPECT_TRUE(std::filesystem::is_empty(dir_.path())) << program;
  }
}

TEST_F(OptionsTest, AreAnsweredWhileAnotherProgramHoldsTheLock) {
  dir_.write("MESSAGE.DAT", "");
  const int fd = open((dir_.path() / "MESSAGE.DAT").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
  for (const std::string& program : kPrograms) expectAnswers(program, dir_);
  close(fd);
  EXPECT_EQ(dir_.read("MESSAGE.DAT"), "");
}

TEST_F(OptionsTest, HelpNamesTheFilesTheVariablesAndTheGuide) {
  const std::vector<std::string> mentions[] = {
      {"MESSAGE.DAT", "MSGINPUT.DAT", "MESSAGE.LOG", "OVERFLOW.TXT", "MYNAME", "LANG"},
      {"MESSAGE.DAT", ".MSG", "LPT1", "LANG"},
      {"MESSAGE.DAT", "LANG"},
      {"MESSAGE.DAT", "LANG"},
  };
  for (size_t i = 0; i < kPrograms.size(); ++i) {
    const std::string help = runChild({builtProgram(kPrograms[i]), "--help"}, dir_.path()).output;
    for (const std::string& word : mentions[i]) {
      EXPECT_NE(help.find(word), std::string::npos) << kPrograms[i] << " " << word;
    }
    EXPECT_NE(help.find(MB_DOC_DIR "/READER.DOC\n"), std::string::npos) << kPrograms[i];
    EXPECT_NE(help.find("man " + kPrograms[i] + "\n"), std::string::npos) << kPrograms[i];
  }
}

}  // namespace
}  // namespace mb::terminal_testing
