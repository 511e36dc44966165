#include "areasearch/program_info.h"

namespace areasearch {

namespace {

constexpr mb::Explained kOptions[] = {
    {"--area", "search this area only (its number or its tag); may be given again", "AREA"},
    {"--header", "search the sender, the addressee and the subject only"},
};

constexpr mb::Explained kArguments[] = {
    {"TEXT", "the text to find, letter case and accents as typed or not"},
};

constexpr mb::Explained kFiles[] = {
    {"MESSAGE.DAT", "the area directory, read only"},
    {"DIRECTORY/N.MSG", "the message files of the areas, read only"},
};

}  // namespace

const mb::ProgramInfo& programInfo() {
  static constexpr mb::ProgramInfo kInfo{
      .name = "areasearch",
      .summary =
          "Prints a line for each message that contains the text: area number, tag, slot, "
          "date, sender and subject, separated by tabs.",
      .options = kOptions,
      .arguments = kArguments,
      .files = kFiles,
      .statuses = {.refused = kExitTrouble, .failed = kExitTrouble},
      .use = mb::BaseUse::kReads,
  };
  return kInfo;
}

}  // namespace areasearch
