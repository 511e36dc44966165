/*
 * Saves and prints messages, mostly through whole runs of the reader, and compares the bytes that
 * reach the save file or the device LPT1. Both kinds of copy carry the same quote header and body;
 * the printed one starts with a form feed, breaks lines at 80 columns and reaches a spooler as
 * UTF-8. The fixture lays down one area and keeps a message header and its expected quote header
 * as a pair. Tests with a table of cases build a new platform for each, so that files, faults and
 * output do not carry over.
 */
#include "reader/message_copy.h"

#include <gtest/gtest.h>

#include <csignal>

#include "base/failure.h"
#include "base/session.h"
#include "base/testing/test_platform.h"
#include "reader/reader_test_support.h"
#include "reader/reading_position.h"

namespace reader {
namespace {

using testing::areaRecord;
using testing::kPromptRow;
using testing::messageBytes;
using testing::runReader;
using testing::writeAreas;
using testing::writeSlots;

// Area 1, MAIL\ECHO1, with the message to copy in slot 1 and a plain one
// in slot 2.
class CopyTest : public ::testing::Test {
 protected:
  // header and quoteHeader are declared below but already initialized here, as members are set up
  // before the constructor body runs.
  CopyTest() {
    writeAreas(test, {areaRecord("General chat", "MAIL\\ECHO1", 10, 0, 2)});
    writeSlots(test, "MAIL/ECHO1", {2});
    store(messageBytes(header, {"First line", "", "Last line"}));
  }
  // Rewrites slot 1, so a test can change header first and then store the message again;
  // quoteHeader does not follow such a change.
  void store(const std::string& bytes) { test.writeFile("MAIL/ECHO1/1.MSG", bytes); }

  // The blanks that pad the names and the date are part of the stored text. The copy puts "to "
  // and "on " straight after the names, so the padding is what keeps the words apart.
  mb::MessageHeader header{"Alice Cooper        ", "Bob Dylan           ", "07-13-88 10:02      ",
                           "Quoting test"};
  const std::string quoteHeader =
      "\r\n"
      "  * Copied from Area 1 , General chat                                    \r\n"
      "  * Originally From Alice Cooper        to Bob Dylan           on 07-13-88 10:02      \r\n"
      "  * Subject: Quoting test\r\n"
      "\r\n";
  mb::testing::TestPlatform test;
};

TEST_F(CopyTest, TheSavedCopyReplacesTheFileWhole) {
  // The search skips the empty first line. The second is 73 long: 20 for the words, 3 for the
  // number with its blanks, 2 for the comma and blank, 48 for the padded description.
  ASSERT_EQ(quoteHeader.find("\r\n", 2), 2u + 73u);
  // Longer than the copy, so that old bytes left behind it would show. The second save shows that
  // the copy is not appended either.
  test.writeFile("COPY.TXT", std::string(1000, '#'));
  auto result = runReader(test, {"1", "N", "S", "COPY.TXT", "S", "COPY.TXT"});
  EXPECT_EQ(test.readFile("COPY.TXT"), quoteHeader + "First line\r\n\r\nLast line\r\n");
  std::string screen = result.screens.back();
  EXPECT_EQ(screen.substr(screen.find("[ 1 ]")),
            "[ 1 ] Last Message is 2\n"
            "\n" +
                std::string(kPromptRow) + "S\n" +
                "\n"
                "Enter Save File Name > COPY.TXT\n"
                "\n" +
                kPromptRow + "S\n" +
                "\n"
                "Enter Save File Name > COPY.TXT\n"
                "\n" +
                kPromptRow + "\n");
}

TEST_F(CopyTest, AnEmptyNameAsksAgainAndAMissingDirectoryIsTold) {
  // A name of blanks counts as empty and is asked for again without a word; a missing directory
  // gets a message first.
  auto result = runReader(test, {"1", "N", "S", "", "   ", "NODIR\\COPY.TXT", "COPY.TXT"});
  std::string screen = result.screens.back();
  EXPECT_EQ(screen.substr(screen.find("Enter Save")),
            "Enter Save File Name >\n"
            "\n"
            "Enter Save File Name >\n"
            "\n"
            "Enter Save File Name > NODIR\\COPY.TXT\n"
            "Can't Access Path\n"
            "\n"
            "Enter Save File Name > COPY.TXT\n"
            "\n" +
                std::string(kPromptRow) + "\n");
  EXPECT_EQ(test.readFile("COPY.TXT"), quoteHeader + "First line\r\n\r\nLast line\r\n");
  EXPECT_EQ(result.status, 128 + SIGHUP);
}

TEST_F(CopyTest, ThePrinterGetsAFormFeedAndLinesOfEighty) {
  // A text that does not fit in the rest of the line starts a new one, and a full line breaks by
  // itself. So the 80-character line is followed by an empty one, and the 85 characters get an
  // empty line before them, then come as 80 and 5.
  std::string eighty(80, 'e');
  std::string longer = std::string(80, 'l') + "12345";
  header.date = "07-13-88 10:02:33 PM";  // line 3 now crosses column 80
  store(messageBytes(header, {eighty, longer, "short"}));
  runReader(test, {"1", "N", "P", "S", "SAVED.TXT"});
  EXPECT_EQ(test.devices.output["LPT1"],
            "\f\r\n"
            "\r\n"
            "  * Copied from Area 1 , General chat                                    \r\n"
            "  * Originally From Alice Cooper        to Bob Dylan           on \r\n"
            "07-13-88 10:02:33 PM\r\n"
            "  * Subject: Quoting test\r\n"
            "\r\n" +
                eighty + "\r\n\r\n" + "\r\n" + std::string(80, 'l') + "\r\n12345\r\n" +
                "short\r\n");
  EXPECT_EQ(
      test.readFile("SAVED.TXT"),
      "\r\n"
      "  * Copied from Area 1 , General chat                                    \r\n"
      "  * Originally From Alice Cooper        to Bob Dylan           on 07-13-88 10:02:33 PM\r\n"
      "  * Subject: Quoting test\r\n"
      "\r\n" +
          eighty + "\r\n" + longer + "\r\nshort\r\n");
}

std::string times(std::string_view text, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += text;
  return out;
}

// The spooler takes UTF-8: a code page 437 message goes through the
// screen's table, a UTF-8 one as it is; a file or device named in LPT1
// takes the stored bytes. UTF-8 lines of 80 count cells.
TEST_F(CopyTest, ThePrintedBytesForTheSpoolerAndForAFile) {
  struct Case {
    const char* what;
    std::string subject;
    std::vector<std::string> body;
    // An empty filed means that the stored text is UTF-8 already, so spooler and file get the same
    // bytes.
    std::string spooled, filed;  // from the subject line on
  };
  // 85 characters in 170 bytes: the break must come after 80 characters, not after 80 bytes.
  const std::string eightyFive = times("\xC3\xA9", 85);
  // One column for the a and two for each of 40 wide characters make 81. After 39 of them column
  // 79 is filled, and the last would need 80 and 81, so it moves whole to the next line.
  const std::string wide = "a" + times("\xE6\x9D\xB1", 40);
  // In the first case the control character and the tab pass unconverted, while the bytes from
  // 0x80 up become UTF-8 for the spooler.
  const Case cases[] = {
      {"code page 437",
       "caf\x82",
       {"\xC9\xCD\xBB \x01\tx"},
       "  * Subject: caf\xC3\xA9\r\n\r\n\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97 \x01\tx\r\n",
       "  * Subject: caf\x82\r\n\r\n\xC9\xCD\xBB \x01\tx\r\n"},
      {"UTF-8 of 85 columns",
       "caf\xC3\xA9",
       {eightyFive},
       "  * Subject: caf\xC3\xA9\r\n\r\n\r\n" + times("\xC3\xA9", 80) + "\r\n" +
           times("\xC3\xA9", 5) + "\r\n",
       ""},
      {"a wide character that would cross column 80",
       "x",
       {wide},
       "  * Subject: x\r\n\r\n\r\na" + times("\xE6\x9D\xB1", 39) + "\r\n\xE6\x9D\xB1\r\n",
       ""},
  };
  for (const Case& c : cases) {
    for (bool spooler : {true, false}) {
      mb::testing::TestPlatform fresh;
      writeAreas(fresh, {areaRecord("General chat", "MAIL\\ECHO1", 10, 0, 1)});
      fresh.makeDir("MAIL/ECHO1");
      mb::MessageHeader h = header;
      h.subject = c.subject;
      fresh.writeFile("MAIL/ECHO1/1.MSG", messageBytes(h, c.body));
      if (spooler) fresh.devices.spoolers.insert("LPT1");
      runReader(fresh, {"1", "N", "P"});
      const std::string& printed = fresh.devices.output["LPT1"];
      const std::string& expected = spooler || c.filed.empty() ? c.spooled : c.filed;
      EXPECT_EQ(printed.substr(printed.find("  * Subject")), expected)
          << c.what << (spooler ? " to the spooler" : " to a file");
    }
  }
}

// The area's description is in a set of its own, whatever the message's:
// the spooler gets it in UTF-8, a file the stored bytes.
TEST_F(CopyTest, ThePrintedDescriptionIsInItsOwnSet) {
  struct Case {
    const char* what;
    std::string description, subject;
    std::string spooled, filed;  // the description's line
  };
  // The subject alone decides the set of the message here, as the body is empty and the names are
  // plain ASCII: the byte 0x82 after "caf" is not valid UTF-8.
  const Case cases[] = {
      {"a UTF-8 description over a code page 437 message", "Tech talk \u2014 caf\u00e9", "caf\x82",
       "Tech talk \u2014 caf\u00e9", "Tech talk \u2014 caf\u00e9"},
      {"a code page 437 description over a UTF-8 message", "Caf\x82 \xC9\xCD\xBB", "caf\u00e9",
       "Caf\u00e9 \u2554\u2550\u2557", "Caf\x82 \xC9\xCD\xBB"},
  };
  for (const Case& c : cases) {
    for (bool spooler : {true, false}) {
      mb::testing::TestPlatform fresh;
      writeAreas(fresh, {areaRecord(c.description, "MAIL\\ECHO1", 10, 0, 1)});
      fresh.makeDir("MAIL/ECHO1");
      mb::MessageHeader h = header;
      h.subject = c.subject;
      fresh.writeFile("MAIL/ECHO1/1.MSG", messageBytes(h, {}));
      if (spooler) fresh.devices.spoolers.insert("LPT1");
      runReader(fresh, {"1", "N", "P"});
      const std::string& printed = fresh.devices.output["LPT1"];
      const std::string line = "  * Copied from Area 1 , " + (spooler ? c.spooled : c.filed);
      EXPECT_EQ(printed.substr(printed.find("  * Copied"), line.size()), line)
          << c.what << (spooler ? " to the spooler" : " to a file");
    }
  }
}

TEST_F(CopyTest, AMessageWithoutBodyOrCutInItsHeaderIsCopied) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string copy;
  };
  // Without padding the words run together as "Annto Benon". In the cut header the item that lacks
  // its closing quote is dropped whole, so "Bob" does not appear, and the fields after it are
  // empty.
  const Case cases[] = {
      {"header line alone", messageBytes({"Ann", "Ben", "07-13-88", "Hi"}, {}),
       "\r\n"
       "  * Copied from Area 1 , General chat                                    \r\n"
       "  * Originally From Annto Benon 07-13-88\r\n"
       "  * Subject: Hi\r\n"
       "\r\n"},
      {"cut inside the second item", "\"Alice Cooper        \",\"Bob",
       "\r\n"
       "  * Copied from Area 1 , General chat                                    \r\n"
       "  * Originally From Alice Cooper        to on \r\n"
       "  * Subject: \r\n"
       "\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mb::testing::TestPlatform fresh;
    writeAreas(fresh, {areaRecord("General chat", "MAIL\\ECHO1", 10, 0, 2)});
    fresh.makeDir("MAIL/ECHO1");
    fresh.writeFile("MAIL/ECHO1/1.MSG", c.bytes);
    auto result = runReader(fresh, {"1", "N", "S", "COPY.TXT", "P"});
    EXPECT_EQ(result.status, 128 + SIGHUP);
    EXPECT_EQ(fresh.readFile("COPY.TXT"), c.copy);
    // The longest line has 73 characters, so the printer breaks none and gets the same text as the
    // file after its form feed.
    EXPECT_EQ(fresh.devices.output["LPT1"], "\f\r\n" + c.copy);
  }
}

TEST_F(CopyTest, SaveAndPrintDoNothingBeforeAMessageWasOpened) {
  // Both areas use one directory, so the message read in area 1 exists for area 2 as well.
  // Entering area 2 must still forget that one was opened.
  writeAreas(test, {areaRecord("General chat", "MAIL\\ECHO1", 10, 0, 2),
                    areaRecord("Other", "MAIL\\ECHO1", 10, 0, 2)});
  auto result = runReader(test, {"1", "S", "P", "N", "A", "2", "s", "p", "X"});
  EXPECT_EQ(result.status, mb::kExitNormal);
  std::string atEntry = result.screens[3];
  EXPECT_EQ(atEntry.substr(atEntry.find("[ 0 ]")), "[ 0 ] Last Message is 2\n\n" +
                                                       std::string(kPromptRow) + "S\n\n" +
                                                       kPromptRow + "P\n\n" + kPromptRow + "\n");
  std::string second = result.screens[8];
  EXPECT_EQ(second.substr(second.find("[ 0 ]")), "[ 0 ] Last Message is 2\n\n" +
                                                     std::string(kPromptRow) + "s\n\n" +
                                                     kPromptRow + "p\n\n" + kPromptRow + "\n");
  EXPECT_EQ(test.devices.output.count("LPT1"), 0u);
}

TEST_F(CopyTest, TheNextMessageAfterASaveIsTheFollowingOne) {
  // Saving closes and reopens the message file that reading uses, yet the position must not move:
  // N goes from 1 to 2, not back to 1.
  auto result = runReader(test, {"1", "N", "S", "COPY.TXT", "N"});
  EXPECT_NE(result.screens.back().find("Message # 2"), std::string::npos);
  EXPECT_NE(result.screens.back().find("Body of 2"), std::string::npos);
}

TEST_F(CopyTest, OutputFailuresEndWithTheGenericReport) {
  struct Case {
    const char* name;
    void (*arrange)(mb::testing::TestPlatform&);
    std::vector<std::string> answers;
    const char* report;
  };
  const Case cases[] = {
      {"disk full writing the save file",
       [](mb::testing::TestPlatform& t) {
         t.fileSystem.failAt(mb::testing::FaultyFileSystem::kWrite, 1, mb::code::kDiskFull);
       },
       {"1", "N", "S", "COPY.TXT"},
       "ERROR 61  ON LINE 90\nPROGRAM HALT\n\nError 61  at pgm-ctr: 90\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mb::testing::TestPlatform fresh;
    writeAreas(fresh, {areaRecord("General chat", "MAIL\\ECHO1", 10, 0, 2)});
    writeSlots(fresh, "MAIL/ECHO1", {1});
    std::string before = fresh.readFile("MESSAGE.DAT");
    c.arrange(fresh);
    auto result = runReader(fresh, c.answers);
    EXPECT_EQ(result.status, mb::kExitReport);
    std::string screen = result.screens.back();
    std::string tail = screen.substr(screen.rfind("\n\n", screen.find("PROGRAM HALT")));
    EXPECT_EQ(tail, std::string("\n\n") + c.report);
    // Message 1 had been opened, but an end by report does not store the reading position.
    EXPECT_EQ(fresh.readFile("MESSAGE.DAT"), before);
  }
}

// A print that fails tells why on a row of its own; the prompt comes
// back, and the message, the area and the reading position stay.
TEST_F(CopyTest, AFailedPrintIsToldAndTheReadingGoesOn) {
  struct Case {
    const char* name;
    void (*arrange)(mb::testing::FakeDevices&);
    std::string told;
  };
  const Case cases[] = {
      {"out of paper at the open",
       [](mb::testing::FakeDevices& d) { d.failOpen["LPT1"] = mb::code::kOutOfPaper; },
       "Not printed: the printer is out of paper"},
      {"no answer in the copy",
       [](mb::testing::FakeDevices& d) {
         d.failAfter["LPT1"] = {10, mb::code::kDeviceTimeout};
       },
       "Not printed: the printer does not answer"},
      {"a device error without words",
       [](mb::testing::FakeDevices& d) { d.failOpen["LPT1"] = mb::code::kDeviceError; },
       "Not printed: the printer reports an error"},
      {"the spooler's words at the close",
       [](mb::testing::FakeDevices& d) {
         // The failure comes only when the printer file is closed, after the copy is written;
         // printCopy closes it inside the try of printMessage, so it is still caught there. Of the
         // two lines only the first is told.
         d.failClose.insert_or_assign(
             "LPT1", mb::Failure{mb::code::kDeviceError,
                                 "lp: The printer or class does not exist.\nlp: second line"});
       },
       "Not printed: lp: The printer or class does not exist."},
      {"words longer than the row, with a tab",
       [](mb::testing::FakeDevices& d) {
         // The tab becomes a blank, and the words are cut to leave the last column free: 13 for
         // "Not printed: ", 4 for "lp: " and 62 of the 80 letters make 79.
         d.failClose.insert_or_assign(
             "LPT1", mb::Failure{mb::code::kDeviceError, "lp:\t" + std::string(80, 'w')});
       },
       "Not printed: lp: " + std::string(62, 'w')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mb::testing::TestPlatform fresh;
    writeAreas(fresh, {areaRecord("General chat", "MAIL\\ECHO1", 10, 0, 2)});
    writeSlots(fresh, "MAIL/ECHO1", {1, 2});
    c.arrange(fresh.devices);
    auto result = runReader(fresh, {"1", "N", "P", "X"});
    EXPECT_EQ(result.status, mb::kExitNormal);
    EXPECT_EQ(result.screens[3],
              "From: Alice Cooper" + std::string(41, ' ') + "07-13-88 10:01\n" +
                  "To: Bob Dylan                                              Message # 1\n"
                  "Subject: Slot 1\n"
                  "\n"
                  "Body of 1\n"
                  "\n"
                  "[ 1 ] Last Message is 2\n"
                  "\n" +
                  kPromptRow + "P\n\n" + c.told + "\n\n" + kPromptRow + "\n");
    EXPECT_EQ(readArea(fresh, 1).lastRead, 1);
    auto next = runReader(fresh, {"1"});
    EXPECT_NE(next.screens.back().find("[ 1 ] Last Message is 2"), std::string::npos);
  }
}

TEST_F(CopyTest, AMessageOfTenMegabytesIsCopiedLineByLine) {
  const size_t size = 10u << 20;
  store(messageBytes(header, {}) + std::string(size, 'x'));
  // The steps are called by hand in the order they build on each other: open the area list, enter
  // the area, open a message. saveMessage returns at once if no message was opened, and the file
  // name must be typed before it asks.
  mb::Session session(test.platform());
  ReaderState state(session);
  state.areas.open();
  enterArea(state, 1);
  ASSERT_EQ(nextMessage(state), Advance::kOpened);
  test.keyboard.type("BIG.TXT\n");
  saveMessage(state);
  std::string copy = test.readFile("BIG.TXT");
  // 10485760 characters make 41120 pieces of 255 and a last one of 160, and each piece gets a line
  // end of two bytes.
  size_t pieces = (size + 254) / 255;  // no line ends: read in pieces of 255
  EXPECT_EQ(copy.size(), quoteHeader.size() + size + 2 * pieces);
  EXPECT_EQ(copy.substr(quoteHeader.size(), 258), std::string(255, 'x') + "\r\nx");
}

}  // namespace
}  // namespace reader
