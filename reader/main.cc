#include "base/posix/posix_main.h"
#include "reader/reader.h"

int main() { return mb::runOnTerminal(reader::run); }
