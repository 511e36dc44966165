/*
 * Writes a fixed message base into a test platform and lists the searches over it with the hits
 * they must give. The hits are spelled out by hand, so a change to the stored text may need new
 * hits in the table. Directories are made before the message files, because a file can be written
 * only where its directory exists.
 */
#include "base/testing/search_store.h"

#include "base/testing/stream_workspace.h"

namespace mb::testing {

void writeSearchStore(TestPlatform& test) {
  // A record's place here is its area number in the hits: TECH comes third, so its slot 2 is 3:2.
  test.writeFile("MESSAGE.DAT",
                 recordOf({"COOKING", "COOK", 3, 3}) + recordOf({"EMPTY", "EMPTY", 10, 0}) +
                     recordOf({"TECH", "TECH", 5, 2}) + recordOf({"GONE", "GONE", 5, 1}));
  for (const char* path : {"COOK", "EMPTY", "TECH"}) test.makeDir(path);
  // The literal is split after \x82 because the e that follows would be read as another hex digit.
  test.writeFile("COOK/1.MSG",
                 "\"Jos\x82 M\x81ller         \",\"All\",\"12 Mar 24  18:02:11 \","
                 "\"Cr\x8ame br\x96l\x82"
                 "e\"\r\nCaf\x82 au lait\r\n");
  test.writeFile("COOK/2.MSG",
                 "\"Bob Jones           \",\"Marta Lindqvist\",\"13 Mar 24  09:00:00 \","
                 "\"Re: Cr\u00e8me br\u00fbl\u00e9e\"\r\ncafe\u0301 noir\r\n");
  test.writeFile("COOK/3.MSG", messageBytes("Sourdough", {"Starter, flour, water"}));
  test.writeFile("TECH/1.MSG", "\"Ann Lee\",\"All\",\"12 Ma");
  test.writeFile("TECH/2.MSG",
                 "\"Kenji\",\"All\",\"14 Mar 24  10:00:00 \",\"\u6771\u4eac\toffice\"\r\n"
                 "Meeting at nine.\r\n");
}

const std::vector<SearchCase>& searchCases() {
  using enum SearchScope;
  // The two blanks after lindqvist would match the raw sender of 1:3, which messageBytes fills to
  // 20 columns; the empty list demands that this fill is not searched.
  static const std::vector<SearchCase> kCases = {
      {"letter case", "BOB", kWholeMessage, {"1:2"}},
      {"an accent stored in code page 437", "jos\u00c9", kWholeMessage, {"1:1"}},
      {"an accent in either set", "cr\u00e8me", kWholeMessage, {"1:1", "1:2"}},
      {"a combining mark stored", "caf\u00e9", kWholeMessage, {"1:1", "1:2"}},
      {"a combining mark typed", "cafe\u0301", kWholeMessage, {"1:1", "1:2"}},
      {"the headers only", "caf\u00e9", kHeaders, {}},
      {"the addressee", "lindqvist", kHeaders, {"1:2", "1:3"}},
      {"across the blanks that fill a column", "lindqvist  ", kWholeMessage, {}},
      {"a hit in the body only", "flour", kWholeMessage, {"1:3"}},
      {"commas in the text", "starter, flour,", kWholeMessage, {"1:3"}},
      {"a header cut short", "ann lee", kWholeMessage, {"3:1"}},
      {"ideographs", "\u6771\u4eac", kHeaders, {"3:2"}},
      {"no hit", "zebra", kWholeMessage, {}},
  };
  return kCases;
}

}  // namespace mb::testing
