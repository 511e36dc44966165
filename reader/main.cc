#include "reader/reader.h"
#include "base/posix/posix_main.h"

int main() { return mb::runOnTerminal(reader::run); }
