// The import driver: start-up, one pass over the packet's lines, and the
// end of a normal run.
#pragma once

#include <string>
#include <string_view>

#include "importer/import_state.h"

namespace importer {

struct UserNames {
  std::string myName;
  std::string myAlias;
};

// The names in MYNAME: the text before and after its first "/"; a name
// that is not given is the character 255, which no addressee holds.
UserNames userNamesOf(std::string_view myname);

// The whole run from start-up to the new-mail summary; returns the exit
// status. Failures go to the caller's handler. With again the packet is
// imported whatever the import record says.
int importPacket(ImportState& state, bool again);

}  // namespace importer
