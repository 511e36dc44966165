/*
 * Runs toldLines over a table of texts, all under the program name demo.
 */
#include "base/told_lines.h"

#include <gtest/gtest.h>

#include <string>

namespace mb {
namespace {

TEST(ToldLinesTest, EveryLineStartsWithTheProgramsName) {
  struct Case {
    std::string text;
    std::string told;
  };
  // A final line feed starts no further line, but an empty line between two others still gets its
  // prefix. A prefix already in the text stays after the new one.
  const Case cases[] = {
      {"", ""},
      {"MESSAGE.DAT is in use by another program",
       "demo: MESSAGE.DAT is in use by another program\n"},
      {"one line\n", "demo: one line\n"},
      {"lp: no queue\nlp: second line\n", "demo: lp: no queue\ndemo: lp: second line\n"},
      {"unended\nlast", "demo: unended\ndemo: last\n"},
      {"\n", "demo: \n"},
      {"a\n\nb\n", "demo: a\ndemo: \ndemo: b\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(toldLines("demo", c.text), c.told) << ::testing::PrintToString(c.text);
  }
}

}  // namespace
}  // namespace mb
