#include "base/field_text.h"

#include <gtest/gtest.h>

#include <string>

#include "base/session.h"
#include "base/testing/test_platform.h"

namespace mb {
namespace {

struct ColumnsCase {
  std::string text;
  Charset charset;
  int columns;
  std::string inColumns;
};

TEST(TextInColumns, CutsAndPadsCodePage437ByBytesAndUtf8ByCells) {
  using enum Charset;
  const ColumnsCase cases[] = {
      {"Ann", kCp437, 5, "Ann  "},
      {"Caf\x82 M\x81ller", kCp437, 6, "Caf\x82 M"},
      {"\xC3\xA9t\xC3\xA9", kCp437, 5, "\xC3\xA9t\xC3\xA9"},
      {"\xC3\xA9t\xC3\xA9", kUtf8, 5, "\xC3\xA9t\xC3\xA9  "},
      {"Jose\u0301 M", kUtf8, 4, "Jose\u0301"},
      {"Jose\u0301 M", kUtf8, 6, "Jose\u0301 M"},
      // The third ideograph would fill columns 5 and 6.
      {"東京大学", kUtf8, 5, "東京 "},
      {"東京大学", kUtf8, 8, "東京大学"},
      {"", kUtf8, 3, "   "},
  };
  for (const ColumnsCase& c : cases) {
    EXPECT_EQ(textInColumns(c.text, c.charset, c.columns), c.inColumns)
        << c.text << " in " << c.columns;
  }
}

struct FieldCase {
  const char* name;
  std::string field;
  std::string row;  // row 1 after the field in 12 columns and "|", as shown
};

// A field of 12 bytes in its 12 columns: the bar after it stands in
// column 13 whatever its set.
TEST(PrintField, DrawsAFieldInItsOwnSetAndFillsItsColumns) {
  const FieldCase cases[] = {
      {"ASCII", "MODEMS      ", "MODEMS      |"},
      {"code page 437", "M\x9ALLER \xC9\xCD\xBB  ", "MÜLLER ╔═╗  |"},
      {"Latin UTF-8", "Café" + std::string(7, ' '), "Café" + std::string(8, ' ') + "|"},
      {"CJK UTF-8", "東京大学", "東京大学    |"},
      {"a combining accent", "Jose\u0301" + std::string(6, ' '),
       "Jose\u0301" + std::string(8, ' ') + "|"},
      {"cut inside its last character", "a東京大\xE5\xAD", "a東京大\uFFFD    |"},
  };
  for (const FieldCase& c : cases) {
    testing::TestPlatform test;
    Session session(test.platform());
    ASSERT_EQ(c.field.size(), 12u) << c.name;
    printField(session.console(), c.field, 12);
    session.console().printText("|");
    session.console().finish();
    EXPECT_EQ(testing::trimmedFrame(test.terminal.lastShownFrame()), c.row + "\n") << c.name;
  }
}

// Without columns a field is a piece whose cells the piece rule counts:
// 30 bytes of ideographs fill 20 columns of the 21 left.
TEST(PrintField, APieceCountsTheCellsOfItsField) {
  testing::TestPlatform test;
  Session session(test.platform());
  const std::string wide = "東東東東東東東東東東";
  session.console().printText(std::string(59, '-'));
  printField(session.console(), wide);
  printField(session.console(), "x東");
  session.console().finish();
  EXPECT_EQ(testing::trimmedFrame(test.terminal.lastShownFrame()),
            std::string(59, '-') + wide + "\nx東\n");
}

}  // namespace
}  // namespace mb
