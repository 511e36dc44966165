#pragma once

#include <string>
#include <vector>

#include "base/message_search.h"
#include "base/platform.h"

namespace areasearch {

// What the command line asks for.
struct Query {
  std::string text;
  std::vector<std::string> areas;  // as named, by number or tag; none for all
  mb::SearchScope scope = mb::SearchScope::kWholeMessage;
};

// Standard output takes a line for each hit and nothing else; standard
// error the lines about what could not be read.
struct SearchStreams {
  mb::DeviceSink& hits;
  mb::DeviceSink& errors;
};

// Searches the areas in area order, each in ring order from the oldest,
// and writes a line for each hit. A file that cannot be read is told and
// passed over. Returns kExitFound, kExitNotFound or kExitTrouble; nothing
// is created or changed.
int run(mb::Platform& platform, SearchStreams streams, const Query& query);

}  // namespace areasearch
