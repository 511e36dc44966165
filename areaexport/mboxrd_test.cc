/*
 * Checks which lines endMboxLine quotes: just those with "From " at the start or straight after a
 * run of '>'. Case, the blank after the word and anything before it all matter.
 */
#include "areaexport/mboxrd.h"

#include <gtest/gtest.h>

#include <string>

namespace areaexport {
namespace {

TEST(MboxrdTest, LinesThatCouldStartAMessageGetOneMoreQuote) {
  const std::pair<std::string, std::string> cases[] = {
      {"From me to you", ">From me to you\n"},
      {">From an earlier quote", ">>From an earlier quote\n"},
      {">>>From deep", ">>>>From deep\n"},
      {"From ", ">From \n"},
      {"From", "From\n"},
      {"From:  a header line", "From:  a header line\n"},
      {"from lower case", "from lower case\n"},
      {" From after a blank", " From after a blank\n"},
      {"> From after a quote and a blank", "> From after a quote and a blank\n"},
      {">>>", ">>>\n"},
      {"", "\n"},
      {"Said From here", "Said From here\n"},
  };
  for (const auto& [line, written] : cases) {
    std::string out = "before\n" + line;
    // The line starts at byte 7, after "before\n"; the comparison also shows that the text ahead
    // of it is left alone.
    endMboxLine(out, 7);
    EXPECT_EQ(out, "before\n" + written) << line;
  }
}

}  // namespace
}  // namespace areaexport
