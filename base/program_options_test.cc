/*
 * Checks how a command line becomes a run, an answer on the output or a usage error. Most tests
 * send a program description and a table of argument lists through read(), then compare the run
 * flag, the sorted options, values and arguments, the texts and the status. The help tests compare
 * helpText with whole pages, and the --help and --version cases then take their expected output
 * from helpText and versionText. Expectations on table rows print the row's arguments, so a
 * failure tells which case it was.
 */
#include "base/program_options.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace mb {
namespace {

constexpr Explained kOptions[] = {{"--again", "do it once more"}};
constexpr Explained kArguments[] = {{"AREA", "the area's number or tag"}};
constexpr Explained kFiles[] = {{"MESSAGE.DAT", "the area directory"}};
constexpr Explained kVariables[] = {{"LPT1", "the printer"}};

// Fills all four lists, so its help page shows every section; AREA is required and taken once.
constexpr ProgramInfo kDemo{
    .name = "demo",
    .summary = "Shows how a command line is read.",
    .options = kOptions,
    .arguments = kArguments,
    .files = kFiles,
    .variables = kVariables,
};

// All lists are left empty: any argument is an error, yet -h, --help and --version still answer.
constexpr ProgramInfo kPlain{.name = "plain", .summary = "Takes nothing."};

// The third text names the value an option takes, as the help and the missing-value error show it.
// --header leaves it out and so is a plain flag.
constexpr Explained kValueOptions[] = {{"--area", "search this area only", "AREA"},
                                       {"--header", "the headers only"}};
constexpr Explained kText[] = {{"TEXT", "the text searched for"}};
constexpr ProgramInfo kValued{
    .name = "valued",
    .summary = "Takes values.",
    .options = kValueOptions,
    .arguments = kText,
};

// Where the help says the guide is.
constexpr std::string_view kGuide = "/opt/doc/READER.DOC";

// The same guide path goes to every reading, so help output can be compared with helpText(program,
// kGuide).
OptionsReading read(const ProgramInfo& program, const std::vector<std::string_view>& args) {
  return readOptions(program, args, kGuide);
}

TEST(ReadOptionsTest, ARunWithTheProgramsOwnOptionsAndArguments) {
  struct Case {
    std::vector<std::string_view> args;
    std::vector<std::string> options, arguments;
  };
  // Options may stand before or after the arguments, and a repeated flag is recorded once. After
  // "--" a leading dash no longer marks an option, so "-5" is an argument; a lone "-" is one even
  // without it.
  const Case cases[] = {
      {{"ECHO1"}, {}, {"ECHO1"}},
      {{"--again", "ECHO1"}, {"--again"}, {"ECHO1"}},
      {{"7", "--again"}, {"--again"}, {"7"}},
      {{"--again", "--again", "7"}, {"--again"}, {"7"}},
      {{"--", "-5"}, {}, {"-5"}},
      {{"-"}, {}, {"-"}},
  };
  for (const Case& c : cases) {
    const OptionsReading reading = read(kDemo, c.args);
    const std::string row = ::testing::PrintToString(c.args);
    EXPECT_TRUE(reading.run) << row;
    EXPECT_EQ(reading.commandLine.options, c.options) << row;
    EXPECT_EQ(reading.commandLine.arguments, c.arguments) << row;
    // Joining the two texts checks in one step that a run leaves both empty.
    EXPECT_EQ(reading.output + reading.error, "") << row;
  }
  EXPECT_TRUE(read(kPlain, {}).run);
}

TEST(ReadOptionsTest, UsageErrorsNameTheArgumentAndPointAtHelp) {
  struct Case {
    const ProgramInfo& program;
    std::vector<std::string_view> args;
    std::string error;
  };
  // An unknown option outranks a wrong number of arguments: "1 2 3 --x" names '--x', not the
  // surplus '2'. It also wins over a --help that comes after it. Behind "--", however, --help and
  // -h are ordinary arguments, so with "1" already taken as AREA they are reported as unexpected.
  const Case cases[] = {
      {kPlain, {"--bogus"}, "plain: unknown option '--bogus'; see 'plain --help'\n"},
      {kPlain, {"-x"}, "plain: unknown option '-x'; see 'plain --help'\n"},
      {kPlain, {"--again"}, "plain: unknown option '--again'; see 'plain --help'\n"},
      {kPlain, {"x"}, "plain: unexpected argument 'x'; see 'plain --help'\n"},
      {kDemo, {}, "demo: missing AREA; see 'demo --help'\n"},
      {kDemo, {"--again"}, "demo: missing AREA; see 'demo --help'\n"},
      {kDemo, {"1", "2"}, "demo: unexpected argument '2'; see 'demo --help'\n"},
      {kDemo, {"--", "1", "--help"}, "demo: unexpected argument '--help'; see 'demo --help'\n"},
      {kDemo, {"--", "1", "-h"}, "demo: unexpected argument '-h'; see 'demo --help'\n"},
      {kDemo, {"1", "2", "3", "--x"}, "demo: unknown option '--x'; see 'demo --help'\n"},
      {kDemo, {"--x", "--help"}, "demo: unknown option '--x'; see 'demo --help'\n"},
  };
  for (const Case& c : cases) {
    const OptionsReading reading = read(c.program, c.args);
    const std::string row = ::testing::PrintToString(c.args);
    EXPECT_FALSE(reading.run) << row;
    EXPECT_EQ(reading.error, c.error) << row;
    EXPECT_EQ(reading.output, "") << row;
    EXPECT_EQ(reading.status, kExitUsage) << row;
  }
}

// An option's value is the next argument, or follows "=" in the same one;
// each is kept, in order, even when it looks like an option.
TEST(ReadOptionsTest, OptionsThatTakeAValue) {
  using Value = CommandLine::Value;
  struct Case {
    std::vector<std::string_view> args;
    std::vector<Value> values;
    std::vector<std::string> options, arguments;
  };
  // Options with a value go to values and not to options, which holds the flags alone. In "--area
  // --header bob" the second word is used up as the value, so no --header flag is recorded.
  // "--area=" gives an empty value, which still counts as given, and the "--" after it makes the
  // last "--area" the TEXT argument.
  const Case cases[] = {
      {{"bob"}, {}, {}, {"bob"}},
      {{"--area", "2", "bob"}, {{"--area", "2"}}, {}, {"bob"}},
      {{"--area=COOKING", "--header", "--area", "1", "bob"},
       {{"--area", "COOKING"}, {"--area", "1"}},
       {"--header"},
       {"bob"}},
      {{"--area", "--header", "bob"}, {{"--area", "--header"}}, {}, {"bob"}},
      {{"--area=", "--", "--area"}, {{"--area", ""}}, {}, {"--area"}},
  };
  for (const Case& c : cases) {
    const OptionsReading reading = read(kValued, c.args);
    const std::string row = ::testing::PrintToString(c.args);
    EXPECT_TRUE(reading.run) << row << reading.error;
    EXPECT_EQ(reading.commandLine.values, c.values) << row;
    EXPECT_EQ(reading.commandLine.options, c.options) << row;
    EXPECT_EQ(reading.commandLine.arguments, c.arguments) << row;
  }
  const CommandLine line = read(kValued, {"--area", "2", "--area", "TECH", "x"}).commandLine;
  EXPECT_EQ(line.valuesOf("--area"), (std::vector<std::string>{"2", "TECH"}));
  // An option without values gives an empty list, not a failure.
  EXPECT_EQ(line.valuesOf("--header"), std::vector<std::string>{});
}

TEST(ReadOptionsTest, AValueMissingOrGivenToAnOptionWithoutOne) {
  struct Case {
    std::vector<std::string_view> args;
    std::string error;
  };
  // --area as the last word has nothing left to take. A flag given "=" is refused as unknown, and
  // the message quotes the whole word, "--header=yes", rather than the part before the sign.
  const Case cases[] = {
      {{"bob", "--area"}, "valued: missing AREA after '--area'; see 'valued --help'\n"},
      {{"--header=yes", "bob"}, "valued: unknown option '--header=yes'; see 'valued --help'\n"},
      {{"--bogus=1", "bob"}, "valued: unknown option '--bogus=1'; see 'valued --help'\n"},
  };
  for (const Case& c : cases) {
    const OptionsReading reading = read(kValued, c.args);
    const std::string row = ::testing::PrintToString(c.args);
    EXPECT_FALSE(reading.run) << row;
    EXPECT_EQ(reading.error, c.error) << row;
    EXPECT_EQ(reading.status, kExitUsage) << row;
  }
}

TEST(ReadOptionsTest, HelpAndVersionAnswerWhateverElseIsGiven) {
  struct Case {
    std::vector<std::string_view> args;
    std::string output;
  };
  // The first of the two requests decides: "-h --version" gives the help, "--version --help" the
  // version. Surplus arguments before the request do not turn it into an error, and an unknown
  // option after it, as in "--version --bogus", is not reported.
  const Case cases[] = {
      {{"--help"}, helpText(kDemo, kGuide)},
      {{"-h"}, helpText(kDemo, kGuide)},
      {{"1", "2", "--help"}, helpText(kDemo, kGuide)},
      {{"--again", "-h", "--version"}, helpText(kDemo, kGuide)},
      {{"--version", "--help"}, versionText(kDemo)},
      {{"--again", "--version", "--bogus"}, versionText(kDemo)},
  };
  for (const Case& c : cases) {
    const OptionsReading reading = read(kDemo, c.args);
    const std::string row = ::testing::PrintToString(c.args);
    EXPECT_FALSE(reading.run) << row;
    EXPECT_EQ(reading.output, c.output) << row;
    EXPECT_EQ(reading.error, "") << row;
    // An answered request ends with status 0, though run is false just as for a usage error.
    EXPECT_EQ(reading.status, 0) << row;
  }
}

// Compares whole pages, so spacing, section order and the final newline all count. Sections with
// an empty list are left out, but Options stays because the help and version entries belong to
// every program.
TEST(HelpTextTest, SaysWhatTheProgramDoesUsesAndReads) {
  EXPECT_EQ(helpText(kDemo, kGuide),
            "Usage: demo [--again] AREA\n"
            "Shows how a command line is read.\n"
            "\n"
            "Arguments:\n"
            "  AREA  the area's number or tag\n"
            "\n"
            "Options:\n"
            "  --again     do it once more\n"
            "  -h, --help  show this help and end\n"
            "  --version   show the program's version and end\n"
            "\n"
            "Files, in the working directory:\n"
            "  MESSAGE.DAT  the area directory\n"
            "\n"
            "Variables:\n"
            "  LPT1  the printer\n"
            "\n"
            "The full guide: /opt/doc/READER.DOC\n"
            "The manual page: man demo\n");
  // The longest entry sets the column of the descriptions: "--area AREA" has 11 characters against
  // 10 for "-h, --help", so they start one column further right than for demo. The usage line puts
  // "..." after an option with a value, since it may be repeated.
  EXPECT_EQ(helpText(kValued, "READER.DOC"),
            "Usage: valued [--area AREA]... [--header] TEXT\n"
            "Takes values.\n"
            "\n"
            "Arguments:\n"
            "  TEXT  the text searched for\n"
            "\n"
            "Options:\n"
            "  --area AREA  search this area only\n"
            "  --header     the headers only\n"
            "  -h, --help   show this help and end\n"
            "  --version    show the program's version and end\n"
            "\n"
            "The full guide: READER.DOC\n"
            "The manual page: man valued\n");
  EXPECT_EQ(helpText(kPlain, "READER.DOC"),
            "Usage: plain\n"
            "Takes nothing.\n"
            "\n"
            "Options:\n"
            "  -h, --help  show this help and end\n"
            "  --version   show the program's version and end\n"
            "\n"
            "The full guide: READER.DOC\n"
            "The manual page: man plain\n");
}

TEST(HelpTextTest, TheVersionIsTheProjects) {
  // regex_match must match the whole text: "1.2.3" passes, "1.2" or "1.2.3-x" does not.
  EXPECT_TRUE(std::regex_match(MB_VERSION, std::regex(R"(\d+\.\d+\.\d+)"))) << MB_VERSION;
  // MB_VERSION must be a string literal, as it is joined to its neighbours at compile time.
  EXPECT_EQ(versionText(kPlain), "plain " MB_VERSION "\n");
}

TEST(CommandLineTest, HasTheOptionsGiven) {
  // Built by hand, so has() is tested without readOptions.
  const CommandLine line{.options = {"--again"}, .arguments = {}};
  EXPECT_TRUE(line.has("--again"));
  EXPECT_FALSE(line.has("--help"));
}

}  // namespace
}  // namespace mb
