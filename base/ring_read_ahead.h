// A ring's message files read ahead in the walk's order, for the programs
// that go over every kept message: the opens and reads overlap the work
// on the files already read.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "base/platform.h"
#include "base/read_ahead.h"
#include "base/ring_walk.h"

namespace mb {

// The files of walk's slots under dirPrefix, where the file system can
// read them ahead; none where it cannot. A file the read-ahead does not
// deliver is the caller's to open the usual way, which tells what
// became of it.
std::optional<ReadAhead> ringReadAhead(FileSystem& fileSystem, const std::string& dirPrefix,
                                       RingWalk walk, size_t depth, size_t readers);

}  // namespace mb
