/*
 * Describes the lister in constant tables, gathered into one ProgramInfo that programInfo hands
 * out by reference.
 */
#include "arealist/program_info.h"

namespace arealist {

namespace {

constexpr mb::Explained kFiles[] = {
    {"MESSAGE.DAT", "the area directory, read only"},
};

constexpr mb::Explained kVariables[] = {
    mb::kCharacterSetVariables,
};

}  // namespace

const mb::ProgramInfo& programInfo() {
  // Static, so that the reference outlives the call.
  static constexpr mb::ProgramInfo kInfo{
      .name = "arealist",
      .summary = "Lists every area of the message base with its counters.",
      .files = kFiles,
      .variables = kVariables,
      .use = mb::BaseUse::kReads,
  };
  return kInfo;
}

}  // namespace arealist
