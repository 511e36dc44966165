#include "arealist/arealist.h"
#include "base/posix/posix_main.h"

int main() { return mb::runOnTerminal(arealist::run); }
