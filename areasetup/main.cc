/*
 * Hands the program's description and its run function to the terminal runner.
 */
#include "areasetup/areasetup.h"
#include "areasetup/program_info.h"
#include "base/posix/posix_main.h"

int main(int argc, char** argv) {
  return mb::runOnTerminal(areasetup::programInfo(), argc, argv, areasetup::run);
}
