/*
 * Runs the reader on the terminal and returns its exit status.
 */
#include "base/posix/posix_main.h"
#include "reader/program_info.h"
#include "reader/reader.h"

int main(int argc, char** argv) {
  return mb::runOnTerminal(reader::programInfo(), argc, argv, reader::run);
}
