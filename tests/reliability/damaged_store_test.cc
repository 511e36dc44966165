// The area lister, the reader, the importer and areasetup on damaged
// message bases:
// MESSAGE.DAT of random bytes, cut short, with a directory field without
// its marker or counters out of their range; message files empty,
// unterminated, of NUL bytes or of 10 MB.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <deque>
#include <functional>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "arealist/arealist.h"
#include "areasetup/areasetup.h"
#include "base/area_directory.h"
#include "base/failure.h"
#include "base/session.h"
#include "base/testing/area_files.h"
#include "base/testing/exit_status.h"
#include "importer/import_test_support.h"
#include "importer/importer.h"
#include "reader/reader.h"
#include "tests/every_program.h"
#include "tests/reliability/scenarios.h"

namespace mb::reliability {
namespace {

using testing::TestPlatform;

// A run that takes longer loops; the sanitizers' build runs many times
// slower, and its deadline is as much longer.
#if defined(__SANITIZE_ADDRESS__)
constexpr double kSecondsPerRun = 60;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr double kSecondsPerRun = 60;
#else
constexpr double kSecondsPerRun = 10;
#endif
#else
constexpr double kSecondsPerRun = 10;
#endif
constexpr int kKeysPerRun = 6000;

// SIGTERM once a run has taken longer than it may: a loop that still
// looks for signals ends, and the test says so.
class Deadline : public Interrupts {
 public:
  Deadline()
      : end_(std::chrono::steady_clock::now() +
             std::chrono::milliseconds(static_cast<int>(kSecondsPerRun * 1000))) {}
  int pending() override { return std::chrono::steady_clock::now() > end_ ? SIGTERM : 0; }

 private:
  std::chrono::steady_clock::time_point end_;
};

// A user who answers what the screen asks: each area in turn at the area
// prompt (then 0), N at the command prompt, skip at the importer's
// questions, 5 at areasetup's maximum (where Enter keeps only a maximum
// of 1 or more), Enter elsewhere; until the keys of a run are used up.
class User : public Keyboard {
 public:
  User(const testing::FakeTerminal& terminal, int areas) : terminal_(terminal), areas_(areas) {}

  Key nextKey() override {
    if (++keys_ > kKeysPerRun) return Key::of(Key::kEndOfInput);
    if (queued_.empty()) answer(promptRow());
    Key key = queued_.front();
    queued_.pop_front();
    return key;
  }

 private:
  std::string promptRow() const {
    std::string screen = testing::trimmedFrame(terminal_.lastFrame());
    if (screen.empty()) return "";
    size_t start = screen.rfind('\n', screen.size() - 2);
    return screen.substr(start == std::string::npos ? 0 : start + 1);
  }

  void answer(const std::string& prompt) {
    std::string text;
    if (prompt.find("Area Number >") != std::string::npos) {
      text = std::to_string(nextArea_ <= areas_ ? nextArea_++ : 0);
    } else if (prompt.starts_with("Command:")) {
      text = "N";
    } else if (prompt.find("Enter your selection number >") != std::string::npos) {
      text = "3";
    } else if (prompt.find("Maximum Number of Messages >") != std::string::npos) {
      text = "5";
    }
    for (char c : text) queued_.push_back(Key::character(static_cast<unsigned char>(c)));
    queued_.push_back(Key::of(Key::kEnter));
  }

  const testing::FakeTerminal& terminal_;
  int areas_;
  int nextArea_ = 1;
  int keys_ = 0;
  std::deque<Key> queued_;
};

// How a program must end on a damaged store.
struct Outcome {
  enum Kind { kNormalEnd, kReport, kAnyEnd, kNoPath } kind;
  int code = 0;
};
constexpr Outcome kEnds{Outcome::kNormalEnd};
constexpr Outcome kAnyEnd{Outcome::kAnyEnd};
// The report of a missing directory, "Unable to Access Path", failure 76.
constexpr Outcome kNoPath{Outcome::kNoPath, code::kPathNotFound};
constexpr Outcome reportOf(int code) { return {Outcome::kReport, code}; }

struct Program {
  const char* name;
  int (*run)(Platform& platform);
  Report report;
};
const Program kLister{"arealist", arealist::run, Report::kFatal};
const Program kReader{"loriket", reader::run, Report::kReaderHalt};
const Program kImporter{"importer", importer::run, Report::kFatal};
const Program kSetup{"areasetup", areasetup::run, Report::kFinalOnly};

struct DamagedStore {
  std::string name;
  // Damages the message base of two areas (ECHO with slots 1 and 2,
  // CHAT with slot 1) that the save scenario starts from.
  std::function<void(TestPlatform&)> damage;
  Outcome lister, reader, importer, setup;
};

std::string randomBytes(unsigned seed, size_t size) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> byte(0, 255);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(byte(random));
  return bytes;
}

// Changes area n of MESSAGE.DAT.
std::function<void(TestPlatform&)> changeArea(int n, std::function<void(AreaRecord&)> change) {
  return [n, change](TestPlatform& test) {
    std::string bytes = test.readFile(kAreaDirectoryName);
    AreaRecord area = testing::areaAt(bytes, n);
    change(area);
    size_t at = static_cast<size_t>(n - 1) * kRecordLength;
    test.writeFile(kAreaDirectoryName,
                   bytes.replace(at, kRecordLength, testing::directoryBytes({area})));
  };
}

std::function<void(TestPlatform&)> areasOf(std::string bytes) {
  return [bytes](TestPlatform& test) { test.writeFile(kAreaDirectoryName, bytes); };
}

// A third area whose record ends after its first `kept` bytes.
std::function<void(TestPlatform&)> partialThirdArea(size_t kept) {
  return [kept](TestPlatform& test) {
    AreaRecord area = importer::testing::areaRecord("NEWS", "MAIL\\NEWS", 9);
    test.writeFile(kAreaDirectoryName, test.readFile(kAreaDirectoryName) +
                                           testing::directoryBytes({area}).substr(0, kept));
  };
}

std::function<void(TestPlatform&)> firstMessageOf(std::string bytes) {
  return [bytes](TestPlatform& test) { test.writeFile("MAIL/ECHO/1.MSG", bytes); };
}

std::vector<DamagedStore> damagedStores() {
  std::vector<DamagedStore> stores;
  const size_t randomSizes[] = {3 * kRecordLength, 2 * kRecordLength + 77, 1000, 4096};
  unsigned seed = 0;
  for (size_t size : randomSizes) {
    ++seed;
    stores.push_back(
        {"MESSAGE.DAT of " + std::to_string(size) + " random bytes, seed " + std::to_string(seed),
         areasOf(randomBytes(seed, size)), kAnyEnd, kAnyEnd, kAnyEnd, kAnyEnd});
  }
  std::string header = "\"Ann\",\"Ben\",\"07-10-1988\",\"Hello\"\r\n";
  std::vector<DamagedStore> more = {
      {"a partial trailing record cut before its \"@\"", partialThirdArea(20), reportOf(5),
       reportOf(5), kEnds, kEnds},
      {"a partial trailing record that holds its \"@\"", partialThirdArea(100), kEnds, kEnds, kEnds,
       kEnds},
      {"a directory field without \"@\"",
       changeArea(2, [](AreaRecord& a) { a.areaDir = "MAIL\\CHAT"; }), reportOf(5), reportOf(5),
       reportOf(5), kEnds},
      {"a directory field that begins with \"@\"",
       changeArea(2, [](AreaRecord& a) { a.areaDir = "@MAIL\\CHAT"; }), reportOf(5), kNoPath,
       kNoPath, kEnds},
      {"a directory field with an \"@\" inside its path",
       changeArea(2, [](AreaRecord& a) { a.areaDir = "MA@IL\\CHAT\\@"; }), kEnds, kNoPath, kNoPath,
       kEnds},
      {"a directory field with a control character",
       changeArea(2, [](AreaRecord& a) { a.areaDir = "MAIL\\CH\tAT\\@"; }), kEnds, kNoPath, kNoPath,
       kEnds},
      {"a directory field with more after its marker",
       changeArea(2, [](AreaRecord& a) { a.areaDir = "MAIL\\CHAT\\@X"; }), kEnds, kNoPath, kNoPath,
       kEnds},
      {"maxMessages 0", changeArea(1, [](AreaRecord& a) { a.maxMessages = 0; }), kEnds, kEnds,
       kEnds, kEnds},
      {"maxMessages -5", changeArea(1, [](AreaRecord& a) { a.maxMessages = -5; }), kEnds, kEnds,
       kEnds, kEnds},
      {"lastMessage of the bit pattern of 40000",
       changeArea(1, [](AreaRecord& a) { a.lastMessage = static_cast<int16_t>(0x9C40); }), kEnds,
       kEnds, kEnds, kEnds},
      {"lastMessage 32767 above maxMessages",
       changeArea(1, [](AreaRecord& a) { a.lastMessage = 32767; }), kEnds, kEnds, kEnds, kEnds},
      {"lastRead above maxMessages", changeArea(1, [](AreaRecord& a) { a.lastRead = 40; }), kEnds,
       kEnds, kEnds, kEnds},
      {"lastRead -1", changeArea(1, [](AreaRecord& a) { a.lastRead = -1; }), kEnds, kEnds, kEnds,
       kEnds},
      {"an empty message file", firstMessageOf(""), kEnds, kEnds, kEnds, kEnds},
      {"an unterminated message file", firstMessageOf(header + "no line end"), kEnds, kEnds, kEnds,
       kEnds},
      {"a message file of NUL bytes", firstMessageOf(std::string(1000, '\0')), kEnds, kEnds, kEnds,
       kEnds},
      {"a message file of 10 MB", firstMessageOf(header + std::string(10u << 20, 'x')), kEnds,
       kEnds, kEnds, kEnds},
  };
  stores.insert(stores.end(), more.begin(), more.end());
  return stores;
}

// A path that leads out of the test's directory.
bool leavesTheRoot(const std::string& prefix) {
  return prefix.starts_with('\\') || prefix.starts_with('/') ||
         prefix.find("..") != std::string::npos;
}

// One message for the tag of every whole area whose messages would stay
// in the test's directory.
std::string packetFor(const std::string& areas) {
  importer::testing::Packet packet;
  for (const AreaRecord& area : testing::wholeAreas(areas)) {
    std::string prefix;
    try {
      prefix = area.dirPrefix();
    } catch (const Failure&) {
      // The importer meets this too, and reports it.
    }
    if (!leavesTheRoot(prefix)) packet.message({.tag = area.areaId});
  }
  return packet.bytes();
}

const std::regex kEndsWithFinalReport(R"(Error \d+  at pgm-ctr: \d+\n$)");
const std::regex kEndsWithNoPath(
    R"(\nUnable to Access Path( [^\n]*)?\n(EXIT|PROGRAM HALT)\n\nError 76  at pgm-ctr: \d+\n$)");

void expectOutcome(const Program& program, const Outcome& outcome, const TestPlatform& test,
                   int status) {
  SCOPED_TRACE(program.name);
  ASSERT_NE(status, 128 + SIGTERM) << "no end within " << kSecondsPerRun << " s\n" << test.screen();
  ASSERT_NE(status, testing::kExitHangup) << "the keys ran out\n" << test.screen();
  std::string screen = test.screen();
  switch (outcome.kind) {
    case Outcome::kNormalEnd:
      EXPECT_EQ(status, kExitNormal) << screen;
      break;
    case Outcome::kReport:
      EXPECT_EQ(status, kExitReport);
      EXPECT_TRUE(endsWithReport(program.report, screen, outcome.code));
      break;
    case Outcome::kNoPath:
      EXPECT_EQ(status, kExitReport);
      EXPECT_TRUE(std::regex_search(screen, kEndsWithNoPath)) << screen;
      break;
    case Outcome::kAnyEnd:
      if (status != kExitNormal) {
        EXPECT_EQ(status, kExitReport);
        EXPECT_TRUE(std::regex_search(screen, kEndsWithFinalReport)) << screen;
      }
      break;
  }
}

int listedAreas(const TestPlatform& test) {
  auto length = test.readFile(kAreaDirectoryName).size();
  return static_cast<int>((length + kRecordLength - 1) / kRecordLength);
}

void runOnDamagedStore(const DamagedStore& store, const Program& program, const Outcome& outcome) {
  TestPlatform test;
  saveScenario().prepare(test);
  store.damage(test);
  test.writeFile("MSGINPUT.DAT", packetFor(test.readFile(kAreaDirectoryName)));
  User user(test.terminal, listedAreas(test));
  Deadline deadline;
  Platform platform{test.terminal,   user,         test.clock, test.environment,
                    test.fileSystem, test.devices, deadline,   test.notes};
  expectOutcome(program, outcome, test, program.run(platform));
}

// The programs tried, each with its column of outcomes.
struct Tried {
  const Program& program;
  Outcome DamagedStore::*outcome;
};
const Tried kTried[] = {{kLister, &DamagedStore::lister},
                        {kReader, &DamagedStore::reader},
                        {kImporter, &DamagedStore::importer},
                        {kSetup, &DamagedStore::setup}};

const testing::LeftOut kNotOnDamagedStores[] = {
    {"areaexport", "its own tests export damaged message files and areas"},
    {"areasearch", "its own tests search damaged message files and areas"},
};

TEST(DamagedStoreTest, EachProgramTriedEndsAsItsColumnSays) {
  for (const DamagedStore& store : damagedStores()) {
    SCOPED_TRACE(store.name);
    for (const Tried& t : kTried) runOnDamagedStore(store, t.program, store.*t.outcome);
  }
}

TEST(DamagedStoreTest, TriesEveryProgramOrSaysWhyNot) {
  std::vector<std::string> tried;
  for (const Tried& t : kTried) tried.push_back(t.program.name);
  EXPECT_TRUE(testing::triesEveryProgram(tried, kNotOnDamagedStores));
}

}  // namespace
}  // namespace mb::reliability
