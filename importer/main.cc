#include "importer/importer.h"
#include "base/posix/posix_main.h"

int main() { return mb::runOnTerminal(importer::run); }
