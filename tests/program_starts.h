// How the tests that go over every program (tests/programs.h) start each
// one: the built program with the arguments it needs to start at all, and the status it ends
// with when another program holds the base. A program added to the list
// fails those tests until its row is written here.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tests/every_program.h"
#include "tests/terminal/scratch_directory.h"

namespace mb::testing {

struct ProgramStart {
  const char* program;
  std::vector<std::string> arguments;  // its required ones
  int refusedStatus;
};

inline const ProgramStart kProgramStarts[] = {
    {"importer", {}, 1},
    {"loriket", {}, 1},
    {"areasetup", {}, 1},
    {"arealist", {}, 1},
    {"areaexport", {"1"}, 1},
    // grep's 2 for a start it could not make.
    {"areasearch", {"bob"}, 2},
};

inline const ProgramStart& startOf(std::string_view program) {
  static const ProgramStart kUnknown{"", {}, -1};
  const ProgramStart* start = rowOf<ProgramStart>(kProgramStarts, program, "kProgramStarts");
  return start ? *start : kUnknown;
}

// The built program with its required arguments.
inline std::vector<std::string> commandOf(std::string_view program) {
  std::vector<std::string> command = {terminal_testing::builtProgram(std::string(program))};
  const std::vector<std::string>& arguments = startOf(program).arguments;
  command.insert(command.end(), arguments.begin(), arguments.end());
  return command;
}

}  // namespace mb::testing
