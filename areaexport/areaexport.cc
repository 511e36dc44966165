#include "areaexport/areaexport.h"

#include <cstddef>
#include <optional>
#include <string>

#include "areaexport/message_export.h"
#include "areaexport/program_info.h"
#include "base/area_choice.h"
#include "base/message_file.h"
#include "base/next_steps.h"
#include "base/ring_read_ahead.h"
#include "base/ring_walk.h"
#include "base/told_lines.h"

namespace areaexport {

namespace {

void tell(ExportState& state, const std::string& text) {
  state.streams.errors.write(mb::toldLines(programInfo().name, text));
}

constexpr size_t kReadAheadFiles = 32;
constexpr size_t kReadingThreads = 3;

// False for an empty slot. A file read ahead is parsed from its bytes,
// the same as from the disk; any other is opened the usual way, which
// tells what became of it.
bool readSlot(ExportState& state, int slot, const std::string& name, const std::string* readAhead) {
  mb::File file = readAhead ? state.session.files().openBytes(name, *readAhead)
                            : state.session.files().openIfFound(name);
  if (!file.isOpen()) return false;
  exportMessage(state, file, slot);
  file.close();
  return true;
}

void exportSlot(ExportState& state, int slot, const std::string* readAhead) {
  std::string name = mb::messageFileName(state.dirPrefix, slot);
  if (!mb::whileDoing("reading", name, [&] { return readSlot(state, slot, name, readAhead); })) {
    return;
  }
  // A message at a time: memory stays flat, and a failure later leaves
  // every message before it written.
  mb::whileDoing("writing the mailbox", [&] { state.streams.mbox.write(state.message); });
}

// The kept messages, the oldest first, as the reader walks the ring;
// empty slots are passed over. The files are read ahead where the file
// system can, so that the opens and reads overlap the conversion.
void exportRing(ExportState& state) {
  mb::RingWalk walk = mb::RingWalk::oldestFirst(state.area.lastMessage, state.area.maxMessages);
  std::optional<mb::ReadAhead> ahead = mb::ringReadAhead(
      state.session.platform().fileSystem, state.dirPrefix, walk, kReadAheadFiles, kReadingThreads);
  while (!walk.ended()) {
    const int slot = walk.advance();
    exportSlot(state, slot, ahead ? ahead->next() : nullptr);
  }
}

int exportArea(ExportState& state) {
  std::vector<mb::AreaRecord> areas = mb::whileDoing("reading", mb::kAreaDirectoryName, [&] {
    return mb::readAreas(state.session.platform().fileSystem);
  });
  if (areas.empty()) {
    tell(state, mb::noMessageBase(state.session.platform()));
    return mb::kExitReport;
  }
  size_t number = mb::chooseArea(areas, state.argument);
  if (number == 0) {
    tell(state, "no area " + state.argument + " in MESSAGE.DAT");
    return mb::kExitReport;
  }
  state.area = areas[number - 1];
  state.dirPrefix = mb::whileDoing("reading the directory of area " + std::to_string(number),
                                   [&] { return state.area.dirPrefix(); });
  if (state.area.hasDamagedDirectory()) {
    tell(state, "area " + std::to_string(number) + " has a damaged directory field");
    return mb::kExitReport;
  }
  exportRing(state);
  return mb::kExitNormal;
}

// The failure ends the export with one line.
int reportFailure(ExportState& state, const mb::Failure& failure) {
  tell(state, mb::readingFailureLine(failure));
  return mb::kExitReport;
}

}  // namespace

int run(mb::Platform& platform, ExportStreams streams, std::string_view area) {
  mb::Session session(platform);
  ExportState state(session, streams, area);
  return session.run([&] {
    try {
      return exportArea(state);
    } catch (const mb::Failure& failure) {
      return reportFailure(state, failure);
    }
  });
}

}  // namespace areaexport
