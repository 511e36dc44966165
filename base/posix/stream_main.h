// main() of a program whose product goes to standard output: it draws no
// console and reads no keys, so that its output can be redirected or
// piped whole.
#pragma once

#include <functional>

#include "base/platform.h"
#include "base/program_options.h"

namespace mb {

using StreamRun = std::function<int(Platform& platform, const CommandLine& commandLine,
                                    DeviceSink& output, DeviceSink& errors)>;

// runProgram, then under the lock SIGINT, SIGTERM and SIGHUP noted and
// the program run with standard output and standard error as byte
// sinks; the program writes its lines to standard error as toldLines.
// Write failures are failures of their errno; when the reader of
// standard output goes away, the run ends as a pipe's writer ends,
// quietly, with status 128 + SIGPIPE.
int runOnStreams(const ProgramInfo& program, int argc, char** argv, const StreamRun& run);

}  // namespace mb
