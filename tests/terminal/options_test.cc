// The built programs' command lines: answered before any lock or file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/every_program.h"
#include "tests/program_starts.h"
#include "tests/terminal/child_process.h"
#include "tests/terminal/scratch_directory.h"

namespace mb::terminal_testing {
namespace {

using mb::testing::kPrograms;

// One command line and what it must yield; an empty output or errors means that stream must stay
// empty.
struct Answer {
  std::vector<std::string> args;
  int status;
  std::string output, errors;  // output: the start of standard output
};

// A program's own arguments as its usage line names them.
struct OwnArguments {
  const char* program;
  std::string usage;
};

// A usage is empty or starts with its own space, because it is joined straight to the name:
// "Usage: importer [--again]", but "Usage: arealist".
const OwnArguments kOwnArguments[] = {
    {"importer", " [--again]"}, {"loriket", ""},
    {"areasetup", ""},          {"arealist", ""},
    {"areaexport", " AREA"},    {"areasearch", " [--area AREA]... [--header] TEXT"},
};

// Builds five expected answers: help under both spellings and the version with status 0, then an
// unknown option and a surplus argument with status 2 and a line on standard error, such as
// "arealist: unknown option '--bogus'; see 'arealist --help'". A program without a row yields an
// empty list.
std::vector<Answer> answersOf(const std::string& program) {
  const OwnArguments* own =
      mb::testing::rowOf<OwnArguments>(kOwnArguments, program, "kOwnArguments");
  if (own == nullptr) return {};
  const std::string seeHelp = "; see '" + program + " --help'\n";
  // One more than the required ones is unexpected.
  std::vector<std::string> extra = mb::testing::startOf(program).arguments;
  extra.push_back("extra");
  return {
      {{"--help"}, 0, "Usage: " + program + own->usage + "\n", ""},
      {{"-h"}, 0, "Usage: " + program + own->usage + "\n", ""},
      {{"--version"}, 0, program + " " MB_VERSION "\n", ""},
      {{"--bogus"}, 2, "", program + ": unknown option '--bogus'" + seeHelp},
      {extra, 2, "", program + ": unexpected argument 'extra'" + seeHelp},
  };
}

// Runs each command line in dir and compares status and both streams. The last argument labels the
// row, since a surplus one comes after the required ones.
void expectAnswers(const std::string& program, const ScratchDirectory& dir) {
  for (const Answer& a : answersOf(program)) {
    std::vector<std::string> argv = {builtProgram(program)};
    argv.insert(argv.end(), a.args.begin(), a.args.end());
    const ChildResult result = runChild(argv, dir.path(), "1\n");
    const std::string row = program + " " + a.args.back();
    EXPECT_EQ(result.status, a.status) << row;
    // Every string starts with the empty one, so silence needs its own check; otherwise only the
    // start is compared, as the help goes on after its usage line.
    if (a.output.empty()) {
      EXPECT_EQ(result.output, "") << row;
    } else {
      EXPECT_EQ(result.output.substr(0, a.output.size()), a.output) << row;
    }
    EXPECT_EQ(result.errors, a.errors) << row;
  }
}

// googletest builds a new fixture object for each test, so no test sees files left by another. The
// path of areasetup alone decides whether a test is skipped.
class OptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (builtProgram("areasetup").empty()) GTEST_SKIP() << "MB_BIN_DIR names no built programs";
  }
  ScratchDirectory dir_{"mb-options"};
};

TEST_F(OptionsTest, AreAnsweredWithoutCreatingAFile) {
  for (const std::string program : kPrograms) {
    expectAnswers(program, dir_);
    EXPECT_TRUE(std::filesystem::is_empty(dir_.path())) << program;
  }
}

TEST_F(OptionsTest, AreAnsweredWhileAnotherProgramHoldsTheLock) {
  dir_.write("MESSAGE.DAT", "");
  // flock ties the lock to this open file, so it conflicts with an flock taken through a program's
  // own open. Close-on-exec keeps the descriptor out of the programs; LOCK_NB makes a lock already
  // held fail the test instead of hanging it.
  const int fd = open((dir_.path() / "MESSAGE.DAT").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
  for (const std::string program : kPrograms) expectAnswers(program, dir_);
  close(fd);
  EXPECT_EQ(dir_.read("MESSAGE.DAT"), "");
}

// The help or the version that cannot be written (a full disk) ends with
// status 1, still without a line on standard error or a file made.
TEST_F(OptionsTest, AnAnswerThatCannotBeWrittenEndsWithStatus1) {
  for (const std::string program : kPrograms) {
    for (const char* option : {"--help", "--version"}) {
      const std::string row = program + " " + option;
      // The shell gets the program as $0 and the option as $1, so paths need no quoting, and exec
      // makes the program's status the child's. Writes to /dev/full fail with ENOSPC; standard
      // output no longer leads to the pipe.
      const ChildResult result = runChild(
          {"/bin/sh", "-c", "exec \"$0\" \"$1\" > /dev/full", builtProgram(program), option},
          dir_.path());
      EXPECT_EQ(result.status, 1) << row;
      EXPECT_EQ(result.output + result.errors, "") << row;
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir_.path())) << program;
  }
}

// The line of --help that names the guide.
std::string guideLine(const std::string& guide) { return "\nThe full guide: " + guide + "\n"; }

std::string helpOf(const std::string& program, const ScratchDirectory& dir) {
  return runChild({program, "--help"}, dir.path()).output;
}

struct HelpMentions {
  const char* program;
  std::vector<std::string> words;
};

TEST_F(OptionsTest, HelpNamesTheFilesTheVariablesAndTheGuide) {
  const HelpMentions mentions[] = {
      {"importer",
       {"MESSAGE.DAT", "MSGINPUT.DAT", "MESSAGE.LOG", "OVERFLOW.TXT", "MYNAME", "LANG"}},
      {"loriket", {"MESSAGE.DAT", ".MSG", "LPT1", "LANG"}},
      {"areasetup", {"MESSAGE.DAT", "LANG"}},
      {"arealist", {"MESSAGE.DAT", "LANG"}},
      {"areaexport", {"AREA", "MESSAGE.DAT", ".MSG", "standard output"}},
      {"areasearch", {"TEXT", "--area AREA", "--header", "MESSAGE.DAT", ".MSG", "tabs"}},
  };
  // Run from the build tree, a program names the source's guide.
  const std::string sourceGuide =
      std::filesystem::canonical(MB_SOURCE_DIR "/doc/READER.DOC").string();
  // Words count wherever they stand in the help, the usage line included, while the guide must
  // fill a whole line and the manual's name must end one.
  for (const std::string program : kPrograms) {
    const HelpMentions* row = mb::testing::rowOf<HelpMentions>(mentions, program, "mentions");
    if (row == nullptr) continue;
    const std::string help = helpOf(builtProgram(program), dir_);
    for (const std::string& word : row->words) {
      EXPECT_NE(help.find(word), std::string::npos) << program << " " << word;
    }
    EXPECT_NE(help.find(guideLine(sourceGuide)), std::string::npos) << program << "\n" << help;
    EXPECT_NE(help.find("man " + program + "\n"), std::string::npos) << program;
  }
}

// Installed under a prefix, a program names the guide installed beside
// it, also when it is started through a link; without it, the guide's
// name alone.
TEST_F(OptionsTest, HelpAfterAnInstallNamesTheInstalledGuide) {
  namespace fs = std::filesystem;
  ScratchDirectory prefix("mb-prefix");
  ScratchDirectory links("mb-links");
  // Two levels up from the program: /b/bin/areasetup gives /b, the tree that cmake --install
  // reads.
  const fs::path build = fs::path(builtProgram("areasetup")).parent_path().parent_path();
  const ChildResult install =
      runChild({MB_CMAKE_COMMAND, "--install", build.string(), "--prefix", prefix.path().string()},
               dir_.path());
  ASSERT_EQ(install.status, 0) << install.output << install.errors;
  const fs::path guide = prefix.path() / "bin" / MB_DOC_FROM_BIN / "READER.DOC";
  ASSERT_TRUE(fs::is_regular_file(guide)) << guide;
  // Resolved while the file still exists, since canonical throws on a missing path. The programs
  // must print this same resolved form, because guideLine matches the whole line.
  const std::string installedGuide = fs::canonical(guide).string();
  for (const std::string program : kPrograms) {
    const fs::path installed = prefix.path() / "bin" / program;
    // The links directory holds no guide, so a program started from there must follow the link to
    // its real place to find one.
    fs::create_symlink(installed, links.path() / program);
    EXPECT_NE(helpOf(installed, dir_).find(guideLine(installedGuide)), std::string::npos)
        << program;
    EXPECT_NE(helpOf(links.path() / program, dir_).find(guideLine(installedGuide)),
              std::string::npos)
        << program << " through a link";
  }
  // From here on the bare name must follow the colon directly, so a full path, such as that of the
  // source tree's guide, does not match.
  fs::remove(guide);
  for (const std::string program : kPrograms) {
    EXPECT_NE(helpOf(prefix.path() / "bin" / program, dir_).find(guideLine("READER.DOC")),
              std::string::npos)
        << program << " without its guide";
  }
}

}  // namespace
}  // namespace mb::terminal_testing
