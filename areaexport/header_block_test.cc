/*
 * Compares whole header blocks, from the separator to the empty line, for stored headers that are
 * plain, damaged, empty or not ASCII. blockOf builds a block in a fresh HeaderRoom, and the last
 * test holds a room used again and again against it.
 */
#include "areaexport/header_block.h"

#include <gtest/gtest.h>

#include <string>

namespace areaexport {
namespace {

// The block takes the id as it is given, so a fixed one does; its text is repeated in the plain
// fields below.
const std::string kId = "<0123456789abcdef.3@messagebase.invalid>";

std::string blockOf(const mb::MessageHeader& header, mb::Charset charset = mb::Charset::kCp437) {
  std::string out;
  HeaderRoom room;
  appendHeaderBlock(out, header, charset, kId, room);
  return out;
}

// The end that the blocks here have in common, from the id to the empty line, so that each test
// spells out just the lines that depend on its header.
const std::string kPlainFields =
    "Message-ID: <0123456789abcdef.3@messagebase.invalid>\n"
    "MIME-Version: 1.0\n"
    "Content-Type: text/plain; charset=utf-8\n"
    "Content-Transfer-Encoding: 8bit\n"
    "\n";

TEST(HeaderBlockTest, AMessageWithThePacketsDate) {
  // The names and the date carry the blanks that pad them in a file, and none of these may reach
  // the mailbox.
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
  EXPECT_EQ(blockOf({"Eve \"the\" \\Admin\r\nBcc: x@y", "\n\nTo: all", "\"12 Mar 24\x07", ""}),
            "From eve.the.admin.bcc.x.y@messagebase.invalid Thu Jan  1 00:00:00 1970\n"
            "From: =?UTF-8?B?RXZlICJ0aGUiIFxBZG1pbuKZquKXmUJjYzogeEB5?=\n"
            " <eve.the.admin.bcc.x.y@messagebase.invalid>\n"
            "To: =?UTF-8?B?4peZ4peZVG86IGFsbA==?= <to.all@messagebase.invalid>\n"
            "Subject: \n"
            "X-Stored-Date: \"12 Mar 24\u2022\n" +
                kPlainFields);
}

// A UTF-8 message's fields as they are, as encoded words; the same bytes
// taken as code page 437 go through the table first.
TEST(HeaderBlockTest, NamesAndSubjectsThatAreNotAsciiAreEncodedWords) {
  const mb::MessageHeader header{"Jos\xC3\xA9 M\xC3\xBCller ", "All", "12 Mar 24  18:02:11 ",
                                 "Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
                                 "e \xE2\x80\x94 \xE2\x9C\x93"};
  EXPECT_EQ(blockOf(header, mb::Charset::kUtf8),
            "From jose.muller@messagebase.invalid Tue Mar 12 18:02:11 2024\n"
            "From: =?UTF-8?B?Sm9zw6kgTcO8bGxlcg==?= <jose.muller@messagebase.invalid>\n"
            "To: \"All\" <all@messagebase.invalid>\n"
            "Subject: =?UTF-8?B?Q3LDqG1lIGJyw7tsw6llIOKAlCDinJM=?=\n"
            "Date: Tue, 12 Mar 2024 18:02:11 -0000\n" +
                kPlainFields);
  // \xC3\xA9 read as code page 437 is "\u251c\u2310".
  EXPECT_EQ(blockOf({"Jos\xC3\xA9", "All", "12 Mar 24  18:02:11 ", "x"}),
            "From jos@messagebase.invalid Tue Mar 12 18:02:11 2024\n"
            "From: =?UTF-8?B?Sm9z4pSc4oyQ?= <jos@messagebase.invalid>\n"
            "To: \"All\" <all@messagebase.invalid>\n"
            "Subject: x\n"
            "Date: Tue, 12 Mar 2024 18:02:11 -0000\n" +
                kPlainFields);
}

TEST(HeaderBlockTest, EmptyFieldsGiveNobody) {
  // An empty date does not have the packet's form either, so it gives an empty X-Stored-Date and
  // the 1970 separator.
  EXPECT_EQ(blockOf({}),
            "From nobody@messagebase.invalid Thu Jan  1 00:00:00 1970\n"
            "From: \"\" <nobody@messagebase.invalid>\n"
            "To: \"\" <nobody@messagebase.invalid>\n"
            "Subject: \n"
            "X-Stored-Date: \n" +
                kPlainFields);
}

// One room serves a whole run: each block is the one a fresh room gives,
// whatever came before it (longer fields, other names, other sets).
TEST(HeaderBlockTest, ARoomReusedGivesTheBlocksOfFreshOnes) {
  // A long message comes before a short one, so text left over in a room would show. Some names
  // come back, as sender and as recipient, and the character set changes between messages.
  const std::pair<mb::MessageHeader, mb::Charset> messages[] = {
      {{"Sue Ellen Fairweather-Lee", "Marta Lindqvist", "12 Mar 24  18:02:11 ",
        "A long subject about the help for a mirror telescope"},
       mb::Charset::kCp437},
      {{"Bob", "Al", "1 Mar 24", "Hi"}, mb::Charset::kCp437},
      {{"J\xC3\xBCrgen M\xC3\xB6ller", "Marta Lindqvist", "12 Mar 24  18:02:11 ",
        "\xC3\xA9t\xC3\xA9"},
       mb::Charset::kUtf8},
      {{"J\x81rgen", "Bob", "12 Mar 24  18:02:11 ", "x"}, mb::Charset::kCp437},
      {{"Marta Lindqvist", "Sue Ellen Fairweather-Lee", "", ""}, mb::Charset::kCp437},
      {{}, mb::Charset::kCp437},
  };
  HeaderRoom room;
  // In the second pass the address book already knows the names, and the first, long message
  // follows the empty one.
  for (int pass = 0; pass < 2; ++pass) {
    for (const auto& [header, charset] : messages) {
      std::string out;
      appendHeaderBlock(out, header, charset, kId, room);
      // The message on failure names the stored sender, as the cases have no names of their own.
      EXPECT_EQ(out, blockOf(header, charset)) << header.from;
    }
  }
}

}  // namespace
}  // namespace areaexport
