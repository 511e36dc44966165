/*
 * Checks filing from both ends. The first two tests run the whole importer over a packet and
 * compare the message files byte for byte, and the first also the counters in the area record. The
 * last test calls composeMessageLine directly, as its cutting and padding depend on the character
 * set of the text.
 */
#include "importer/filing.h"

#include <gtest/gtest.h>

#include <map>

#include "importer/import_test_support.h"

namespace importer {
namespace {

using testing::Counters;
using testing::Message;
using testing::Packet;

struct StoredFile {
  std::string name;  // host path
  std::string bytes;
};

// One run over one area. In counters, lastRead comes first and lastMessage second, as they must
// stand in the record after the run.
struct FilingCase {
  const char* name;
  mb::AreaRecord area;  // in MAIL/ECHO, tag ECHO
  std::string packet;
  std::vector<StoredFile> files;
  Counters counters;
  std::vector<std::string> untouched;  // old files that must keep their bytes
};

const Message kEcho{.tag = "ECHO"};
// Differs from kEcho in its fields, so messages stored in each other's slots would show; its
// double quotes must reach the file as apostrophes.
const Message kSecond{.tag = "ECHO", .from = "Cy \"Quote\"", .to = "Di", .subject = "Re: \"x\""};
// No line of the body closes the message file, so it stays open until the next start line.
const Message kNoOrigin{.tag = "ECHO", .body = {"no origin line here"}};
// Has no origin line either, so when it comes last its file is still open as the packet ends.
const Message kNoBody{.tag = "ECHO", .body = {}};

// With a maximum of 3 and lastMessage 3, the second case files into slots 1 and 2; slot 2 is also
// lastRead, which goes to 0. In the third, lastMessage 8 lies above the maximum of 5, so slot 1
// follows, and lastRead 7 stays because slot 1 is not it. In the fourth, slot 5 takes each line up
// to the next start line, which opens slot 6.
std::vector<FilingCase> filingCases() {
  return {
      {"a new area takes slots 1 to 3 in order",
       testing::areaRecord("ECHO", "MAIL\\ECHO", 3),
       Packet().message(kEcho).message(kSecond).message(kEcho).bytes(),
       {{"MAIL/ECHO/1.MSG", testing::storedFile(kEcho)},
        {"MAIL/ECHO/2.MSG", testing::storedFile(kSecond)},
        {"MAIL/ECHO/3.MSG", testing::storedFile(kEcho)}},
       {0, 3, 1},
       {}},
      {"after the highest slot the ring starts again at 1, and storing into lastRead clears it",
       testing::areaRecord("ECHO", "MAIL\\ECHO", 3, 2, 3, 0),
       Packet().message(kEcho).message(kSecond).bytes(),
       {{"MAIL/ECHO/1.MSG", testing::storedFile(kEcho)},
        {"MAIL/ECHO/2.MSG", testing::storedFile(kSecond)}},
       {0, 2, 0},
       {"MAIL/ECHO/3.MSG"}},
      {"a maximum lowered below lastMessage goes on at slot 1",
       testing::areaRecord("ECHO", "MAIL\\ECHO", 5, 7, 8, 0),
       Packet().message(kEcho).bytes(),
       {{"MAIL/ECHO/1.MSG", testing::storedFile(kEcho)}},
       {7, 1, 0},
       {"MAIL/ECHO/6.MSG", "MAIL/ECHO/8.MSG"}},
      {"a message without an origin line runs to the next message",
       testing::areaRecord("ECHO", "MAIL\\ECHO", 10, 0, 4, 1),
       Packet().message(kNoOrigin).line("still the first").message(kEcho).bytes(),
       {{"MAIL/ECHO/5.MSG", testing::storedFile(kNoOrigin) + "still the first\r\n"},
        {"MAIL/ECHO/6.MSG", testing::storedFile(kEcho)}},
       {0, 6, 1},
       {}},
      {"lines after the origin line are dropped; an empty body gives the header alone",
       testing::areaRecord("ECHO", "MAIL\\ECHO", 10),
       Packet().message(kEcho).line("between").line("").message(kNoBody).bytes(),
       {{"MAIL/ECHO/1.MSG", testing::storedFile(kEcho)},
        {"MAIL/ECHO/2.MSG", testing::storedFile(kNoBody)}},
       {0, 2, 1},
       {}},
  };
}

// Old message files shorter and longer than the new ones: a new message
// over either leaves exactly its own bytes.
std::map<std::string, std::string> oldFiles() {
  return {{"MAIL/ECHO/1.MSG", std::string(2000, 'o')},
          {"MAIL/ECHO/3.MSG", "old"},
          {"MAIL/ECHO/6.MSG", std::string(2000, 'o')},
          {"MAIL/ECHO/8.MSG", "old"}};
}

TEST(FilingTest, MessagesLandInTheirSlots) {
  for (const FilingCase& c : filingCases()) {
    mb::testing::TestPlatform test;
    test.makeDir("MAIL/ECHO");
    for (const auto& [name, bytes] : oldFiles()) test.writeFile(name, bytes);
    EXPECT_EQ(testing::runImporter(test, {c.area}, c.packet), 0) << c.name;
    for (const StoredFile& f : c.files) EXPECT_EQ(test.readFile(f.name), f.bytes) << c.name;
    for (const std::string& name : c.untouched) {
      // A name in untouched must be one of oldFiles, as at() throws for any other.
      EXPECT_EQ(test.readFile(name), oldFiles().at(name)) << c.name;
    }
    EXPECT_EQ(testing::countersOf(testing::readArea(test, 1)), c.counters) << c.name;
    // The packet's tag matches the record, so no second area may have been appended.
    EXPECT_EQ(testing::areaCount(test), 1) << c.name;
  }
}

// The sender is cut to 20 columns from column 8, which drops the last "3" of 1:2/3. The date keeps
// three of the four blanks after it, as its 17 characters stand in 20 columns. Quotes change in
// the header fields only, and the body is copied as it is. The directory is made in lower case
// while the record names it in upper case, and the file must still land there.
TEST(FilingTest, TheMessageFileIsTheHeaderLineAndTheBodyByteForByte) {
  mb::testing::TestPlatform test;
  test.makeDir("mail/echo");
  ASSERT_EQ(
      testing::runImporter(test, {testing::areaRecord("ECHO1", "MAIL\\ECHO", 10)},
                           "Msg #: 1 Area: ECHO1                     07-14-88 21:05:33    #\r\n"
                           "From:  Ann \"A\" Author  1:2/3\r\n"
                           "To:    All\r\n"
                           "Subj:  Hi, \"there\"\r\n"
                           "Body, with a comma\r\n"
                           " * Origin: Node (1:2/3)\r\n"),
      0);
  EXPECT_EQ(test.readFile("mail/echo/1.MSG"),
            "\"Ann 'A' Author  1:2/\",\"All\",\"07-14-88 21:05:33   \",\"Hi, 'there'\"\r\n"
            "Body, with a comma\r\n"
            " * Origin: Node (1:2/3)\r\n");
}

// The message line fills 75 columns: bytes of a code page 437 text,
// cells of a UTF-8 one.
TEST(MessageLineTest, CutsAndPadsToSeventyFiveColumns) {
  const std::string e = "\xC3\xA9";
  std::string wideName;
  // Each letter takes three bytes but two cells, so the name has 30 bytes and fills 20 columns.
  for (int i = 0; i < 10; ++i) wideName += "\xE6\x9D\xB1";
  // The first line comes to 73 bytes and gets two blanks; the second is exactly 75 bytes. The
  // third has 56 cells in 57 bytes, so padding by bytes would leave it one column short. In the
  // fourth, 56 cells stand before the date's wide letters: nine of them reach column 74, and a
  // blank fills column 75.
  struct {
    mb::MessageHeader header;
    std::string line;
  } const cases[] = {
      {{"Ann Author          ", "All                 ", "07-10-1988 12:00    ", "x"},
       "  From Ann Author          to All                 on 07-10-1988 12:00      "},
      {{"Caf\x82" + std::string(16, ' '), "\xC9\xCD", std::string(40, 'd'), "x"},
       "  From Caf\x82" + std::string(16, ' ') + "to \xC9\xCDon " + std::string(40, 'd')},
      {{"Jos" + e + std::string(16, ' '), "All", "07-10-1988 12:00    ", "x"},
       "  From Jos" + e + std::string(16, ' ') + "to Allon 07-10-1988 12:00" +
           std::string(23, ' ')},
      // The date's last wide letter would fill columns 75 and 76.
      {{wideName, wideName, "ddd" + wideName, "x"},
       "  From " + wideName + "to " + wideName + "on ddd" + wideName.substr(0, 27) + " "},
  };
  // Starts filled, so text that composeMessageLine failed to replace would show in the first case.
  std::string line = "left over from the message before";
  for (const auto& c : cases) {
    composeMessageLine(c.header, line);
    EXPECT_EQ(line, c.line);
  }
}

}  // namespace
}  // namespace importer
