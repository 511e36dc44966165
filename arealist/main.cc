/*
 * Runs the area lister on the terminal under its own program description.
 */
#include "arealist/arealist.h"
#include "arealist/program_info.h"
#include "base/posix/posix_main.h"

int main(int argc, char** argv) {
  return mb::runOnTerminal(arealist::programInfo(), argc, argv, arealist::run);
}
