#include "areasearch/hit_line.h"

#include <gtest/gtest.h>

#include <string>

namespace areasearch {
namespace {

struct HitLineCase {
  const char* name;
  std::string tag;  // the areaId field, with its fill
  mb::MessageHeader header;
  mb::Charset charset;  // the message file's
  std::string line;
};

// Out in UTF-8: code page 437 through the table, UTF-8 as it is, codes
// below 32 and 127 as their pictures, C1 codes and bidirectional
// overrides as U+FFFD; the tag in the set of its own bytes.
TEST(HitLineTest, EveryFieldIsOneRunOfUtf8WithoutControls) {
  using enum mb::Charset;
  const HitLineCase cases[] = {
      {"ASCII",
       "ECHO        ",
       {"Ann Lee             ", "All", "12 Mar 24  18:02:11 ", "Hi"},
       kCp437,
       "3\tECHO\t7\t12 Mar 24  18:02:11\tAnn Lee\tHi\n"},
      {"code page 437 with controls",
       "M\x9ALLER      ",
       {"Jos\x82 M\x81ller\x01", "All", "d\t", "\xC9\xCD\xBB caf\x82\t\x7F"},
       kCp437,
       "3\tMÜLLER\t7\td○\tJosé Müller☺\t╔═╗ café○⌂\n"},
      {"UTF-8 with C1 and bidirectional controls",
       "東京大学",
       {"Jos\u00e9\u0085", "All", "d", "a\u202eb\u2066c\td\u0301"},
       kUtf8,
       "3\t東京大学\t7\td\tJosé\uFFFD\ta\uFFFDb\uFFFDc○d\u0301\n"},
      {"a UTF-8 tag over a code page 437 message",
       "Café        ",
       {"Caf\x82", "All", "d", "x"},
       kCp437,
       "3\tCafé\t7\td\tCafé\tx\n"},
      {"a code page 437 tag over a UTF-8 message",
       "CAF\x82        ",
       {"Caf\u00e9", "All", "d", "x"},
       kUtf8,
       "3\tCAFé\t7\td\tCafé\tx\n"},
  };
  for (const HitLineCase& c : cases) {
    mb::AreaRecord area;
    area.areaId = c.tag;
    std::string out = "before\n";
    appendHitLine(out, 3, area, 7, {c.header, "", c.charset, ""});
    EXPECT_EQ(out, "before\n" + c.line) << c.name;
  }
}

}  // namespace
}  // namespace areasearch
