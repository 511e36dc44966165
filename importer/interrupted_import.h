// The next step after an import cut off by a signal: how far it came in
// the packet, counted in messages from the packet's start (the runs cut
// off before included), and that another run finishes it.
#pragma once

#include "importer/import_state.h"

namespace importer {

struct MessageCount {
  int before = 0;  // messages that start before the offset
  int total = 0;
};

// The packet's start lines, read by a File of its own with the run's
// line ends: all of them, and those before offset.
MessageCount countMessages(ImportState& state, int64_t offset);

// "interrupted after N of the packet's M messages; run importer again to
// finish", N up to the point the next run goes on from. Nothing while
// the packet is not open.
void tellInterrupted(ImportState& state);

}  // namespace importer
