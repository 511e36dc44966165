// The command line of every program: --help (-h), --version, a program's own
// options and positional arguments, and a usage error for anything else.
// It is read before anything else happens, so an answer to it takes no
// lock, touches no file and leaves the terminal alone.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mb {

// A name with the line that explains it: an option, an argument, a file,
// a variable.
struct Explained {
  std::string_view name = {};
  std::string_view meaning;
  // For an option that takes a value, the value's name: "--area AREA".
  // Such an option may be given more than once, each value kept.
  std::string_view value = {};
};

// The variables that every program's terminal reads for its character set.
inline constexpr Explained kCharacterSetVariables{
    "LANG", "whether the terminal takes UTF-8 (LC_ALL and LC_CTYPE come first)"};

// A start refused by the lock, or an end that no program foresaw: the
// status of most programs.
constexpr int kExitFailed = 1;

// The statuses that the library ends a program with, by the program's own
// rule of statuses.
struct ExitStatuses {
  int refused = kExitFailed;  // another program holds the base
  int failed = kExitFailed;   // an end that no program foresaw
};

// How a program uses the message base, which decides what may run beside
// it.
enum class BaseUse {
  kChanges,   // runs alone: importer, areasetup
  kReadsOne,  // beside the programs that only read, one at a time: loriket
  kReads,     // only reads: beside loriket and each other
};

// What a program says about itself on its command line.
struct ProgramInfo {
  std::string_view name = {};                 // as the user types it: "loriket"
  std::string_view summary = {};              // one sentence: what the program does
  std::span<const Explained> options = {};    // its own options, "--again"
  std::span<const Explained> arguments = {};  // positional, all of them required
  std::span<const Explained> files = {};      // in the working directory
  std::span<const Explained> variables = {};  // of the environment
  ExitStatuses statuses = {};
  BaseUse use = BaseUse::kChanges;
};

// The command line of a program that is to run.
struct CommandLine {
  struct Value {
    std::string option;
    std::string value;
    bool operator==(const Value&) const = default;
  };
  std::vector<std::string> options;    // the program's own options given
  std::vector<Value> values = {};      // of the options that take one, in order
  std::vector<std::string> arguments;  // one for each of its arguments
  bool has(std::string_view option) const;
  // The values given to this option, in order.
  std::vector<std::string> valuesOf(std::string_view option) const;
};

// What a command line asks for: a run, or an answer instead of one.
struct OptionsReading {
  bool run = false;
  CommandLine commandLine;  // when run
  std::string output;       // for standard output: the help or the version
  std::string error;        // for standard error: the one line of a usage error
  int status = 0;           // the exit status when not run
};

// The exit status of a usage error.
constexpr int kExitUsage = 2;

// args are the arguments after the program's name; guide is the full
// guide as the help names it.
OptionsReading readOptions(const ProgramInfo& program, std::span<const std::string_view> args,
                           std::string_view guide);

// The text of --help (or -h) and --version.
std::string helpText(const ProgramInfo& program, std::string_view guide);
std::string versionText(const ProgramInfo& program);

}  // namespace mb
