/*
 * Compares digests with each other: equal bytes must agree however they are cut, changed bytes
 * must differ. No digest of sample data is written down, so a new mixing that keeps these
 * properties passes too.
 */
#include "base/digest.h"

#include <gtest/gtest.h>

#include <string>

namespace mb {
namespace {

// The fixed seed gives the same bytes on every run. The top byte of x is used because the low bits
// of such a generator repeat after short periods.
std::string sampleBytes(size_t n) {
  std::string bytes(n, '\0');
  uint32_t x = 12345;
  for (char& c : bytes) {
    x = x * 1103515245 + 12345;
    c = static_cast<char>(x >> 24);
  }
  return bytes;
}

TEST(DigestTest, TheSameBytesCutAnyWayGiveTheSameValue) {
  const std::string bytes = sampleBytes(1000);
  const uint64_t whole = digestOf(bytes);
  // The sizes lie on and beside the word of 8 bytes; 64 stays on the path of whole blocks, and 999
  // leaves a last piece of one byte.
  for (size_t piece : {1, 3, 7, 8, 9, 64, 999}) {
    Digest d;
    for (size_t at = 0; at < bytes.size(); at += piece)
      d.add(std::string_view(bytes).substr(at, piece));
    EXPECT_EQ(d.value(), whole) << "pieces of " << piece;
    EXPECT_EQ(d.length(), bytes.size());
  }
}

TEST(DigestTest, ValueCanBeTakenMidwayAndAddingGoesOn) {
  const std::string bytes = sampleBytes(100);
  Digest d;
  d.add(bytes.substr(0, 37));
  EXPECT_EQ(d.value(), digestOf(bytes.substr(0, 37)));
  d.add(bytes.substr(37));
  EXPECT_EQ(d.value(), digestOf(bytes));
}

TEST(DigestTest, EveryChangeOfOneByteOrOfTheLengthChangesTheValue) {
  const std::string bytes = sampleBytes(40);
  const uint64_t original = digestOf(bytes);
  for (size_t i = 0; i < bytes.size(); ++i) {
    std::string changed = bytes;
    changed[i] = static_cast<char>(changed[i] ^ 1);
    EXPECT_NE(digestOf(changed), original) << "byte " << i;
  }
  EXPECT_NE(digestOf(bytes.substr(0, 39)), original);
  EXPECT_NE(digestOf(bytes + '\0'), original);
  // Both streams leave partial_ at 0, so only length_ tells them apart.
  EXPECT_NE(digestOf(""), digestOf(std::string(1, '\0')));
  EXPECT_NE(digestOf(std::string(8, '\0')), digestOf(std::string(16, '\0')));
}

TEST(DigestTest, TextIsSixteenHexDigitsAndReadsBack) {
  EXPECT_EQ(digestText(0x0123456789abcdefULL), "0123456789abcdef");
  EXPECT_EQ(digestFromText("0123456789abcdef"), 0x0123456789abcdefULL);
  for (const char* bad :
       {"", "0123456789abcde", "0123456789abcdef0", "0123456789ABCDEF", "0123456789abcdeg"}) {
    EXPECT_EQ(digestFromText(bad), std::nullopt) << bad;
  }
}

}  // namespace
}  // namespace mb
