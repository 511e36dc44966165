/*
 * Runs the exporter on streams, handing it the platform, the two sinks for output and errors, and
 * the first argument.
 */
#include "areaexport/areaexport.h"
#include "areaexport/program_info.h"
#include "base/posix/stream_main.h"

int main(int argc, char** argv) {
  return mb::runOnStreams(
      areaexport::programInfo(), argc, argv,
      [](mb::Platform& platform, const mb::CommandLine& commandLine, mb::DeviceSink& output,
         mb::DeviceSink& errors) {
        return areaexport::run(platform, {output, errors}, commandLine.arguments.at(0));
      });
}
