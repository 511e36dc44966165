// What the run holds to keep its import record (kept_record.h): the point
// to go on from, the digest of the packet as its lines are read, the
// answers given and how IMPORTED.DAT stands.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/digest.h"
#include "base/platform.h"
#include "importer/import_record.h"
#include "importer/resumable_state.h"

namespace importer {

// The point to go on from: the state just before the message now being
// read began, and how far there what only grows had grown.
struct MessagePoint {
  int64_t position = 0;  // of its start line in the packet
  ResumableState resumable;
  size_t newMailLength = 0;
  size_t answers = 0;
  int64_t overflowLength = 0;
};

struct KeptRecord {
  int64_t packetLength = 0;
  mb::LineEnds lineEnds = mb::LineEnds::kCarriageReturn;
  // The digest of the packet as far as a record's point asked for.
  mb::Digest digest;
  // The bytes that the reading of lines took last, and the digests of the
  // packet before and through them, while that reading has gone through
  // every byte from the first.
  int64_t tappedAt = 0;
  std::string_view tapped;
  mb::Digest beforeTapped;
  mb::Digest throughTapped;
  bool tappedWhole = true;
  // The packet read again, through a handle of its own, for bytes that
  // are no longer held.
  std::unique_ptr<mb::FileHandle> packet;
  std::string chunk;  // the bytes read again
  MessagePoint point;
  std::optional<int64_t> logLength;
  std::vector<Answer> answers;
  size_t replayNext = 0;  // answers from here on are given again
  size_t replayEnd = 0;
  int64_t lineStart = 0;  // of the packet line read last
  // Whether the next record goes at the end of IMPORTED.DAT (a fresh
  // import writes the file afresh first), and the bytes the file holds.
  bool appending = false;
  size_t recordFileLength = 0;
};

}  // namespace importer
