/*
 * Holds the constant tables of files and environment variables that describe the program, and
 * hands them out as one structure.
 */
#include "reader/program_info.h"

namespace reader {

namespace {

constexpr mb::Explained kFiles[] = {
    {"MESSAGE.DAT", "the area directory: read, and where you stopped reading kept"},
    {"DIRECTORY/N.MSG", "the message files of each area, read only"},
};

constexpr mb::Explained kVariables[] = {
    {"LPT1", "where P prints: a file or device, or |command; unset, the spooler lp"},
    mb::kCharacterSetVariables,
};

}  // namespace

const mb::ProgramInfo& programInfo() {
  // Static, so the reference returned stays valid after the call, as do the tables it refers to.
  static constexpr mb::ProgramInfo kInfo{
      .name = "loriket",
      .summary = "Reads, saves and prints the messages of the areas of the message base.",
      .files = kFiles,
      .variables = kVariables,
      .use = mb::BaseUse::kReadsOne,
  };
  return kInfo;
}

}  // namespace reader
