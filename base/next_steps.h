// The lines that say what to do next, told on standard error once the
// run is over (Notes): where the message base or the packet is missing,
// and what failed, on which file, and why.
#pragma once

#include "base/failure.h"
#include "base/platform.h"

namespace mb {

// "no message base in DIR; define its areas with areasetup", told, or
// for a program that writes its own lines, the words alone.
void tellNoMessageBase(Platform& platform);
std::string noMessageBase(Platform& platform);

// "no NAME in DIR", for a file that the program needs and the working
// directory lacks.
void tellMissingFile(Platform& platform, std::string_view name);

// For a failure on a file: what was being done, with the file as the
// program named it, then ": " and the system's reason when it gave one
// ("writing MAIL\A1\46.MSG: No space left on device"). Nothing for a
// failure on no file.
void tellFailure(Platform& platform, const Failure& failure);

// The same words without the telling, for a program that writes its own
// lines: the doing, and ": " with the reason when there is one.
std::string failureWords(const Failure& failure);

// The one line of a program that only reads the files it names, so that
// a failure on one of them (its opening too) is the reading of it:
// "Error 76 reading MAIL\ECHO1\1.MSG: No such file or directory".
std::string readingFailureLine(const Failure& failure);

}  // namespace mb
