#include "areasearch/areasearch.h"
#include "areasearch/program_info.h"
#include "base/posix/stream_main.h"

int main(int argc, char** argv) {
  return mb::runOnStreams(areasearch::programInfo(), argc, argv,
                          [](mb::Platform& platform, const mb::CommandLine& commandLine,
                             mb::DeviceSink& output, mb::DeviceSink& errors) {
                            const areasearch::Query query{
                                .text = commandLine.arguments.at(0),
                                .areas = commandLine.valuesOf("--area"),
                                .scope = commandLine.has("--header")
                                             ? mb::SearchScope::kHeaders
                                             : mb::SearchScope::kWholeMessage,
                            };
                            return areasearch::run(platform, {output, errors}, query);
                          });
}
