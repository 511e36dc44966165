/*
 * Compares whole header blocks with the expected text, from a regular message through an unusual
 * date and damaged fields to an empty header. The message id is handed in ready made, so the tests
 * can fix it.
 */
#include "areaexport/header_block.h"

#include <gtest/gtest.h>

#include <string>

namespace areaexport {
namespace {

const std::string kId = "<0123456789abcdef.3@messagebase.invalid>";

std::string blockOf(const mb::MessageHeader& header) {
  std::string out;
  appendHeaderBlock(out, header, kId);
  return out;
}

// The lines that do not depend on the stored header, up to the empty line that ends the block.
const std::string kPlainFields =
    "Message-ID: <0123456789abcdef.3@messagebase.invalid>\n"
    "MIME-Version: 1.0\n"
    "Content-Type: text/plain; charset=utf-8\n"
    "Content-Transfer-Encoding: 8bit\n"
    "\n";

TEST(HeaderBlockTest, AMessageWithThePacketsDate) {
  // The blanks that pad the stored names are gone from the display names and leave no dot at the
  // end of the addresses.
  EXPECT_EQ(blockOf({"Marta Lindqvist     ", "All                 ", "12 Mar 24  18:02:11 ",
                     "Sourdough starter that finally works"}),
            "From marta.lindqvist@messagebase.invalid Tue Mar 12 18:02:11 2024\n"
            "From: \"Marta Lindqvist\" <marta.lindqvist@messagebase.invalid>\n"
            "To: \"All\" <all@messagebase.invalid>\n"
            "Subject: Sourdough starter that finally works\n"
            "Date: Tue, 12 Mar 2024 18:02:11 -0000\n" +
                kPlainFields);
}

TEST(HeaderBlockTest, AnotherDateIsKeptAsTextAndTheSeparatorGets1970) {
  // Hyphens and a month given as a number do not fit the packet's form, though the blanks at the
  // end are still dropped.
  EXPECT_EQ(blockOf({"Alice Cooper", "Bob", "07-14-88  20:00:00  ", "Hi"}),
            "From alice.cooper@messagebase.invalid Thu Jan  1 00:00:00 1970\n"
            "From: \"Alice Cooper\" <alice.cooper@messagebase.invalid>\n"
            "To: \"Bob\" <bob@messagebase.invalid>\n"
            "Subject: Hi\n"
            "X-Stored-Date: 07-14-88  20:00:00\n" +
                kPlainFields);
}

// Fields as a hand-made or damaged file may hold them: nothing of them
// can end a header line or start a new one.
TEST(HeaderBlockTest, ControlCharactersAndQuotesStayInsideTheirFields) {
  // The carriage return comes out as U+266A, the line feed as U+25D9 and the byte 7 as U+2022, so
  // "Bcc:" stays within the sender's name. The quote before the date shifts it out of the packet's
  // form.
  EXPECT_EQ(blockOf({"Eve \"the\" \\Admin\r\nBcc: x@y", "\n\nTo: all", "\"12 Mar 24\x07", ""}),
            "From eve.the.admin.bcc.x.y@messagebase.invalid Thu Jan  1 00:00:00 1970\n"
            "From: \"Eve \\\"the\\\" \\\\Admin\u266a\u25d9Bcc: x@y\" "
            "<eve.the.admin.bcc.x.y@messagebase.invalid>\n"
            "To: \"\u25d9\u25d9To: all\" <to.all@messagebase.invalid>\n"
            "Subject: \n"
            "X-Stored-Date: \"12 Mar 24\u2022\n" +
                kPlainFields);
}

TEST(HeaderBlockTest, EmptyFieldsGiveNobody) {
  EXPECT_EQ(blockOf({}),
            "From nobody@messagebase.invalid Thu Jan  1 00:00:00 1970\n"
            "From: \"\" <nobody@messagebase.invalid>\n"
            "To: \"\" <nobody@messagebase.invalid>\n"
            "Subject: \n"
            "X-Stored-Date: \n" +
                kPlainFields);
}

}  // namespace
}  // namespace areaexport
