// Tests that go over every program of the list (tests/programs.h, made
// from MB_PROGRAMS): a table with a row per program, and a suite that
// tries some programs and says why it leaves the others out. A program
// added to the list fails these until its rows are written.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tests/programs.h"

namespace mb::testing {

// The row whose `program` is this one; none, and a failure naming the
// program and the table, when the table lacks it.
template <typename Row>
const Row* rowOf(std::span<const Row> rows, std::string_view program, const char* table) {
  for (const Row& row : rows) {
    if (program == row.program) return &row;
  }
  ADD_FAILURE() << program << " has no row in " << table;
  return nullptr;
}

// A program that a suite does not try, and why.
struct LeftOut {
  const char* program;
  const char* why;
};

// Every program of the list is tried or left out with a reason, and none
// is both.
inline ::testing::AssertionResult triesEveryProgram(const std::vector<std::string>& tried,
                                                    std::span<const LeftOut> leftOut) {
  for (std::string_view program : kPrograms) {
    bool isTried = std::find(tried.begin(), tried.end(), program) != tried.end();
    bool isLeftOut = std::any_of(leftOut.begin(), leftOut.end(),
                                 [&](const LeftOut& l) { return program == l.program; });
    if (isTried == isLeftOut) {
      return ::testing::AssertionFailure()
             << program << (isTried ? " is tried and left out" : " is neither tried nor left out");
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace mb::testing
