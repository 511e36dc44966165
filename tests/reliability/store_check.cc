/*
 * Judges the files that a cut-short run leaves behind against snapshots taken before and after the
 * same run without faults. storeIsSound first checks the records of MESSAGE.DAT, then follows each
 * area's counters to the message files they claim, and last goes the other way, from the completed
 * files back to the claims. filesHoldPrefixes looks at the remaining files one by one and passes
 * over MESSAGE.DAT, so the two checks complement each other. Both return at the first mismatch
 * with a message that describes it.
 */
#include "tests/reliability/store_check.h"

#include <algorithm>
#include <set>
#include <vector>

#include "base/area_directory.h"
#include "base/failure.h"
#include "base/message_file.h"
#include "base/ring_walk.h"
#include "base/testing/area_files.h"
#include "importer/import_record.h"

namespace mb::reliability {

namespace {

// A path that is not in the snapshot reads as empty, so a caller cannot tell a missing file from
// an empty one.
std::string fileIn(const Snapshot& files, const std::string& path) {
  auto it = files.find(path);
  return it == files.end() ? std::string() : it->second;
}

bool isMessageFile(const std::string& path) { return path.ends_with(".MSG"); }

// The host path of a slot's file (the names the programs build use
// backslashes).
std::string slotPath(const AreaRecord& area, int slot) {
  std::string name = messageFileName(area.dirPrefix(), slot);
  std::replace(name.begin(), name.end(), '\\', '/');
  return name;
}

// The slots after lastRead up to lastMessage along the ring; none when
// they are equal. Not the reader's walk of the unread: with lastRead 0
// that is the whole ring, slots never filed included, while a claim
// demands a file, so it starts after slot 0 itself.
std::vector<int> claimedSlots(const AreaRecord& area) {
  std::vector<int> slots;
  if (area.lastRead == area.lastMessage) return slots;
  // With lastRead 2, lastMessage 1 and maxMessages 3 the walk passes the end of the ring and gives
  // slots 3 and 1.
  RingWalk walk = RingWalk::after(area.lastRead, area.lastMessage, area.maxMessages);
  while (!walk.ended()) slots.push_back(walk.advance());
  return slots;
}

// The prefix itself is dropped: only whether dirPrefix throws a Failure counts. Another kind of
// exception would pass through to the test.
bool hasMarker(const AreaRecord& area) {
  try {
    area.dirPrefix();
    return true;
  } catch (const Failure&) {
    return false;
  }
}

::testing::AssertionResult recordsAreWhole(const std::string& bytes,
                                           const std::vector<AreaRecord>& whole) {
  if (bytes.size() % kRecordLength != 0) {
    return ::testing::AssertionFailure()
           << "MESSAGE.DAT is " << bytes.size() << " bytes: no whole number of records";
  }
  std::vector<AreaRecord> areas = testing::wholeAreas(bytes);
  // Fewer areas are accepted, since the run may have stopped before it created the last one. More
  // are not, which also keeps whole[n] below within bounds.
  if (areas.size() > whole.size()) {
    return ::testing::AssertionFailure()
           << "MESSAGE.DAT holds " << areas.size() << " areas, the fault-free run " << whole.size();
  }
  for (size_t n = 0; n < areas.size(); ++n) {
    if (!hasMarker(areas[n]) || areas[n].areaId != whole[n].areaId ||
        areas[n].areaDir != whole[n].areaDir) {
      return ::testing::AssertionFailure()
             << "area " << n + 1 << " is not that of the fault-free run: [" << areas[n].areaId
             << "] in [" << areas[n].areaDir << "]";
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace

::testing::AssertionResult storeIsSound(const testing::TestPlatform& test,
                                        const ExpectedFiles& expectedFiles) {
  const Snapshot& before = expectedFiles.before;
  const Snapshot& after = expectedFiles.after;
  std::string bytes = test.readFile(kAreaDirectoryName);
  if (auto whole = recordsAreWhole(bytes, testing::wholeAreas(fileIn(after, kAreaDirectoryName)));
      !whole) {
    return whole;
  }
  std::set<std::string> claimed;
  // Counted across all areas, not per area: the whole store may hold one incomplete message.
  int cut = 0;
  int number = 0;
  for (const AreaRecord& area : testing::wholeAreas(bytes)) {
    ++number;
    for (int slot : claimedSlots(area)) {
      std::string path = slotPath(area, slot);
      claimed.insert(path);
      if (!after.count(path) || !test.exists(path)) {
        return ::testing::AssertionFailure()
               << "area " << number << " claims slot " << slot << ", but " << path
               << (test.exists(path) ? " is no file of the fault-free run" : " is missing");
      }
      std::string held = test.readFile(path);
      if (held == after.at(path)) continue;
      // The message being written when the run was cut short.
      if (slot != area.lastMessage || ++cut > 1 || !after.at(path).starts_with(held)) {
        return ::testing::AssertionFailure()
               << "area " << number << " claims slot " << slot << ", but " << path
               << " is incomplete (" << held.size() << " of " << after.at(path).size() << " bytes)";
      }
    }
  }
  for (const auto& [path, filed] : after) {
    // Messages that the run left unchanged are exempt, as old read ones are rightly claimed by no
    // counters. A file only partly written is exempt through the comparison with filed.
    bool filedByTheRun = isMessageFile(path) && fileIn(before, path) != filed;
    if (filedByTheRun && test.exists(path) && test.readFile(path) == filed &&
        !claimed.count(path)) {
      return ::testing::AssertionFailure()
             << path << " was filed whole, but no area's counters claim it";
    }
  }
  return ::testing::AssertionSuccess();
}

Snapshot withoutImportRecord(Snapshot snapshot) {
  snapshot.erase(importer::kRecordName);
  return snapshot;
}

::testing::AssertionResult filesHoldPrefixes(const testing::TestPlatform& test,
                                             const ExpectedFiles& expectedFiles) {
  // Walks the files that exist now, so one that is missing altogether is not reported here.
  for (const auto& [path, held] : test.files()) {
    if (path == kAreaDirectoryName) continue;
    // The import record is replaced whole: any record, or the new one
    // not yet renamed, is what a cut-off run may leave.
    if (path.starts_with(importer::kRecordName)) continue;
    auto was = expectedFiles.before.find(path);
    if (was != expectedFiles.before.end() && was->second == held) continue;
    auto whole = expectedFiles.after.find(path);
    // An empty file passes if the fault-free run leaves a file of that name; a name it does not
    // leave fails whatever the file holds.
    if (whole == expectedFiles.after.end() || !whole->second.starts_with(held)) {
      return ::testing::AssertionFailure()
             << path << " holds " << held.size()
             << " bytes that are not the beginning of what the fault-free run writes";
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace mb::reliability
