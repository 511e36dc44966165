/*
 * Builds the lines for a missing message base, a missing file and a failure, and the tell
 * functions pass them to platform.notes. failureWords is the common part of tellFailure and
 * readingFailureLine.
 */
#include "base/next_steps.h"

#include <string>

namespace mb {

std::string noMessageBase(Platform& platform) {
  return "no message base in " + platform.environment.workingDirectory() +
         "; define its areas with areasetup";
}

void tellNoMessageBase(Platform& platform) { platform.notes.tell(noMessageBase(platform)); }

void tellMissingFile(Platform& platform, std::string_view name) {
  platform.notes.tell("no " + std::string(name) + " in " + platform.environment.workingDirectory());
}

void tellFailure(Platform& platform, const Failure& failure) {
  if (!failure.file.empty()) platform.notes.tell(failureWords(failure));
}

std::string failureWords(const Failure& failure) {
  if (failure.reason.empty()) return failure.doing;
  return failure.doing + ": " + failure.reason;
}

std::string readingFailureLine(const Failure& failure) {
  // Works on a copy because the doing is replaced for a failure on a file; one on no file keeps
  // its own.
  Failure told = failure;
  if (!failure.file.empty()) told.doing = "reading " + failure.file;
  return "Error " + std::to_string(failure.code) + " " + failureWords(told);
}

}  // namespace mb
