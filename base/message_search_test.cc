#include "base/message_search.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "base/session.h"
#include "base/testing/test_platform.h"

namespace mb {
namespace {

using enum SearchScope;

// A file of these bytes, read both ways: its bytes as stored, and the
// message field by field.
struct ReadBothWays {
  std::string bytes;
  StoredMessage message;
};

ReadBothWays readBothWays(const std::string& stored) {
  testing::TestPlatform test;
  test.writeFile("1.MSG", stored);
  Session session(test.platform());
  ReadBothWays read;
  File file = session.files().openFile("1.MSG", OpenMode::kInput);
  readStoredBytes(file, read.bytes);
  file.close();
  file = session.files().openFile("1.MSG", OpenMode::kInput);
  readStoredMessage(file, read.message);
  return read;
}

std::string fileOf(const std::string& from, const std::string& body) {
  return "\"" + from + "\",\"All\",\"12 Mar 24  18:02:11\",\"Subject\"\r\n" + body;
}

TEST(StoredBytesTest, AreEveryByteOfTheFilePastAByte26Too) {
  const std::string stored = fileOf("Ann", std::string(70000, 'x') + "\r\n\x1A\x82 more");
  EXPECT_EQ(readBothWays(stored).bytes, stored);
}

// The look at a file's bytes passes over a file only when the field by
// field reading finds no hit in it, and passes over those whose bytes
// cannot hold one.
TEST(MessageSearchTest, PassesOverByItsBytesOnlyFilesWithoutAHit) {
  struct Case {
    const char* name;
    std::string stored;
    std::string text;
    SearchScope scope;
    bool mayBe;  // the bytes may hold it
    bool found;  // the fields hold it
  };
  const std::string longLine = std::string(250, '.') + "needle" + std::string(60, '.') + "\r\n";
  const Case cases[] = {
      {"case", fileOf("Bob", "a BOARD (2:56/1)\r\n"), "board (2:56", kWholeMessage, true, true},
      {"no hit in ASCII", fileOf("Bob", "a board\r\n"), "board (2:56", kWholeMessage, false, false},
      {"no hit with code page 437", fileOf("Bob", "caf\x82\r\n"), "tea", kWholeMessage, false,
       false},
      {"no hit with UTF-8", fileOf("Bob", "caf\u00e9\r\n"), "tea", kWholeMessage, false, false},
      {"across the fill blanks", fileOf("Bob Jones     ", "x\r\n"), "jones ", kWholeMessage, true,
       false},
      {"across two fields", fileOf("Ann", "x\r\n"), "ann\",\"all", kWholeMessage, true, false},
      {"across two lines", fileOf("Ann", "one\r\ntwo\r\n"), "onetwo", kWholeMessage, false, false},
      {"across the pieces of a long line", fileOf("Ann", longLine), "needle", kWholeMessage, true,
       false},
      {"a line end in the text", fileOf("Ann", "one\r\ntwo\r\n"), "one\ntwo", kWholeMessage, true,
       true},
      {"in the body only", fileOf("Ann", "needle\r\n"), "needle", kHeaders, true, false},
      {"in the header", fileOf("Needle", "x\r\n"), "needle", kHeaders, true, true},
      {"after a byte 26", fileOf("Ann", "x\r\n\x1Aneedle"), "needle", kWholeMessage, true, false},
      {"a text not ASCII in an ASCII file", fileOf("Ann", "cafe\r\n"), "caf\u00e9", kWholeMessage,
       false, false},
      {"a text not ASCII in code page 437", fileOf("Ann", "CAF\x90\r\n"), "caf\u00e9",
       kWholeMessage, true, true},
      {"a sharp s of code page 437",
       fileOf("Ann",
              "STRA\xE1"
              "E\r\n"),
       "strasse", kWholeMessage, true, true},
      {"a sharp s of UTF-8", fileOf("Ann", "Stra\u00dfe\r\n"), "strasse", kWholeMessage, true,
       true},
      {"the Kelvin sign", fileOf("Ann", "5 \u212A\r\n"), "5 k", kWholeMessage, true, true},
      {"a ligature", fileOf("Ann", "\uFB01le\r\n"), "file", kWholeMessage, true, true},
      {"a combining mark", fileOf("Ann", "cafe\u0301\r\n"), "cafe", kWholeMessage, true, false},
      {"the empty text", fileOf("Ann", ""), "", kWholeMessage, true, true},
  };
  for (const Case& c : cases) {
    MessageSearch search(c.text, c.scope);
    const ReadBothWays read = readBothWays(c.stored);
    EXPECT_EQ(search.mayBeIn(read.bytes), c.mayBe) << c.name;
    EXPECT_EQ(search.foundIn(read.message), c.found) << c.name;
  }
}

// Files and texts made of the pieces that the bytes and the keys give
// differently: no file that the fields hold the text in is passed over.
TEST(MessageSearchTest, NeverPassesOverAHitInRandomFiles) {
  const std::vector<std::string> pieces = {
      "a",    "S",    "s",      "K",      "k",      "e",      " ",      "  ",
      "\r\n", "\n",   "\r",     "\"",     ",",      "\x1A",   "\xE1",   "\x82",
      "\x90", "\xC3", "\u00df", "\u212A", "\u00e9", "\u0301", "\uFB01", "fi",
  };
  std::mt19937 random(24);
  auto textOf = [&](size_t most) {
    std::string text;
    for (size_t n = random() % most; n > 0; --n) text += pieces[random() % pieces.size()];
    return text;
  };
  int hits = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string from = textOf(6);
    std::string body = textOf(24);
    const std::string text = textOf(4);
    // The long lines' pieces too, now and then.
    if (round % 10 == 0) body = std::string(250, 'x') + body;
    const ReadBothWays read = readBothWays(fileOf(from, body));
    for (SearchScope scope : {kWholeMessage, kHeaders}) {
      MessageSearch search(text, scope);
      const bool found = search.foundIn(read.message);
      hits += found;
      EXPECT_TRUE(!found || search.mayBeIn(read.bytes))
          << "text \"" << text << "\" in \"" << from << "\" / \"" << body << "\"";
    }
  }
  // The rounds meet hits as well as files passed over.
  EXPECT_GT(hits, 300);
}

}  // namespace
}  // namespace mb
