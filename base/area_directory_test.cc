/*
 * Checks the area record byte by byte, the rules for its directory field, and the numbered records
 * of MESSAGE.DAT. Most record tests encode first and decode again, so that they judge a field with
 * its padding, as it is stored. The file tests each build a fresh test platform and session and
 * open the directory before they read or write, so no test depends on another.
 */
#include "base/area_directory.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "base/failure.h"
#include "base/session.h"
#include "base/testing/failure_of.h"
#include "base/testing/test_platform.h"

namespace mb {
namespace {

using testing::failureOf;

// The typed path takes 13 bytes and the marker 2, which leaves 17 blanks in the directory field.
// The three counters differ from what setNewAreaValues sets, so that a test can see them change.
AreaRecord sampleArea() {
  AreaRecord r;
  r.areaId = "MODEMS";
  r.setDirectory("C:\\MSG\\MODEMS");
  r.description = "General chat";
  r.maxMessages = 100;
  r.lastRead = 40;
  r.lastMessage = 57;
  r.neverRead = 0;
  r.initialized = "07-14-1988 21:05:33";
  return r;
}

// Each field stands on its own line with its padding written out, so a shifted offset shows where
// it begins. The integers are stored low byte first: 100 is 0x64 0x00. Their strings need an
// explicit length, since a plain literal would end at the zero byte.
TEST(AreaRecordTest, EncodesEveryByteOfTheRecord) {
  RecordBuffer bytes = sampleArea().encode();
  std::string expected = std::string("MODEMS      ")                     // areaId, 12
                         + "C:\\MSG\\MODEMS\\@" + std::string(17, ' ')   // areaDir, 32
                         + "General chat" + std::string(36, ' ')         // description, 48
                         + std::string("\x64\x00", 2)                    // maxMessages 100
                         + std::string("\x28\x00", 2)                    // lastRead 40
                         + std::string("\x39\x00", 2)                    // lastMessage 57
                         + std::string("\x00\x00", 2)                    // neverRead 0
                         + "07-14-1988 21:05:33" + std::string(9, ' ');  // initialized, 28
  // Stops the test when the expected text itself is miscounted, before it is blamed on encode.
  ASSERT_EQ(expected.size(), kRecordLength);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);
  AreaRecord back = AreaRecord::decode(bytes);
  EXPECT_EQ(back.areaId, "MODEMS      ");
  EXPECT_EQ(back.lastMessage, 57);
  // Decoded texts already fill their fields, so encoding them again has to change nothing.
  EXPECT_EQ(back.encode(), bytes);
}

TEST(AreaRecordTest, ADescriptionIsCutWhereACharacterBegins) {
  // The field holds 48 bytes. After 47 letters a two-byte character has one byte left, so it is
  // dropped whole and a blank fills the place; after 46 letters it just fits and the "x" behind it
  // goes. A three-byte dash after 46 letters leaves two blanks. Bytes that are not UTF-8 are cut
  // at byte 48 like any others.
  struct Case {
    std::string description, stored;
  };
  const Case cases[] = {
      {std::string(47, 'd') + "\xC3\xA9", std::string(47, 'd') + " "},
      {std::string(46, 'd') + "\xC3\xA9x", std::string(46, 'd') + "\xC3\xA9"},
      {std::string(46, 'd') + "\xE2\x80\x94", std::string(46, 'd') + "  "},
      {std::string(47, 'd') + "\xC3\x28", std::string(47, 'd') + "\xC3"},  // no UTF-8: bytes
      {std::string(47, 'd') + "\x82", std::string(47, 'd') + "\x82"},      // a stored field
  };
  for (const Case& c : cases) {
    AreaRecord area = sampleArea();
    area.description = c.description;
    // The tag is 2 + 10 + 2 = 14 bytes long, so the last two have to go.
    area.areaId = "\xC3\xA9" + std::string(10, 't') + "\xC3\xA9";
    const RecordBuffer bytes = area.encode();
    // The description takes bytes 44 to 91, between the directory and maxMessages.
    EXPECT_EQ(std::string(bytes.begin() + 44, bytes.begin() + 92), c.stored) << c.description;
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 12), area.areaId.substr(0, 12));
  }
}

// A backslash typed at the end is kept, so the prefix of "MAIL\ECHO\" ends in two. Thirty letters
// show that the longest path leaves room for the marker, and an empty path is stored as the marker
// alone.
TEST(AreaRecordTest, DerivedPaths) {
  struct Case {
    std::string typed, prefix, display;
  };
  const Case cases[] = {
      {"MAIL\\ECHO", "MAIL\\ECHO\\", "MAIL\\ECHO"},
      {"MAIL\\ECHO\\", "MAIL\\ECHO\\\\", "MAIL\\ECHO\\"},
      {std::string(30, 'p'), std::string(30, 'p') + "\\", std::string(30, 'p')},
      {"", "\\", ""},
  };
  for (const Case& c : cases) {
    AreaRecord r;
    r.setDirectory(c.typed);
    // Going through the 32 stored bytes proves that neither the padding nor the width of the field
    // disturbs the path.
    AreaRecord stored = AreaRecord::decode(r.encode());
    EXPECT_EQ(stored.dirPrefix(), c.prefix) << c.typed;
    EXPECT_EQ(stored.displayDir(), c.display) << c.typed;
  }
}

// Both getters fail without "@". With "@" as the first byte they part: the text before it is
// empty, but displayDir has no preceding character to leave out.
TEST(AreaRecordTest, AFieldWithoutTheMarkerHasNoPath) {
  AreaRecord r;
  r.areaDir = std::string(32, 'x');
  EXPECT_EQ(failureOf([&] { r.dirPrefix(); }), code::kArgumentOutOfRange);
  EXPECT_EQ(failureOf([&] { r.displayDir(); }), code::kArgumentOutOfRange);
  r.areaDir = "@" + std::string(31, ' ');
  EXPECT_EQ(r.dirPrefix(), "");
  EXPECT_EQ(failureOf([&] { r.displayDir(); }), code::kArgumentOutOfRange);
  // A record read past the end of the file has such a field of zeros.
  r.areaDir = std::string(32, '\0');
  EXPECT_EQ(failureOf([&] { r.dirPrefix(); }), code::kArgumentOutOfRange);
}

// Judged as the 32 bytes of the field stand in MESSAGE.DAT.
TEST(AreaRecordTest, ADamagedDirectoryFieldIsRefusedAsAMissingDirectory) {
  struct Case {
    std::string field;
    bool damaged;
  };
  // The first "@" decides, so "MA@IL\A1\@" is damaged although it ends in a proper marker. A
  // second marker counts as bytes after the first. The cases with a zero byte give their length,
  // 10 and 7, because the literal would otherwise stop at that byte.
  const Case cases[] = {
      {"MAIL\\A1\\@", false},
      {"\\@", false},
      {std::string(30, 'p') + "\\@", false},
      {"MAIL\\A1", false},  // no marker: dirPrefix fails 5 as before
      {"MA@IL\\A1\\@", true},
      {"@MAIL\\A1", true},
      {"MAIL\\A1\\@x", true},
      {"MAIL\\A1\\@\\@", true},
      {std::string("MAIL\\A1\\@\0", 10), true},
      {"MAIL\\\tA1\\@", true},
      {std::string("\0MAIL\\@", 7), true},
  };
  for (const Case& c : cases) {
    AreaRecord r;
    r.areaDir = c.field;
    // Encoding pads each case to 32 bytes, which shows that blanks after the marker are no damage.
    AreaRecord stored = AreaRecord::decode(r.encode());
    EXPECT_EQ(stored.hasDamagedDirectory(), c.damaged) << c.field;
    // An expected 0 stands for no failure at all.
    EXPECT_EQ(failureOf([&] { stored.checkDirectory(); }), c.damaged ? code::kPathNotFound : 0)
        << c.field;
  }
}

TEST(AreaRecordTest, NewAreaValuesAndTheStamp) {
  testing::FakeClock clock;
  AreaRecord r = sampleArea();
  r.setNewAreaValues(creationStamp(clock));
  EXPECT_EQ(r.lastRead, 0);
  EXPECT_EQ(r.lastMessage, 0);
  EXPECT_EQ(r.neverRead, 1);
  EXPECT_EQ(r.initialized, "07-14-1988 21:05:33");
}

// Two writes make 2 * 128 = 256 bytes, and the second record starts at byte 128. Record 3 reads as
// zeros, so its tag is twelve zero bytes and not blanks, while record 0 is a failure.
TEST(AreaDirectoryTest, RecordsByNumberWithZerosPastTheEnd) {
  testing::TestPlatform test;
  Session session(test.platform());
  AreaDirectory areas(session.files());
  areas.open();
  EXPECT_TRUE(test.exists("MESSAGE.DAT"));
  EXPECT_EQ(areas.count(), 0);
  areas.write(sampleArea(), 1);
  AreaRecord second = sampleArea();
  second.areaId = "SECOND";
  areas.write(second, 2);
  EXPECT_EQ(areas.length(), 256);
  EXPECT_EQ(areas.read(2).areaId, "SECOND      ");
  AreaRecord past = areas.read(3);
  EXPECT_EQ(past.areaId, std::string(12, '\0'));
  EXPECT_EQ(past.maxMessages, 0);
  EXPECT_EQ(failureOf([&] { areas.read(0); }), code::kBadRecordNumber);
  EXPECT_EQ(test.readFile("MESSAGE.DAT").substr(128, 6), "SECOND");
}

// The strings are compared first without a file; the second half then looks for the same directory
// among stored areas.
TEST(AreaDirectoryTest, DirectoriesCompareWithoutCaseSeparatorOrTrailingBackslash) {
  struct Case {
    std::string a, b;
    bool same;
  };
  const Case cases[] = {
      {"MAIL\\ECHO", "mail/echo", true},
      {"MAIL\\ECHO\\", "MAIL\\ECHO", true},
      {"MAIL\\ECHO\\\\", "mail\\echo", true},
      {"MAIL\\ECHO1", "MAIL\\ECHO", false},
      {"", "\\", true},
      {"A B", "a b", true},
  };
  for (const Case& c : cases) EXPECT_EQ(sameDirectory(c.a, c.b), c.same) << c.a << " / " << c.b;
  EXPECT_TRUE(fitsDirectoryField(std::string(30, 'd')));
  EXPECT_FALSE(fitsDirectoryField(std::string(31, 'd')));
  EXPECT_FALSE(fitsDirectoryField("MAIL@HOME"));

  testing::TestPlatform test;
  Session session(test.platform());
  AreaDirectory areas(session.files());
  areas.open();
  AreaRecord broken = sampleArea();
  // Area 1 has no marker, so the search must pass over it without failing to reach area 2.
  broken.areaDir = std::string(32, 'x');
  areas.write(broken, 1);
  areas.write(sampleArea(), 2);
  EXPECT_TRUE(areas.namesDirectory("c:/msg/modems/", 2));
  // Area 2 is the only one that matches, so leaving it out finds nothing; the parent directory
  // below is no match either.
  EXPECT_FALSE(areas.namesDirectory("c:/msg/modems/", 2, 2));
  EXPECT_FALSE(areas.namesDirectory("C:\\MSG", 2));
}

// The rules are tried in the order missing, unfit, used. The path with 18 slashes is 13 + 18 = 31
// bytes long: it names the directory of area 1 once the slashes are dropped, yet is refused for
// its length.
TEST(AreaDirectoryTest, ATypedDirectoryIsRefusedByTheFirstRuleItBreaks) {
  testing::TestPlatform test;
  Session session(test.platform());
  AreaDirectory areas(session.files());
  areas.open();
  areas.write(sampleArea(), 1);
  const DirectoryRefusals words{.missing = "missing", .unfit = "unfit", .used = "used"};
  struct Case {
    std::string path;
    // With 1 here an area may keep its own directory, as when it is edited.
    int except;
    std::optional<std::string_view> refusal;
  };
  const Case cases[] = {
      {"", 0, "missing"},
      {std::string(31, 'd'), 0, "unfit"},
      {"C:\\MSG@", 0, "unfit"},
      {"c:/msg/modems" + std::string(18, '/'), 0, "unfit"},  // before "used"
      {"c:/msg/modems", 0, "used"},
      {"c:/msg/modems", 1, std::nullopt},
      {"C:\\MSG\\OTHER", 0, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(areas.refusalOf(c.path, words, 1, c.except), c.refusal) << c.path << " " << c.except;
  }
}

// 200 bytes are one whole record of 128 and 72 bytes over: length reports them, count does not.
TEST(AreaDirectoryTest, APartialTrailingRecordIsNotCounted) {
  testing::TestPlatform test;
  test.writeFile("MESSAGE.DAT", std::string(200, ' '));
  Session session(test.platform());
  AreaDirectory areas(session.files());
  areas.open();
  EXPECT_EQ(areas.length(), 200);
  EXPECT_EQ(areas.count(), 1);
}

}  // namespace
}  // namespace mb
