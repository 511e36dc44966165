/*
 * Checks how a message's first four lines are cut into fields, and which lines count as start or
 * origin lines. Both parts work on plain strings, with no packet or import state. The cut cases
 * set the block's lines directly, which leaves out the reading done by readHeaderBlock.
 */
#include "importer/header_block.h"

#include <gtest/gtest.h>

#include "base/text.h"

namespace importer {
namespace {

struct CutCase {
  const char* name;
  std::array<std::string, 4> lines;
  mb::MessageHeader header;  // from, to, date, subject
  std::string tag;
};

// The date stands in columns 42 to 61.
const std::string kStart = mb::padTo("Msg #: 5   Area: TAG1", 41) + "07-14-88  21:05:33    x";

// A tag is the 12 bytes after the label, or fewer when the line ends first: "TAG1" stays bare on a
// short line but gets eight blanks on a padded one. In the UTF-8 cases \xC3\x89 is one column but
// two bytes. The date is therefore still found at column 42, while the tag "a" with six such
// letters is cut after 1 + 5 * 2 + 1 bytes, inside the sixth. The quoted UTF-8 name fills 6
// columns, which leaves room for 14 of the x's.
const CutCase kCutCases[] = {
    {"fields keep the blanks of their columns",
     {kStart, "From:  Ann Author           1:2/3", "To:    Bob Reader           1:2/4",
      "Subj:  A subject"},
     {"Ann Author          ", "Bob Reader          ", "07-14-88  21:05:33  ", "A subject"},
     "TAG1        "},
    {"short lines give short or empty fields",
     {"Msg #: 5   Area: TAG1", "From:  ", "To:    Bo", "Subj:  Ab,c"},
     {"", "Bo", "", "Ab,c"},
     "TAG1"},
    {"double quotes become apostrophes except in the date",
     {mb::padTo("Msg #: 5   Area: TAG1        x", 41) + "\"88\"", "From:  \"Ann\"", "To:    B\"",
      "Subj:  say \"hi\""},
     {"'Ann'", "B'", "\"88\"", "say 'hi'"},
     "TAG1        "},
    {"without an area label the tag begins at column 6",
     {"12345ABCDEFGHIJKLMN Msg #: ", "", "", ""},
     {"", "", "", ""},
     "ABCDEFGHIJKL"},
    {"text after fewer than eight blanks is part of the tag",
     {"Msg #: 5 Area: TAG1   more", "", "", ""},
     {"", "", "", ""},
     "TAG1   more"},
    {"the first area label counts",
     {"Area: ONE         Msg #: 1 Area: TWO", "", "", ""},
     {"", "", "", ""},
     "ONE         "},
    {"a start line ending at the label gives the empty tag",
     {"Msg #: 5 Area: ", "", "", ""},
     {"", "", "", ""},
     ""},
    {"the subject is cut after column 63",
     {kStart, "", "", "Subj:  " + std::string(56, 's') + "tail"},
     {"", "", "07-14-88  21:05:33  ", std::string(56, 's')},
     "TAG1        "},
    {"a UTF-8 start line counts columns for the date and bytes for the tag",
     {"Msg #: 5   Area: CAF\xC3\x89" + std::string(20, ' ') + "07-14-88  21:05:33    x", "", "",
      ""},
     {"", "", "07-14-88  21:05:33  ", ""},
     "CAF\xC3\x89       "},
    {"the tag may end inside a character",
     {"Msg #: 5 Area: a\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89", "", "", ""},
     {"", "", "", ""},
     "a\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3"},
    {"a UTF-8 name keeps its double quotes apart",
     {kStart, "From:  \"Jos\xC3\xA9\"" + std::string(20, 'x'), "", ""},
     {"'Jos\xC3\xA9'" + std::string(14, 'x'), "", "07-14-88  21:05:33  ", ""},
     "TAG1        "},
};

// One block serves every case in turn, as one serves every message of a
// packet: nothing of the message before may show.
TEST(CutHeaderBlockTest, CutsTheFieldsAndTheTag) {
  HeaderBlock block;
  for (const CutCase& c : kCutCases) {
    block.lines = c.lines;
    cutHeaderBlock(block);
    EXPECT_EQ(block.header, c.header)
        << c.name << ": from [" << block.header.from << "] to [" << block.header.to << "] date ["
        << block.header.date << "] subject [" << block.header.subject << "]";
    EXPECT_EQ(block.tag, c.tag) << c.name;
    // Quotes are replaced in the cut fields only, so the lines must still hold theirs.
    EXPECT_EQ(block.lines, c.lines) << c.name << ": the raw lines stay unchanged";
  }
}

// The '#' is the fifth character of the start mark, so the search for it begins there. "#Msg #: 1"
// has an earlier '#' that cannot belong to a mark, and "Msg # Msg #: 2" has one that fails, after
// which the search must go on. Both marks end in a blank, so "Msg #:" and " * Origin:" do not
// count. An origin line may have any first character, but just one before the mark.
TEST(PacketLineTest, StartAndOriginLines) {
  struct {
    const char* line;
    bool start;
    bool origin;
  } const cases[] = {
      {"Msg #: 1", true, false},
      {"x Msg #: 1", true, false},
      {"Msg #:1", false, false},
      {" * Origin: Node (1:2/3)", false, true},
      {"x* Origin: ", false, true},
      {"* Origin: Node", false, false},
      {"  * Origin: Node", false, false},
      {"* Origin:  * Origin: ", false, false},
      {" * Origin:", false, false},
      {"", false, false},
      {"#Msg #: 1", true, false},
      {"Msg # Msg #: 2", true, false},
      {"sg #: 1", false, false},
      {"Msg #:", false, false},
      {"Msg #", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isStartLine(c.line), c.start) << "[" << c.line << "]";
    EXPECT_EQ(isOriginLine(c.line), c.origin) << "[" << c.line << "]";
  }
}

}  // namespace
}  // namespace importer
