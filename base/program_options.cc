/*
 * Turns a program's arguments into a command line to run with, an answer for standard output, or a
 * usage error. readOptions walks the arguments once against the tables in ProgramInfo and stops at
 * the first answer or bad option; surplus and missing positional arguments are judged after the
 * walk. The help is built from the same tables, so an option added there is both accepted and
 * explained. Nothing is printed here: the caller gets the text and status in an OptionsReading.
 */
#include "base/program_options.h"

#include <algorithm>
#include <optional>

#include "base/told_lines.h"

namespace mb {

namespace {

constexpr std::string_view kHelp = "--help";
constexpr std::string_view kShortHelp = "-h";
constexpr std::string_view kVersion = "--version";
// Only the help reads this table; readOptions compares with the constants above, so another answer
// needs a change in both places.
constexpr Explained kAnswers[] = {
    {"-h, --help", "show this help and end"},
    {kVersion, "show the program's version and end"},
};

// The pointer leads into the program's own table and is null when the name is not there.
const Explained* ownOption(const ProgramInfo& program, std::string_view arg) {
  auto found = std::ranges::find(program.options, arg, &Explained::name);
  return found == program.options.end() ? nullptr : &*found;
}

// "--area=AREA": the option's name and its value.
std::pair<std::string_view, std::optional<std::string_view>> splitValue(std::string_view arg) {
  // Only the first equals sign splits: "--area=a=b" gives "--area" and "a=b". "--area=" gives an
  // empty value, which differs from no value at all, and "-x=1" stays whole.
  size_t equals = arg.find('=');
  if (!arg.starts_with("--") || equals == std::string_view::npos) return {arg, std::nullopt};
  return {arg.substr(0, equals), arg.substr(equals + 1)};
}

// "--" ends the options, so that an argument may start with a dash.
bool looksLikeOption(std::string_view arg) { return arg.size() > 1 && arg[0] == '-'; }

OptionsReading answer(std::string output) {
  OptionsReading reading;
  reading.output = std::move(output);
  return reading;
}

OptionsReading usageError(const ProgramInfo& program, std::string_view what) {
  OptionsReading reading;
  reading.error = toldLines(program.name,
                            std::string(what) + "; see '" + std::string(program.name) + " --help'");
  reading.status = kExitUsage;
  return reading;
}

std::string quoted(std::string_view arg) { return "'" + std::string(arg) + "'"; }

// A title and its names in a column, each with its meaning beside it.
void appendSection(std::string& text, std::string_view title, std::span<const Explained> lines) {
  if (lines.empty()) return;
  size_t width = 0;
  for (const Explained& e : lines) width = std::max(width, e.name.size());
  text += "\n" + std::string(title) + "\n";
  for (const Explained& e : lines) {
    // The width is that of the longest name, so the subtraction cannot wrap. Beside "-h, --help"
    // (10 characters), "--version" (9) is followed by 10 - 9 + 2 = 3 spaces.
    text += "  " + std::string(e.name) + std::string(width - e.name.size() + 2, ' ') +
            std::string(e.meaning) + "\n";
  }
}

// "--area AREA" for an option that takes a value.
std::string spelled(const Explained& option) {
  std::string text(option.name);
  if (!option.value.empty()) text += " " + std::string(option.value);
  return text;
}

std::string usageLine(const ProgramInfo& program) {
  std::string line = "Usage: " + std::string(program.name);
  for (const Explained& o : program.options) {
    // The dots mark an option that may be repeated: "[--area AREA]..." against a plain
    // "[--again]".
    line += " [" + spelled(o) + "]" + (o.value.empty() ? "" : "...");
  }
  for (const Explained& a : program.arguments) line += " " + std::string(a.name);
  return line + "\n";
}

}  // namespace

bool CommandLine::has(std::string_view option) const {
  return std::ranges::find(options, option) != options.end();
}

std::vector<std::string> CommandLine::valuesOf(std::string_view option) const {
  std::vector<std::string> found;
  for (const Value& v : values) {
    if (v.option == option) found.push_back(v.value);
  }
  return found;
}

// Options are taken in order; an argument too many is only reported once
// none of them asks for the help or the version.
OptionsReading readOptions(const ProgramInfo& program, std::span<const std::string_view> args,
                           std::string_view guide) {
  OptionsReading reading;
  std::optional<std::string_view> unexpected;
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    const auto [name, joined] = splitValue(arg);
    // After "--" no option is looked up, so every later argument falls through to the positional
    // branches.
    const Explained* own = optionsEnded ? nullptr : ownOption(program, name);
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && (arg == kHelp || arg == kShortHelp)) {
      // Whichever comes first wins: "--help --bad" shows the help, while "--bad --help" is a usage
      // error.
      return answer(helpText(program, guide));
    } else if (!optionsEnded && arg == kVersion) {
      return answer(versionText(program));
    } else if (own && !own->value.empty()) {
      // An empty joined value, as in "--area=", counts as given; only a bare option at the very
      // end lacks one.
      if (!joined && i + 1 == args.size()) {
        return usageError(program, "missing " + std::string(own->value) + " after " + quoted(name));
      }
      // Without a joined value the next argument is consumed whatever it looks like, so "--area
      // --help" stores "--help" as the area.
      reading.commandLine.values.push_back(
          {std::string(name), std::string(joined ? *joined : args[++i])});
    } else if (own && !joined) {
      // A repeated option is kept once. One given a value it does not take, such as "--again=1",
      // misses this branch and is reported as unknown below.
      if (!reading.commandLine.has(arg)) reading.commandLine.options.emplace_back(arg);
    } else if (!optionsEnded && looksLikeOption(arg)) {
      return usageError(program, "unknown option " + quoted(arg));
    } else if (reading.commandLine.arguments.size() < program.arguments.size()) {
      reading.commandLine.arguments.emplace_back(arg);
    } else if (!unexpected) {
      // The first surplus argument is the one named in the error, but the walk goes on, so a later
      // unknown option is reported instead.
      unexpected = arg;
    }
  }
  if (unexpected) return usageError(program, "unexpected argument " + quoted(*unexpected));
  // The count given is also the index of the first one missing: with one of two given,
  // arguments[1] is named.
  const size_t given = reading.commandLine.arguments.size();
  if (given < program.arguments.size()) {
    return usageError(program, "missing " + std::string(program.arguments[given].name));
  }
  reading.run = true;
  return reading;
}

std::string helpText(const ProgramInfo& program, std::string_view guide) {
  // Explained holds only views, so these strings must outlive the options list. They are all made
  // before any view is taken, since growth of the vector would move them.
  std::vector<std::string> spellings;
  for (const Explained& o : program.options) spellings.push_back(spelled(o));
  std::vector<Explained> options;
  for (size_t i = 0; i < spellings.size(); ++i) {
    options.push_back({spellings[i], program.options[i].meaning});
  }
  options.insert(options.end(), std::begin(kAnswers), std::end(kAnswers));
  std::string text = usageLine(program) + std::string(program.summary) + "\n";
  appendSection(text, "Arguments:", program.arguments);
  appendSection(text, "Options:", options);
  appendSection(text, "Files, in the working directory:", program.files);
  appendSection(text, "Variables:", program.variables);
  text += "\nThe full guide: " + std::string(guide) + "\nThe manual page: man " +
          std::string(program.name) + "\n";
  return text;
}

std::string versionText(const ProgramInfo& program) {
  // MB_VERSION is joined to its neighbours at compile time, so it has to be a string literal.
  return std::string(program.name) + " " MB_VERSION "\n";
}

}  // namespace mb
