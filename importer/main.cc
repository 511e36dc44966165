/*
 * Runs the importer's command on the terminal; its result is the exit status.
 */
#include "base/posix/posix_main.h"
#include "importer/importer.h"
#include "importer/program_info.h"

int main(int argc, char** argv) {
  return mb::runOnTerminal(importer::programInfo(), argc, argv, importer::runCommand);
}
