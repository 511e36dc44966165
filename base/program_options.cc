#include "base/program_options.h"

#include <algorithm>
#include <optional>

#include "base/told_lines.h"

namespace mb {

namespace {

constexpr std::string_view kHelp = "--help";
constexpr std::string_view kShortHelp = "-h";
constexpr std::string_view kVersion = "--version";
constexpr Explained kAnswers[] = {
    {"-h, --help", "show this help and end"},
    {kVersion, "show the program's version and end"},
};

bool isOwnOption(const ProgramInfo& program, std::string_view arg) {
  return std::ranges::any_of(program.options, [arg](const Explained& o) { return o.name == arg; });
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
    text += "  " + std::string(e.name) + std::string(width - e.name.size() + 2, ' ') +
            std::string(e.meaning) + "\n";
  }
}

std::string usageLine(const ProgramInfo& program) {
  std::string line = "Usage: " + std::string(program.name);
  for (const Explained& o : program.options) line += " [" + std::string(o.name) + "]";
  for (const Explained& a : program.arguments) line += " " + std::string(a.name);
  return line + "\n";
}

}  // namespace

bool CommandLine::has(std::string_view option) const {
  return std::ranges::find(options, option) != options.end();
}

// Options are taken in order; an argument too many is only reported once
// none of them asks for the help or the version.
OptionsReading readOptions(const ProgramInfo& program, std::span<const std::string_view> args,
                           std::string_view guide) {
  OptionsReading reading;
  std::optional<std::string_view> unexpected;
  bool optionsEnded = false;
  for (std::string_view arg : args) {
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && (arg == kHelp || arg == kShortHelp)) {
      return answer(helpText(program, guide));
    } else if (!optionsEnded && arg == kVersion) {
      return answer(versionText(program));
    } else if (!optionsEnded && isOwnOption(program, arg)) {
      if (!reading.commandLine.has(arg)) reading.commandLine.options.emplace_back(arg);
    } else if (!optionsEnded && looksLikeOption(arg)) {
      return usageError(program, "unknown option " + quoted(arg));
    } else if (reading.commandLine.arguments.size() < program.arguments.size()) {
      reading.commandLine.arguments.emplace_back(arg);
    } else if (!unexpected) {
      unexpected = arg;
    }
  }
  if (unexpected) return usageError(program, "unexpected argument " + quoted(*unexpected));
  const size_t given = reading.commandLine.arguments.size();
  if (given < program.arguments.size()) {
    return usageError(program, "missing " + std::string(program.arguments[given].name));
  }
  reading.run = true;
  return reading;
}

std::string helpText(const ProgramInfo& program, std::string_view guide) {
  std::vector<Explained> options(program.options.begin(), program.options.end());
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
  return std::string(program.name) + " " MB_VERSION "\n";
}

}  // namespace mb
