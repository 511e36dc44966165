/*
 * Pairs the file system's reader for dirPrefix with a function that steps its own copy of the walk
 * and names each slot's file.
 */
#include "base/ring_read_ahead.h"

#include <memory>
#include <utility>

#include "base/message_file.h"

namespace mb {

std::optional<ReadAhead> ringReadAhead(FileSystem& fileSystem, const std::string& dirPrefix,
                                       RingWalk walk, size_t depth, size_t readers) {
  std::unique_ptr<WholeFileReader> reader = fileSystem.wholeFileReader(dirPrefix);
  if (!reader) return std::nullopt;
  auto nextName = [walk]() mutable -> std::optional<std::string> {
    if (walk.ended()) return std::nullopt;
    return messageFileName("", walk.advance());
  };
  // Built in place, because a ReadAhead can be neither copied nor moved.
  return std::optional<ReadAhead>(std::in_place, std::move(reader), nextName, depth, readers);
}

}  // namespace mb
