// Packets of either character set through the importer: the stored
// message files byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "importer/import_test_support.h"

namespace importer {
namespace {

using testing::Packet;

// One message and the file it becomes. The stored text leaves out the origin line, which is the
// same in each case and is added by the test.
struct TextCase {
  const char* name;
  std::string from;  // the packet's lines after "From:" and "To:"
  std::string to;
  std::string subject;  // after "Subj:  "
  std::vector<std::string> body;
  std::string stored;  // the message file, byte for byte
};

const std::string kStart = testing::startLine({.tag = "ECHO"});
// The quotes are part of the value, so header() adds none around it.
const std::string kDate = "\"07-10-1988 12:00    \"";
const std::string kOriginLine = std::string(testing::kOrigin) + "\r\n";

// Repeats whole pieces, so a letter of several bytes is not broken: é 150 times gives 300 bytes.
std::string repeated(std::string_view piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// Builds the expected header line without cutting anything: the cases pass each field already cut
// to the width they expect, so a wrong cut in the importer shows up as a difference.
std::string header(std::string_view from, std::string_view to, std::string_view subject) {
  return "\"" + std::string(from) + "\",\"" + std::string(to) + "\"," + kDate + ",\"" +
         std::string(subject) + "\"\r\n";
}

// The widths can be checked by counting. "x" and nine wide letters make 19 columns, and a tenth
// would need 21 of the 20 there are. In the split body line, 127 letters take 254 bytes and the
// 128th would end at byte 256; the other 23 go to the next line. A cut field keeps the blanks
// inside its width: the first case's To name has 11 bytes and 9 blanks, while short fields are not
// padded. A literal has to be broken where a hex digit follows an escape, or the digit would be
// read as part of it.
std::vector<TextCase> textCases() {
  const std::string e = "\xC3\xA9";       // é
  const std::string u = "\xC3\xBC";       // ü
  const std::string east = "東";          // two columns each
  const std::string thumb = "👍";          // two columns
  // Three bytes in one column, so twenty of them fill a 20-column field with 60 bytes.
  const std::string acute = "e\xCC\x81";  // e and a combining acute: one cell
  return {
      {"code page 437 with box drawing and accents is cut by bytes",
       "  \xC9" + repeated("\xCD", 24) + " 1:2/3",
       "    Caf\x82 M\x81ller          1:2/4",
       "\xDA\xC4\xC4 r\x82sum\x82 \xC4\xC4\xBF",
       {"\xB3 caf\x82 \xB3"},
       header("\xC9" + repeated("\xCD", 19), "Caf\x82 M\x81ller         ",
              "\xDA\xC4\xC4 r\x82sum\x82 \xC4\xC4\xBF") +
           "\xB3 caf\x82 \xB3\r\n"},
      {"twenty columns of two-byte letters are kept whole",
       "  " + repeated(e, 20) + " 1:2/3",
       "    " + repeated(u, 21),
       "Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
       "e \xE2\x80\x94 \xE2\x9C\x93",
       {"Jos\xC3\xA9 M\xC3\xBCller"},
       header(repeated(e, 20), repeated(u, 20),
              "Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
              "e \xE2\x80\x94 \xE2\x9C\x93") +
           "Jos\xC3\xA9 M\xC3\xBCller\r\n"},
      // "From: " is six columns: the first wide letter fills columns 7
      // and 8, the last 27 and 28; the subject's last 63 and 64.
      {"a wide letter across either edge is left out",
       " " + repeated(east, 11) + " 1:2/3",
       "    x" + repeated(east, 10),
       "a" + repeated("字", 28),
       {repeated(east, 3)},
       header(repeated(east, 9), "x" + repeated(east, 9), "a" + repeated("字", 27)) +
           repeated(east, 3) + "\r\n"},
      {"a combining mark stays with its letter",
       "  " + repeated(acute, 21),
       "    Jos" + acute,
       "caf" + acute,
       {},
       header(repeated(acute, 20), "Jos" + acute, "caf" + acute)},
      {"emoji fill two columns",
       "  a" + repeated(thumb, 10),
       "    " + thumb + " ok",
       thumb,
       {thumb},
       header("a" + repeated(thumb, 9), thumb + " ok", thumb) + thumb + "\r\n"},
      {"C1 and bidirectional controls are kept as bytes, one column each",
       "  A\xC2\x85"
       "B\xE2\x80\xAE"
       "C",
       "    x",
       "y\xE2\x80\x8F"
       "z",
       {"\xC2\x9B"
        "31m \xE2\x80\xAE"
        "txet"},
       header("A\xC2\x85"
              "B\xE2\x80\xAE"
              "C",
              "x",
              "y\xE2\x80\x8F"
              "z") +
           "\xC2\x9B"
           "31m \xE2\x80\xAE"
           "txet\r\n"},
      {"a line of 300 bytes of two-byte letters is split where a letter begins",
       "  x",
       "    y",
       "z",
       {repeated(e, 150)},
       header("x", "y", "z") + repeated(e, 127) + "\r\n" + repeated(e, 23) + "\r\n"},
      // Box drawing (0xC3) followed by a closing sign (0xA9) reads as é.
      {"a code page 437 line that is valid UTF-8 is cut as UTF-8",
       "  " + repeated("\xC3\xA9", 22),
       "    x",
       "y",
       {},
       header(repeated("\xC3\xA9", 20), "x", "y")},
      {"an ASCII header keeps a UTF-8 body as it is",
       "  Ann Author",
       "    All",
       "Greetings",
       {"na\xC3\xAFve \xE2\x80\x9Cquotes\xE2\x80\x9D"},
       header("Ann Author", "All", "Greetings") +
           "na\xC3\xAFve \xE2\x80\x9Cquotes\xE2\x80\x9D\r\n"},
  };
}

// The From and To values bring their own leading blanks, which lets a case push a wide letter
// across the field's first column. The subject's two blanks are fixed here.
Packet packetOf(const TextCase& c) {
  Packet packet;
  packet.line(kStart).line("From:" + c.from).line("To:" + c.to).line("Subj:  " + c.subject);
  for (const std::string& line : c.body) packet.line(line);
  packet.line(testing::kOrigin);
  return packet;
}

TEST(TextImportTest, StoresEachPacketByItsCharacterSet) {
  for (const TextCase& c : textCases()) {
    // A new platform for each case keeps the mail directory empty, so the message lands in 1.MSG
    // each time.
    mb::testing::TestPlatform test;
    test.makeDir("MAIL/ECHO");
    EXPECT_EQ(testing::runImporter(test, {testing::areaRecord("ECHO", "MAIL\\ECHO", 9)},
                                   packetOf(c).bytes()),
              0)
        << c.name;
    EXPECT_EQ(test.readFile("MAIL/ECHO/1.MSG"), c.stored + kOriginLine) << c.name;
  }
}

}  // namespace
}  // namespace importer
