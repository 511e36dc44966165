// Fixtures for the importer's tests: packets built from messages, area
// records written to and read from MESSAGE.DAT, the bytes a stored
// message file is expected to hold, and a run of the importer over them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "base/area_directory.h"
#include "base/testing/area_files.h"
#include "base/testing/test_platform.h"

namespace importer::testing {

constexpr std::string_view kOrigin = " * Origin: The Node (1:2/3)";

// One message of a packet. The sender and addressee stand padded in
// columns 8 to 27 with more text after them, the date in columns 42 to 61
// of the start line, the tag right after "Area: ".
struct Message {
  std::string tag;
  std::string from = "Ann Author";
  std::string to = "All";
  std::string subject = "Greetings";
  std::string date = "07-10-1988 12:00";
  std::vector<std::string> body = {"Hello there.", std::string(kOrigin)};
};

std::string startLine(const Message& m);

// Packet bytes: lines ending in CR LF.
class Packet {
 public:
  Packet& line(std::string_view text);
  Packet& message(const Message& m);
  Packet& messages(const Message& m, int count);
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

// The bytes of the message file that m is stored as.
std::string storedFile(const Message& m);

mb::AreaRecord areaRecord(std::string_view tag, std::string_view dir, int16_t maxMessages,
                          int16_t lastRead = 0, int16_t lastMessage = 0, int16_t neverRead = 1);
using mb::testing::readArea;
using mb::testing::writeAreas;
int areaCount(const mb::testing::TestPlatform& test);

// The counters of a record as {lastRead, lastMessage, neverRead}.
struct Counters {
  int lastRead, lastMessage, neverRead;
  bool operator==(const Counters&) const = default;
};
Counters countersOf(const mb::AreaRecord& record);
std::ostream& operator<<(std::ostream& out, const Counters& c);

// The answers typed at the questions of a run, each ended with Enter,
// and the screen each question showed when its answer began.
class Answers {
 public:
  explicit Answers(mb::testing::TestPlatform& test) : test_(test) {}
  Answers& type(std::string_view answer);
  // The trimmed screen at the first key of answer i (from 0).
  std::string screenAt(size_t i) const;

 private:
  mb::testing::TestPlatform& test_;
  std::vector<size_t> firstKeys_;
  size_t keys_ = 0;
};

// MSGINPUT.DAT with these bytes, then one run of the importer; returns
// its exit status.
int runImporter(mb::testing::TestPlatform& test, std::string_view packet);
// The same with MESSAGE.DAT written first, holding these areas.
int runImporter(mb::testing::TestPlatform& test, const std::vector<mb::AreaRecord>& areas,
                std::string_view packet);

// A test of whole importer runs: the platform, the answers to type, and
// the run over a packet.
class ImporterTest : public ::testing::Test {
 protected:
  int runWith(std::string_view packet) { return runImporter(test, packet); }
  int runWith(const Packet& packet) { return runWith(packet.bytes()); }
  int runWith(const std::vector<mb::AreaRecord>& areas, const Packet& packet) {
    return runImporter(test, areas, packet.bytes());
  }

  // MESSAGE.DAT holding areas, each with its directory made.
  void defineAreas(const std::vector<mb::AreaRecord>& areas) {
    for (const mb::AreaRecord& area : areas) {
      std::string dir = area.displayDir();
      std::replace(dir.begin(), dir.end(), '\\', '/');
      test.makeDir(dir);
    }
    writeAreas(test, areas);
  }

  mb::testing::TestPlatform test;
  Answers answers{test};
};

}  // namespace importer::testing
