// Lists of slot numbers, for tables of walks along a ring.
#pragma once

#include <vector>

namespace mb::testing {

// The slots from `from` to `to`, both included.
inline std::vector<int> range(int from, int to) {
  std::vector<int> r;
  for (int i = from; i <= to; ++i) r.push_back(i);
  return r;
}

inline std::vector<int> concat(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace mb::testing
