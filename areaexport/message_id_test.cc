/*
 * Checks that equal pieces and slot give equal ID text and that a change in either gives different
 * text. idOf joins the pieces into one stream with appendPiece, digests that stream once, then
 * adds the slot.
 */
#include "areaexport/message_id.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace areaexport {
namespace {

std::string idOf(const std::vector<std::string>& pieces, int slot) {
  std::string stream;
  for (const std::string& piece : pieces) appendPiece(stream, piece);
  mb::Digest digest;
  digest.add(stream);
  std::string id;
  appendMessageId(id, digest, slot);
  return id;
}

TEST(MessageIdTest, TheSameAreaSlotAndContentsGiveTheSameId) {
  EXPECT_EQ(idOf({"ECHO1       ", "1", "Hello"}, 1), idOf({"ECHO1       ", "1", "Hello"}, 1));
  // With no pieces the stream is empty, so the digest equals that of a Digest given nothing.
  const std::string empty = mb::digestText(mb::Digest().value());
  EXPECT_EQ(idOf({}, 7), "<" + empty + ".7@messagebase.invalid>");
}

TEST(MessageIdTest, AnyChangeGivesAnotherId) {
  const std::vector<std::vector<std::string>> variants = {
      {"ECHO1       ", "1", "Hello"},     {"ECHO2       ", "1", "Hello"},
      {"ECHO1       ", "2", "Hello"},     {"ECHO1       ", "1", "Hellp"},
      {"ECHO1       ", "1", "Hell", "o"}, {"ECHO1       ", "1"},
      {"ECHO1       ", "1Hello"},         {"ECHO1       ", "1", "Hello", ""},
  };
  std::set<std::string> ids;
  // insert reports false for an ID already in the set, so each variant is compared with those
  // before it.
  for (const auto& pieces : variants) EXPECT_TRUE(ids.insert(idOf(pieces, 1)).second);
  EXPECT_NE(idOf(variants[0], 1), idOf(variants[0], 2));
}

}  // namespace
}  // namespace areaexport
