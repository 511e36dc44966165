/*
 * Gathers the constant tables of files, options and environment variables into one ProgramInfo,
 * handed out by reference to describe the importer on its command line.
 */
#include "importer/program_info.h"

namespace importer {

namespace {

constexpr mb::Explained kFiles[] = {
    {"MESSAGE.DAT", "the area directory: read, updated and extended"},
    {"MSGINPUT.DAT", "the packet, read only"},
    {"DIRECTORY/N.MSG", "the message files of each area"},
    {"MESSAGE.LOG", "one line added by each completed run"},
    {"OVERFLOW.TXT", "the messages sent there at the overflow question"},
    {"IMPORTED.DAT", "how far the packet is filed, so that no message is filed twice"},
};

// The option name comes from the header, so code that tests for the option can share this one
// spelling.
constexpr mb::Explained kOptions[] = {
    {kAgainOption, "import the packet even if IMPORTED.DAT says it was imported"},
};

constexpr mb::Explained kVariables[] = {
    {"MYNAME", "your name, then / and a second name: mail to either is listed as new"},
    mb::kCharacterSetVariables,
};

}  // namespace

const mb::ProgramInfo& programInfo() {
  // Static storage keeps the returned reference valid after the call, and each call gives the same
  // object.
  static constexpr mb::ProgramInfo kInfo{
      .name = "importer",
      .summary = "Files the captured packet MSGINPUT.DAT into the areas of the message base.",
      .options = kOptions,
      .files = kFiles,
      .variables = kVariables,
  };
  return kInfo;
}

}  // namespace importer
