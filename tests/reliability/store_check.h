// What a message base must look like after a run that a fault or an
// interrupt cut short, judged against the same run without one.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "base/testing/test_platform.h"

namespace mb::reliability {

using testing::Snapshot;
// The files without the importer's record of how far it filed the packet.
Snapshot withoutImportRecord(Snapshot snapshot);

// The files of a run's message base before the run, and after the same
// run without faults.
struct ExpectedFiles {
  Snapshot before;
  Snapshot after;
};

// MESSAGE.DAT holds whole records, each the area of that number in the
// fault-free run with its directory marker; every slot that an area's
// counters claim (lastRead + 1 to lastMessage along its ring) holds the
// complete message file of the fault-free run, except at most one in the
// whole store: the newest of its area, cut short; and every message file
// the run completed is claimed.
::testing::AssertionResult storeIsSound(const testing::TestPlatform& test,
                                        const ExpectedFiles& expectedFiles);

// Every file but MESSAGE.DAT holds what it held before the run or the
// beginning of what the fault-free run leaves in it: what was written is
// kept, nothing else is written.
::testing::AssertionResult filesHoldPrefixes(const testing::TestPlatform& test,
                                             const ExpectedFiles& expectedFiles);

}  // namespace mb::reliability
