/*
 * Describes areaexport in constant tables, gathered into one ProgramInfo that programInfo hands
 * out by reference.
 */
#include "areaexport/program_info.h"

namespace areaexport {

namespace {

constexpr mb::Explained kArguments[] = {
    {"AREA", "the area's number as the reader's menu shows it, or its tag"},
};

constexpr mb::Explained kFiles[] = {
    {"MESSAGE.DAT", "the area directory, read only"},
    {"DIRECTORY/N.MSG", "the message files of the area, read only"},
};

}  // namespace

const mb::ProgramInfo& programInfo() {
  // Static, so that the reference stays valid after the return; being constexpr, it needs no
  // set-up at run time.
  static constexpr mb::ProgramInfo kInfo{
      .name = "areaexport",
      .summary =
          "Writes the messages of one area to standard output as a mailbox (mboxrd), "
          "the oldest first.",
      .arguments = kArguments,
      .files = kFiles,
      .use = mb::BaseUse::kReads,
  };
  return kInfo;
}

}  // namespace areaexport
