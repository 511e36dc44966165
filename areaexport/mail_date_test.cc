/*
 * Runs a table of stored date strings through packetDate and, where that gives a date, through
 * headerDate and separatorDate. A row with an empty header expects no date, so accepted and
 * refused forms share one table. The weekday is not in the stored text, so the expected texts also
 * check that it is worked out from the date.
 */
#include "areaexport/mail_date.h"

#include <gtest/gtest.h>

#include <string>

namespace areaexport {
namespace {

// Each form a stored date can take: the packet's, cut by a short line,
// or other text that stood in the columns.
TEST(MailDateTest, ThePacketsFormGivesBothDatesAndAnyOtherNone) {
  struct Case {
    std::string stored;
    std::string header;  // empty: no date
    std::string separator;
  };
  // The rows pin the turn of the century: year 49 gives 2049 and year 50 gives 1950. They also pin
  // the padding, since day 05 stays "05" in the header but becomes a blank and "5" in the
  // separator. Blanks after the seconds are accepted, an "x" there is not.
  const Case cases[] = {
      {"12 Mar 24  18:02:11 ", "Tue, 12 Mar 2024 18:02:11 -0000", "Tue Mar 12 18:02:11 2024"},
      {"12 Mar 24  18:02:11", "Tue, 12 Mar 2024 18:02:11 -0000", "Tue Mar 12 18:02:11 2024"},
      {"01 Jan 70  00:00:00", "Thu, 01 Jan 1970 00:00:00 -0000", "Thu Jan  1 00:00:00 1970"},
      {"31 Dec 49  23:59:59", "Fri, 31 Dec 2049 23:59:59 -0000", "Fri Dec 31 23:59:59 2049"},
      {"01 Jan 50  12:00:00", "Sun, 01 Jan 1950 12:00:00 -0000", "Sun Jan  1 12:00:00 1950"},
      {"29 Feb 88  07:15:00", "Mon, 29 Feb 1988 07:15:00 -0000", "Mon Feb 29 07:15:00 1988"},
      {"29 Feb 00  07:15:00", "Tue, 29 Feb 2000 07:15:00 -0000", "Tue Feb 29 07:15:00 2000"},
      {"05 Nov 99  09:30:45    ", "Fri, 05 Nov 1999 09:30:45 -0000", "Fri Nov  5 09:30:45 1999"},
      {"29 Feb 89  07:15:00", "", ""},
      {"31 Apr 24  07:15:00", "", ""},
      {"00 Mar 24  07:15:00", "", ""},
      {"12 Mrz 24  18:02:11", "", ""},
      {"12 mar 24  18:02:11", "", ""},
      {"12 Mar 24  24:00:00", "", ""},
      {"12 Mar 24  18:60:00", "", ""},
      {"12 Mar 24  18:02:60", "", ""},
      {"12 Mar 24 18:02:11 ", "", ""},
      {"12 Mar 24  18:02:1", "", ""},
      {"12 Mar 24  18:02:11x", "", ""},
      {" 2 Mar 24  18:02:11", "", ""},
      {"07-14-88  20:00:00  ", "", ""},
      {"07-13-88 10:02:33 PM", "", ""},
      {"12 Mar 24", "", ""},
      {"", "", ""},
      {"\"12 Mar 24\"  18:02", "", ""},
  };
  for (const Case& c : cases) {
    std::optional<MailDate> date = packetDate(c.stored);
    // A mismatch here ends the test at that row, while the text comparisons below record theirs
    // and go on.
    ASSERT_EQ(date.has_value(), !c.header.empty()) << c.stored;
    if (!date) continue;
    EXPECT_EQ(headerDate(*date), c.header) << c.stored;
    EXPECT_EQ(separatorDate(*date), c.separator) << c.stored;
  }
}

}  // namespace
}  // namespace areaexport
