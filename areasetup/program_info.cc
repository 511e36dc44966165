#include "areasetup/program_info.h"

namespace areasetup {

namespace {

constexpr mb::Explained kFiles[] = {
    {"MESSAGE.DAT", "the area directory: made when missing, areas added and edited"},
};

constexpr mb::Explained kVariables[] = {
    mb::kCharacterSetVariables,
};

}  // namespace

const mb::ProgramInfo& programInfo() {
  static constexpr mb::ProgramInfo kInfo{
      .name = "areasetup",
      .summary = "Defines and edits the areas of the message base.",
      .files = kFiles,
      .variables = kVariables,
  };
  return kInfo;
}

}  // namespace areasetup
