// Makes the benchmark's working directories:
//   bench_fixture packet COUNT DIR   MSGINPUT.DAT of COUNT messages over 8
//                                    to 16 areas, MESSAGE.DAT with room for
//                                    every message, the area directories
//   bench_fixture rings COUNT DIR    the same packet over the same areas,
//                                    each a ring as large as the messages
//                                    the packet holds for it, full of
//                                    older messages and read
//   bench_fixture wrap DIR           10 000 messages to one area, a ring
//                                    of 100 full of older messages and
//                                    read: it wraps 100 times
//   bench_fixture onearea DIR        the same packet into an empty area
//                                    of 32767 slots
//   bench_fixture ring DIR           one area of 32767 slots holding a
//                                    single message, in slot 1
//   bench_fixture areas COUNT DIR    COUNT areas and no messages
//   bench_fixture full COUNT DIR     one area of COUNT slots, every one
//                                    holding a message, the ring wrapped
//                                    (the newest in slot COUNT / 3)
// The same arguments always give the same bytes.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/area_record.h"
#include "bench/packet_text.h"

namespace bench {

namespace {

constexpr int16_t kMostSlots = 32767;
constexpr uint64_t kSeed = 20240312;

const char* const kTags[] = {
    "GARDENING", "COOKING",  "ASTRONOMY", "CHESS",   "HAM_RADIO", "BOOKS",     "CYCLING", "PHOTO",
    "GENEALOGY", "WOODWORK", "AQUARIUM",  "BIRDING", "MODELRAIL", "LANGUAGES", "HIKING",  "PUZZLES",
};

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "bench_fixture: %s\n", what.c_str());
  std::exit(2);
}

void makeDirectory(const std::string& path) {
  if (::mkdir(path.c_str(), 0777) != 0) fail("cannot create " + path);
}

FILE* create(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) fail("cannot create " + path);
  return f;
}

void finish(FILE* f, const std::string& path) {
  if (std::ferror(f) || std::fclose(f) != 0) fail("cannot write " + path);
}

void writeAreas(const std::string& dir, const std::vector<AreaRecord>& areas) {
  std::string path = dir + "/MESSAGE.DAT";
  FILE* f = create(path);
  for (const AreaRecord& r : areas) {
    std::string bytes = encodeRecord(r);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
  }
  finish(f, path);
}

void writeLine(FILE* f, const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), f);
  std::fputs("\r\n", f);
}

// Areas by the packet's size: more messages, more areas, so that no area
// needs more than 32767 slots.
size_t areaCountFor(size_t messages) {
  if (messages <= 20000) return 8;
  if (messages <= 150000) return 12;
  return 16;
}

std::string startLine(size_t number, const std::string& tag, const std::string& date) {
  char text[96];
  // "Area: " at column 14, the tag in 20 to 31, the date from column 42.
  std::snprintf(text, sizeof text, "Msg #: %-5zu Area: %-12s          %s", number, tag.c_str(),
                date.c_str());
  return text;
}

void writeMessage(FILE* f, Random& random, size_t index, size_t number, const std::string& tag) {
  MessageText m = makeMessage(random, index);
  writeLine(f, startLine(number, tag, m.date));
  writeLine(f, "From:  " + m.from);
  writeLine(f, "To:    " + m.to);
  writeLine(f, "Subj:  " + m.subject);
  for (const std::string& line : m.body) writeLine(f, line);
  // What a capture holds between messages, dropped by the import.
  if (random.oneIn(5)) writeLine(f, "SEEN-BY: 100/1 200/2 300/3");
  if (random.oneIn(3)) writeLine(f, "");
}

constexpr size_t kWrapMessages = 10000;
constexpr int16_t kWrapSlots = 100;
const char* const kWrapTag = "WRAPPING";

// The areas of a packet and what the packet holds for each.
struct Areas {
  std::vector<std::string> tags;
  std::vector<size_t> filed;
};

// MSGINPUT.DAT of count messages, in stretches of one area at a time as
// a capture delivers them, and the area directories.
Areas writePacket(const std::string& dir, size_t count, std::vector<std::string> tags,
                  uint64_t seed) {
  size_t areaCount = tags.size();
  if (count > areaCount * kMostSlots) fail("too many messages");
  makeDirectory(dir);
  makeDirectory(dir + "/MAIL");
  for (const std::string& tag : tags) makeDirectory(dir + "/MAIL/" + tag);
  std::string path = dir + "/MSGINPUT.DAT";
  FILE* f = create(path);
  writeLine(f, "Captured by the evening session");
  writeLine(f, "");
  Random random(seed);
  Areas areas{std::move(tags), std::vector<size_t>(areaCount, 0)};
  for (size_t index = 0; index < count;) {
    size_t area = random.below(areaCount);
    size_t room = kMostSlots - areas.filed[area];
    size_t stretch = std::min({1 + random.below(300), room, count - index});
    for (size_t i = 0; i < stretch; ++i, ++index) {
      writeMessage(f, random, index, ++areas.filed[area], areas.tags[area]);
    }
  }
  std::fputc(26, f);
  finish(f, path);
  return areas;
}

std::vector<std::string> tagsFor(size_t messages) {
  return {std::begin(kTags), std::begin(kTags) + areaCountFor(messages)};
}

void makePacket(size_t count, const std::string& dir) {
  Areas packet = writePacket(dir, count, tagsFor(count), kSeed + count);
  std::vector<AreaRecord> areas;
  for (const std::string& tag : packet.tags) {
    areas.push_back(newArea(tag, "MAIL\\" + tag, "Talk about " + tag, kMostSlots));
  }
  writeAreas(dir, areas);
}

void writeMessageFile(const std::string& path, const MessageText& m) {
  FILE* f = create(path);
  writeLine(f, "\"" + m.from + "\",\"" + m.to + "\",\"" + m.date + "\",\"" + m.subject + "\"");
  for (const std::string& line : m.body) writeLine(f, line);
  finish(f, path);
}

// The message file of an older message in a slot.
void writeOldMessage(const std::string& path, Random& random, size_t slot) {
  MessageText m = makeMessage(random, slot);
  // The importer stores a sender's double quote as an apostrophe.
  std::replace(m.from.begin(), m.from.end(), '"', '\'');
  writeMessageFile(path, m);
}

// A ring of slots full of older messages, every one of them read.
AreaRecord fullRing(const std::string& dir, const std::string& tag, size_t slots, Random& random) {
  if (slots == 0 || slots > static_cast<size_t>(kMostSlots)) fail("no ring for " + tag);
  for (size_t slot = 1; slot <= slots; ++slot) {
    writeOldMessage(dir + "/MAIL/" + tag + "/" + std::to_string(slot) + ".MSG", random, slot);
  }
  auto n = static_cast<int16_t>(slots);
  AreaRecord area = newArea(tag, "MAIL\\" + tag, "Talk about " + tag, n);
  area.lastMessage = n;
  area.lastRead = n;
  area.neverRead = 0;
  return area;
}

void makeFullRings(size_t count, const std::string& dir) {
  Areas packet = writePacket(dir, count, tagsFor(count), kSeed + count);
  Random random(kSeed - count);
  std::vector<AreaRecord> areas;
  for (size_t n = 0; n < packet.tags.size(); ++n) {
    areas.push_back(fullRing(dir, packet.tags[n], packet.filed[n], random));
  }
  writeAreas(dir, areas);
}

void makeWrap(const std::string& dir) {
  writePacket(dir, kWrapMessages, {kWrapTag}, kSeed + kWrapMessages);
  Random random(kSeed - kWrapMessages);
  writeAreas(dir, {fullRing(dir, kWrapTag, kWrapSlots, random)});
}

void makeOneArea(const std::string& dir) {
  writePacket(dir, kWrapMessages, {kWrapTag}, kSeed + kWrapMessages);
  writeAreas(dir, {newArea(kWrapTag, std::string("MAIL\\") + kWrapTag, "One area", kMostSlots)});
}

void makeRing(const std::string& dir) {
  makeDirectory(dir);
  makeDirectory(dir + "/MAIL");
  makeDirectory(dir + "/MAIL/BIGRING");
  AreaRecord area =
      newArea("BIGRING", "MAIL\\BIGRING", "One message in a ring of 32767", kMostSlots);
  area.lastMessage = 1;
  writeAreas(dir, {area});
  Random random(kSeed);
  MessageText m = makeMessage(random, 0);
  std::string path = dir + "/MAIL/BIGRING/1.MSG";
  FILE* f = create(path);
  writeLine(f, "\"Marta Lindqvist\",\"All\",\"" + m.date + "\",\"Alone in the ring\"");
  for (const std::string& line : m.body) writeLine(f, line);
  finish(f, path);
}

void makeFullRing(size_t count, const std::string& dir) {
  if (count > static_cast<size_t>(kMostSlots)) fail("too many slots");
  makeDirectory(dir);
  makeDirectory(dir + "/MAIL");
  makeDirectory(dir + "/MAIL/FULLRING");
  AreaRecord area =
      newArea("FULLRING", "MAIL\\FULLRING", "Every slot full", static_cast<int16_t>(count));
  area.lastMessage = static_cast<int16_t>(std::max<size_t>(count / 3, 1));
  area.neverRead = 0;
  writeAreas(dir, {area});
  Random random(kSeed);
  for (size_t slot = 1; slot <= count; ++slot) {
    writeOldMessage(dir + "/MAIL/FULLRING/" + std::to_string(slot) + ".MSG", random, slot);
  }
}

void makeAreas(size_t count, const std::string& dir) {
  makeDirectory(dir);
  std::vector<AreaRecord> areas;
  for (size_t n = 1; n <= count; ++n) {
    std::string tag = "AREA" + std::to_string(n);
    AreaRecord area =
        newArea(tag, "MAIL\\" + tag, "Discussion area number " + std::to_string(n), 100);
    // Every other area has unread messages, for the reader's mark.
    area.lastMessage = static_cast<int16_t>(n % 100);
    area.lastRead = static_cast<int16_t>(n % 2 ? 0 : n % 100);
    areas.push_back(area);
  }
  writeAreas(dir, areas);
}

size_t countOf(const char* text) {
  char* end = nullptr;
  unsigned long long n = std::strtoull(text, &end, 10);
  if (*end != '\0' || n == 0) fail(std::string("not a count: ") + text);
  return static_cast<size_t>(n);
}

}  // namespace

}  // namespace bench

int main(int argc, char** argv) {
  using namespace bench;
  std::string what = argc > 1 ? argv[1] : "";
  if (what == "packet" && argc == 4) {
    makePacket(countOf(argv[2]), argv[3]);
  } else if (what == "rings" && argc == 4) {
    makeFullRings(countOf(argv[2]), argv[3]);
  } else if (what == "wrap" && argc == 3) {
    makeWrap(argv[2]);
  } else if (what == "onearea" && argc == 3) {
    makeOneArea(argv[2]);
  } else if (what == "ring" && argc == 3) {
    makeRing(argv[2]);
  } else if (what == "areas" && argc == 4) {
    makeAreas(countOf(argv[2]), argv[3]);
  } else if (what == "full" && argc == 4) {
    makeFullRing(countOf(argv[2]), argv[3]);
  } else {
    std::fputs(
        "usage: bench_fixture packet COUNT DIR | rings COUNT DIR | wrap DIR | onearea DIR |"
        " ring DIR | areas COUNT DIR | full COUNT DIR\n",
        stderr);
    return 2;
  }
  return 0;
}
