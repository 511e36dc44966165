#include "areasetup/areasetup.h"
#include "base/posix/posix_main.h"

int main() { return mb::runOnTerminal(areasetup::run); }
