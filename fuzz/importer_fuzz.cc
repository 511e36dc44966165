// The importer over an arbitrary packet, in memory with two
// areas defined and every question answered "3" (skip). The run ends in
// one of its ways (normal end, report, or the end of the keys) and leaves
// the store sound: MESSAGE.DAT holds the same two whole records with only
// their counters moved, and those within range; an area's newest slot has
// its file; every file in an area's directory is one of its slots and
// ends with a line end.
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/area_directory.h"
#include "base/numbers.h"
#include "base/session.h"
#include "base/testing/test_platform.h"
#include "fuzz/fuzz_check.h"
#include "importer/importer.h"

namespace {

using mb::fuzz::check;

constexpr int kAnswers = 64;

struct Area {
  const char* tag;
  const char* dir;
  int16_t maxMessages, lastRead, lastMessage, neverRead;
};

// A new area that asks before its fourth message, and one whose reader
// stopped at slot 1, so that it asks before overwriting slot 2.
constexpr Area kAreas[] = {
    {"COOKING", "COOK", 3, 0, 0, 1},
    {"ASTRONOMY", "ASTRO", 2, 1, 2, 0},
};

mb::AreaRecord recordOf(const Area& area) {
  mb::AreaRecord record;
  record.areaId = area.tag;
  record.setDirectory(area.dir);
  record.description = std::string("The ") + area.tag + " area";
  record.maxMessages = area.maxMessages;
  record.lastRead = area.lastRead;
  record.lastMessage = area.lastMessage;
  record.neverRead = area.neverRead;
  record.initialized = "07-14-1988 21:05:33";
  return mb::AreaRecord::decode(record.encode());
}

std::string storedMessage(int slot) {
  return "\"Ann\",\"All\",\"07-10-1988\",\"Slot " + mb::digitsOf(static_cast<mb::Number>(slot)) +
         "\"\r\nHello.\r\n";
}

void setUp(mb::testing::TestPlatform& test, std::string_view packet) {
  std::string directory;
  for (const Area& area : kAreas) {
    const mb::RecordBuffer bytes = recordOf(area).encode();
    directory.append(bytes.begin(), bytes.end());
    test.makeDir(area.dir);
    for (int slot = 1; slot <= area.lastMessage; ++slot) {
      test.writeFile(
          std::string(area.dir) + "/" + mb::digitsOf(static_cast<mb::Number>(slot)) + ".MSG",
          storedMessage(slot));
    }
  }
  test.writeFile(mb::kAreaDirectoryName, directory);
  test.writeFile("MSGINPUT.DAT", packet);
  test.environment.values["MYNAME"] = "All";
  for (int i = 0; i < kAnswers; ++i) test.keyboard.type("3\n");
}

bool isSlotFile(const std::string& name, int maxMessages) {
  for (int slot = 1; slot <= maxMessages; ++slot) {
    if (name == mb::digitsOf(static_cast<mb::Number>(slot)) + ".MSG") return true;
  }
  return false;
}

void checkArea(const mb::testing::TestPlatform& test, const Area& area, const mb::AreaRecord& now) {
  mb::AreaRecord expected = recordOf(area);
  expected.lastRead = now.lastRead;
  expected.lastMessage = now.lastMessage;
  expected.neverRead = now.neverRead;
  check(now.encode() == expected.encode(), "a record changed beyond its counters");
  check(now.lastMessage >= 0 && now.lastMessage <= area.maxMessages, "lastMessage out of range");
  check(now.lastRead >= 0 && now.lastRead <= area.maxMessages, "lastRead out of range");
  check(now.neverRead == 0 || now.neverRead == 1, "neverRead neither 0 nor 1");
  if (now.lastMessage > 0) {
    check(test.exists(std::string(area.dir) + "/" +
                      mb::digitsOf(static_cast<mb::Number>(now.lastMessage)) + ".MSG"),
          "the newest slot has no file");
  }
  const std::string directory = std::string(area.dir) + "/";
  for (const auto& [path, bytes] : test.files()) {
    if (!path.starts_with(directory)) continue;
    check(isSlotFile(path.substr(directory.size()), area.maxMessages),
          "a file in an area directory is no slot of it");
    check(bytes.ends_with("\r\n"), "a message file does not end with a line end");
  }
}

void checkStore(const mb::testing::TestPlatform& test) {
  const std::string directory = test.readFile(mb::kAreaDirectoryName);
  check(directory.size() == std::size(kAreas) * mb::kRecordLength,
        "MESSAGE.DAT no longer holds its two records");
  for (size_t n = 0; n < std::size(kAreas); ++n) {
    mb::RecordBuffer bytes;
    std::copy_n(directory.begin() + static_cast<std::ptrdiff_t>(n * mb::kRecordLength),
                mb::kRecordLength, bytes.begin());
    checkArea(test, kAreas[n], mb::AreaRecord::decode(bytes));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  mb::testing::TestPlatform test;
  setUp(test, std::string_view(reinterpret_cast<const char*>(bytes), size));
  const int status = importer::run(test.platform());
  check(status == mb::kExitNormal || status == mb::kExitReport || status == 128 + SIGHUP,
        "the run ended with an unknown status");
  checkStore(test);
  return 0;
}
