/*
 * Runs ReadAhead over files held in memory, so no disk is involved. The reader threads and the
 * test share one Shelf, whose counters show how many reads began and how far they ran ahead of
 * take(). Each Shelf is filled before its ReadAhead starts and outlives it, so the threads can
 * search the map without a lock.
 */
#include "base/read_ahead.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace mb {
namespace {

// Files by name; each read notes how far it ran ahead of the files taken.
struct Shelf {
  std::map<std::string, std::string> files;
  std::atomic<int> reads{0};
  std::atomic<int> taken{0};
  std::atomic<int> furthestAhead{0};
};

class ShelfReader : public WholeFileReader {
 public:
  explicit ShelfReader(Shelf& shelf) : shelf_(shelf) {}
  bool read(const std::string& name, std::string& bytes) override {
    // The reads begun before this one, less the files taken.
    const int ahead = shelf_.reads++ - shelf_.taken;
    if (ahead > shelf_.furthestAhead) shelf_.furthestAhead = ahead;
    auto it = shelf_.files.find(name);
    if (it == shelf_.files.end()) return false;
    bytes = it->second;
    return true;
  }

 private:
  Shelf& shelf_;
};

// The names "0" up to count - 1.
ReadAhead::NextName namesUpTo(int count) {
  // The counter needs no lock of its own: ReadAhead asks for names while holding its mutex.
  return [i = 0, count]() mutable -> std::optional<std::string> {
    if (i == count) return std::nullopt;
    return std::to_string(i++);
  };
}

// What next gives, the bytes or "-" for none, with a file taken.
std::string take(ReadAhead& ahead, Shelf& shelf) {
  ++shelf.taken;
  const std::string* bytes = ahead.next();
  return bytes ? *bytes : "-";
}

TEST(ReadAheadTest, GivesEveryFileInOrderAndNoneForWhatItCouldNotRead) {
  Shelf shelf;
  std::vector<std::string> expected;
  for (int i = 0; i < 50; ++i) {
    // Names 3, 10, 17 and so on to 45 stay off the shelf; each must give "-" in its own place.
    if (i % 7 == 3) {
      expected.push_back("-");
      continue;
    }
    shelf.files[std::to_string(i)] = "bytes of " + std::to_string(i);
    expected.push_back("bytes of " + std::to_string(i));
  }
  constexpr size_t kDepth = 4;
  ReadAhead ahead(std::make_unique<ShelfReader>(shelf), namesUpTo(50), kDepth, 3);
  std::vector<std::string> got;
  for (int i = 0; i < 50; ++i) {
    got.push_back(take(ahead, shelf));
    std::this_thread::sleep_for(std::chrono::microseconds(200));  // the reader runs ahead
  }
  EXPECT_EQ(got, expected);
  EXPECT_EQ(take(ahead, shelf), "-");  // all were taken
  // Failed reads count too, as the reader counts before it looks.
  EXPECT_EQ(shelf.reads, 50);
  // With 4 slots and nothing taken, the fourth read finds 3 before it, so the lead stays below the
  // depth.
  EXPECT_LT(shelf.furthestAhead, static_cast<int>(kDepth));
}

TEST(ReadAheadTest, ReadsAsFarAheadAsItsDepthAndStopsWhenLeft) {
  Shelf shelf;
  for (int i = 0; i < 1000; ++i) shelf.files[std::to_string(i)] = "x";
  {
    ReadAhead ahead(std::make_unique<ShelfReader>(shelf), namesUpTo(1000), 8, 3);
    EXPECT_EQ(take(ahead, shelf), "x");
    // The one taken and 7 more, then it waits.
    for (int waited = 0; shelf.reads < 8 && waited < 1000; ++waited) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Leaves time for a ninth read, which must not come.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(shelf.reads, 8);
  }
  // The destructor has joined the threads, so this count is final.
  EXPECT_EQ(shelf.reads, 8);
}

TEST(ReadAheadTest, NoNamesGiveNoFiles) {
  Shelf shelf;
  ReadAhead ahead(std::make_unique<ShelfReader>(shelf), namesUpTo(0), 4, 2);
  EXPECT_EQ(take(ahead, shelf), "-");
  EXPECT_EQ(shelf.reads, 0);
}

}  // namespace
}  // namespace mb
