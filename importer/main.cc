#include "base/posix/posix_main.h"
#include "importer/importer.h"

int main() { return mb::runOnTerminal(importer::run); }
