#include "areasearch/areasearch.h"

#include <optional>
#include <string>

#include "areasearch/hit_line.h"
#include "areasearch/program_info.h"
#include "base/area_choice.h"
#include "base/message_file.h"
#include "base/next_steps.h"
#include "base/ring_read_ahead.h"
#include "base/ring_walk.h"
#include "base/session.h"
#include "base/told_lines.h"

namespace areasearch {

namespace {

// The opens and reads take more time than the search, so more than one
// thread reads, which also keeps a disk busy with the caches cold; a
// message file is a few KB, so the files held take little room.
constexpr size_t kReadAheadFiles = 32;
constexpr size_t kReadingThreads = 3;

struct SearchState {
  SearchState(mb::Session& s, SearchStreams st, const Query& query)
      : session(s), streams(st), search(query.text, query.scope) {}

  mb::Session& session;
  SearchStreams streams;
  mb::MessageSearch search;
  mb::StoredMessage message;  // the message being searched
  std::string line;           // the line of its hit
  bool found = false;
  bool troubled = false;  // something could not be read, or named
};

void tell(SearchState& state, const std::string& text) {
  state.streams.errors.write(mb::toldLines(programInfo().name, text));
  state.troubled = true;
}

void tellFailure(SearchState& state, const mb::Failure& failure) {
  tell(state, mb::readingFailureLine(failure));
}

// The numbers of the areas to search, in area order: those named, else
// all; none when a name names no area.
std::optional<std::vector<size_t>> chosenAreas(SearchState& state,
                                               const std::vector<mb::AreaRecord>& areas,
                                               const Query& query) {
  std::vector<size_t> numbers;
  if (query.areas.empty()) {
    for (size_t n = 1; n <= areas.size(); ++n) numbers.push_back(n);
  }
  for (const std::string& name : query.areas) {
    const size_t number = mb::chooseArea(areas, name);
    if (number == 0) {
      tell(state, "no area " + name + " in MESSAGE.DAT");
      return std::nullopt;
    }
    numbers.push_back(number);
  }
  return numbers;
}

// The file's bytes as read ahead, else read now; none for an empty slot.
const std::string* bytesOf(SearchState& state, const std::string& name,
                           const std::string* readAhead) {
  if (readAhead) {
    state.session.files().lookForSignal();
    return readAhead;
  }
  mb::File file = state.session.files().openIfFound(name);
  if (!file.isOpen()) return nullptr;
  mb::readStoredBytes(file, state.message.bytes);
  file.close();
  return &state.message.bytes;
}

// False for an empty slot and a message without the text. Most files are
// passed over on their bytes; the others are opened again and read
// field by field.
bool slotHolds(SearchState& state, const std::string& name, const std::string* readAhead) {
  const std::string* bytes = bytesOf(state, name, readAhead);
  if (!bytes || !state.search.mayBeIn(*bytes)) return false;
  mb::File file = state.session.files().openIfFound(name);
  if (!file.isOpen()) return false;
  mb::readStoredMessage(file, state.message);
  file.close();
  return state.search.foundIn(state.message);
}

void writeHit(SearchState& state, size_t number, const mb::AreaRecord& area, int slot) {
  state.line.clear();
  appendHitLine(state.line, number, area, slot, state.message);
  mb::whileDoing("writing the output", [&] { state.streams.hits.write(state.line); });
  state.found = true;
}

// Each kept message, the oldest first. A message file that cannot be read
// is told and passed over; a missing directory ends the area's walk at
// its first slot, told once.
void searchRing(SearchState& state, size_t number, const mb::AreaRecord& area,
                const std::string& dirPrefix) {
  mb::RingWalk walk = mb::RingWalk::oldestFirst(area.lastMessage, area.maxMessages);
  std::optional<mb::ReadAhead> ahead = mb::ringReadAhead(
      state.session.platform().fileSystem, dirPrefix, walk, kReadAheadFiles, kReadingThreads);
  while (!walk.ended()) {
    const int slot = walk.advance();
    const std::string name = mb::messageFileName(dirPrefix, slot);
    const std::string* readAhead = ahead ? ahead->next() : nullptr;
    bool holds = false;
    try {
      holds = mb::whileDoing("reading", name, [&] { return slotHolds(state, name, readAhead); });
    } catch (const mb::Failure& failure) {
      tellFailure(state, failure);
      if (failure.code == mb::code::kPathNotFound) return;
    }
    if (holds) writeHit(state, number, area, slot);
  }
}

void searchArea(SearchState& state, size_t number, const mb::AreaRecord& area) {
  std::string dirPrefix;
  try {
    dirPrefix = mb::whileDoing("reading the directory of area " + std::to_string(number),
                               [&] { return area.dirPrefix(); });
  } catch (const mb::Failure& failure) {
    tellFailure(state, failure);
    return;
  }
  searchRing(state, number, area, dirPrefix);
}

int searchAreas(SearchState& state, const Query& query) {
  const std::vector<mb::AreaRecord> areas = mb::whileDoing("reading", mb::kAreaDirectoryName, [&] {
    return mb::readAreas(state.session.platform().fileSystem);
  });
  if (areas.empty()) {
    tell(state, mb::noMessageBase(state.session.platform()));
    return kExitTrouble;
  }
  const std::optional<std::vector<size_t>> numbers = chosenAreas(state, areas, query);
  if (!numbers) return kExitTrouble;
  for (size_t number : *numbers) searchArea(state, number, areas[number - 1]);
  if (state.troubled) return kExitTrouble;
  return state.found ? kExitFound : kExitNotFound;
}

}  // namespace

int run(mb::Platform& platform, SearchStreams streams, const Query& query) {
  mb::Session session(platform);
  SearchState state(session, streams, query);
  return session.run([&] {
    try {
      return searchAreas(state, query);
    } catch (const mb::Failure& failure) {
      tellFailure(state, failure);
      return kExitTrouble;
    }
  });
}

}  // namespace areasearch
