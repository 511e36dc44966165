// Deterministic text for the benchmark's packets: names, subjects and
// body lines of realistic lengths, from a fixed seed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// splitmix64: the same numbers on every machine and library.
class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}
  uint64_t next();
  // 0 to n - 1.
  size_t below(size_t n) { return static_cast<size_t>(next() % n); }
  bool oneIn(size_t n) { return below(n) == 0; }

 private:
  uint64_t state_;
};

struct MessageText {
  std::string from;
  std::string to;
  std::string subject;
  std::string date;               // 19 characters: 12 Mar 24  18:02:11
  std::vector<std::string> body;  // up to and including the origin line
};

MessageText makeMessage(Random& random, size_t index);

}  // namespace bench
