/*
 * Runs whole exports over areas and message files laid out in a test workspace, then checks the
 * mailbox bytes, the error lines and the exit status. Workspace lays out the files and starts the
 * run with one sink for the mailbox and one for the errors; small helpers then pick header fields
 * out of the mailbox, so that a test can compare subjects or ids alone. Cases that need their own
 * areas build a fresh Workspace, while tests that run the fixture again clear the output device
 * first, so that each check sees the mailbox of one run.
 */
#include "areaexport/areaexport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "areaexport/mail_address.h"
#include "base/testing/area_bytes.h"
#include "base/testing/stream_workspace.h"
#include "base/testing/test_platform.h"

namespace areaexport {
namespace {

using Area = mb::testing::WorkspaceArea;
using mb::testing::messageBytes;
using mb::testing::recordOf;

// The value of every header field of this name, in order.
std::vector<std::string> fieldsOf(const std::string& mbox, const std::string& name) {
  std::vector<std::string> values;
  // The line feed in front ties a match to the start of a line, and the colon keeps "From: " apart
  // from the "From " separator. The first line of the mailbox can't match, which is harmless
  // because it is a separator. Body lines are searched too, so a stored body must not hold a line
  // that looks like the field asked for.
  const std::string start = "\n" + name + ": ";
  for (size_t at = mbox.find(start); at != std::string::npos; at = mbox.find(start, at + 1)) {
    size_t value = at + start.size();
    // The value ends at its own line feed, so the continuation lines of a folded field are left
    // out. Without a line feed the count is huge and substr stops at the end of the text.
    values.push_back(mbox.substr(value, mbox.find('\n', value) - value));
  }
  return values;
}

std::vector<std::string> subjectsOf(const std::string& mbox) { return fieldsOf(mbox, "Subject"); }
std::vector<std::string> idsOf(const std::string& mbox) { return fieldsOf(mbox, "Message-ID"); }

// The export run in a working directory of areas and message files.
class Workspace : public mb::testing::StreamWorkspace {
 public:
  int exportArea(std::string_view area) {
    return run([area](mb::Platform& platform, mb::DeviceSink& output, mb::DeviceSink& errors) {
      // The braces fill ExportStreams in the order of its members, the mailbox first and the
      // errors second. Both are sinks of the same type, so the compiler would not notice them
      // swapped.
      return areaexport::run(platform, {output, errors}, area);
    });
  }
  std::string mbox() { return output(); }
};

// Being a Workspace itself, the fixture lets a test call define, store and exportArea directly.
// Tests that loop over cases with a local Workspace leave the fixture's own one unused.
class AreaExportTest : public ::testing::Test, public Workspace {};

TEST_F(AreaExportTest, AnAreaBecomesAMailboxByteForByte) {
  // An area is given as its tag, its directory, the maximum number of messages and the number of
  // the newest one. With 2 as the newest, slot 1 is exported before slot 2.
  define({{"COOKING", "MAIL/COOK", 100, 2}});
  store("MAIL/COOK", 1,
        messageBytes("Sourdough", {"From the start:", ">From a quote", "\tIndented\x01", "",
                                   " * Origin: Node (1:2/3)"}));
  store("MAIL/COOK", 2,
        "\"Tom\",\"Marta Lindqvist\",\"07-14-88  20:00:00  \",\"Re: Sourdough\"\r\n"
        "Caf\x82 cr\x8a"
        "me \xab \xdb\r\n");
  EXPECT_EQ(exportArea("COOKING"), mb::kExitNormal);
  EXPECT_EQ(errors(), "");
  std::vector<std::string> ids = idsOf(mbox());
  // The ids are indexed below, so a wrong count has to end the test here.
  ASSERT_EQ(ids.size(), 2u);
  for (int slot : {1, 2}) {
    // The digest is not written down in the test. Only its form is checked, 16 hexadecimal digits
    // followed by the slot number, and the id found is then put into the expected mailbox.
    EXPECT_TRUE(std::regex_match(
        ids[slot - 1],
        std::regex("<[0-9a-f]{16}\\." + std::to_string(slot) + "@messagebase\\.invalid>")))
        << ids[slot - 1];
  }
  // The stored line ">From a quote" gets one more ">", just as "From the start:" gets its first,
  // so that a reader can take one off again without loss. An empty line closes each message, after
  // the body's own lines.
  EXPECT_EQ(mbox(),
            "From marta.lindqvist@messagebase.invalid Tue Mar 12 18:02:11 2024\n"
            "From: \"Marta Lindqvist\" <marta.lindqvist@messagebase.invalid>\n"
            "To: \"All\" <all@messagebase.invalid>\n"
            "Subject: Sourdough\n"
            "Date: Tue, 12 Mar 2024 18:02:11 -0000\n"
            "Message-ID: " +
                ids.at(0) +
                "\n"
                "MIME-Version: 1.0\n"
                "Content-Type: text/plain; charset=utf-8\n"
                "Content-Transfer-Encoding: 8bit\n"
                "\n"
                ">From the start:\n"
                ">>From a quote\n"
                "\tIndented\u263a\n"
                "\n"
                " * Origin: Node (1:2/3)\n"
                "\n"
                "From tom@messagebase.invalid Thu Jan  1 00:00:00 1970\n"
                "From: \"Tom\" <tom@messagebase.invalid>\n"
                "To: \"Marta Lindqvist\" <marta.lindqvist@messagebase.invalid>\n"
                "Subject: Re: Sourdough\n"
                "X-Stored-Date: 07-14-88  20:00:00\n"
                "Message-ID: " +
                ids.at(1) +
                "\n"
                "MIME-Version: 1.0\n"
                "Content-Type: text/plain; charset=utf-8\n"
                "Content-Transfer-Encoding: 8bit\n"
                "\n"
                "Caf\u00e9 cr\u00e8me \u00bd \u2588\n"
                "\n");
}

// Each message file is taken as UTF-8 or code page 437 as a whole: a
// UTF-8 one goes into the mailbox as it is, with encoded words for the
// names and the subject that are not ASCII.
TEST(AreaExportTextTest, EachMessageFileByItsCharacterSet) {
  const std::string cutName = "\xE6\x9D\xB1\xE4\xBA\xAC\xE5";  // cut by an old import
  // The parts of the mailbox that differ between the cases. The date is the same in each stored
  // header, so the separator's date and the Date field are written once in the comparison below.
  // In the last case the single body byte \x82 turns the whole file into code page 437, and the
  // UTF-8 name in its header is then read as two other characters.
  struct Case {
    const char* name;
    std::string stored;
    std::string fromAddress;
    std::string fields;  // From:, To: and Subject:
    std::string body;
  } const cases[] = {
      {"UTF-8 names, subject and body",
       "\"Jos\xC3\xA9 M\xC3\xBCller        \",\"Zo\xC3\xAB\",\"12 Mar 24  18:02:11 "
       "\",\"Cr\xC3\xA8me "
       "br\xC3\xBBl\xC3\xA9"
       "e \xE2\x80\x94 \xE2\x9C\x93\"\r\n\xE2\x80\x9Cquoted\xE2\x80\x9D \xF0\x9F\x91\x8D\r\n",
       "jose.muller@messagebase.invalid",
       "From: =?UTF-8?B?Sm9zw6kgTcO8bGxlcg==?= <jose.muller@messagebase.invalid>\n"
       "To: =?UTF-8?B?Wm/Dqw==?= <zoe@messagebase.invalid>\n"
       "Subject: =?UTF-8?B?Q3LDqG1lIGJyw7tsw6llIOKAlCDinJM=?=\n",
       "\u201cquoted\u201d \U0001f44d\n"},
      {"an old store's field cut inside a character",
       "\"" + cutName + "\",\"All\",\"12 Mar 24  18:02:11 \",\"x\"\r\n\xE6\x9D\xB1\r\n",
       invalidAddress("\u6771\u4eac\ufffd"),
       "From: =?UTF-8?B?5p2x5Lqs77+9?= <" + invalidAddress("\u6771\u4eac\ufffd") +
           ">\n"
           "To: \"All\" <all@messagebase.invalid>\n"
           "Subject: x\n",
       "\u6771\n"},
      {"an ASCII header over a UTF-8 body with C1 and bidirectional controls",
       messageBytes("Plain", {"c1 \xC2\x85 bidi \xE2\x80\xAE"
                              "end\x01"}),
       "marta.lindqvist@messagebase.invalid",
       "From: \"Marta Lindqvist\" <marta.lindqvist@messagebase.invalid>\n"
       "To: \"All\" <all@messagebase.invalid>\n"
       "Subject: Plain\n",
       "c1 \u0085 bidi \u202e"
       "end\u263a\n"},
      {"a UTF-8 header over a code page 437 body: code page 437 throughout",
       "\"Jos\xC3\xA9\",\"All\",\"12 Mar 24  18:02:11 \",\"x\"\r\ncaf\x82\r\n",
       "jos@messagebase.invalid",
       "From: =?UTF-8?B?Sm9z4pSc4oyQ?= <jos@messagebase.invalid>\n"
       "To: \"All\" <all@messagebase.invalid>\n"
       "Subject: x\n",
       "caf\u00e9\n"},
  };
  for (const Case& c : cases) {
    Workspace w;
    w.define({{"TEXT", "MAIL/TEXT", 9, 1}});
    w.store("MAIL/TEXT", 1, c.stored);
    EXPECT_EQ(w.exportArea("TEXT"), mb::kExitNormal) << c.name;
    const std::vector<std::string> ids = idsOf(w.mbox());
    // Guards ids[0] below; a failure here ends the whole test, not just this case.
    ASSERT_EQ(ids.size(), 1u) << c.name;
    EXPECT_EQ(w.mbox(), "From " + c.fromAddress + " Tue Mar 12 18:02:11 2024\n" + c.fields +
                            "Date: Tue, 12 Mar 2024 18:02:11 -0000\n"
                            "Message-ID: " +
                            ids[0] +
                            "\n"
                            "MIME-Version: 1.0\n"
                            "Content-Type: text/plain; charset=utf-8\n"
                            "Content-Transfer-Encoding: 8bit\n"
                            "\n" +
                            c.body + "\n")
        << c.name;
  }
}

// The subjects name the slots, so the order of the subjects is the
// order of the walk.
TEST(AreaExportRingTest, IsWalkedOldestFirstPassingOverEmptySlots) {
  // The walk starts at the slot after the newest and wraps at the maximum. With a maximum of 5 and
  // 2 as the newest it goes 3, 4, 5, 1, 2. With 6 and 4 it goes 5, 6, 1, 2, 3, 4, and as 1, 3 and
  // 5 are empty the subjects are 6, 2, 4. A newest of 0 means that nothing is walked, even though
  // files lie in the directory, and a newest above the maximum starts the walk at 1.
  struct Case {
    const char* name;
    int16_t maxMessages, lastMessage;
    std::vector<int> stored;
    std::vector<std::string> subjects;
  };
  const Case cases[] = {
      {"not wrapped", 100, 3, {1, 2, 3}, {"1", "2", "3"}},
      {"wrapped", 5, 2, {1, 2, 3, 4, 5}, {"3", "4", "5", "1", "2"}},
      {"empty slots", 6, 4, {2, 4, 6}, {"6", "2", "4"}},
      {"only the newest", 5, 5, {5}, {"5"}},
      {"a file above the maximum", 3, 3, {1, 2, 3, 4}, {"1", "2", "3"}},
      {"nothing stored", 5, 0, {1, 2}, {}},
      {"maximum lowered below the newest", 3, 5, {1, 2, 3, 4, 5}, {"1", "2", "3"}},
  };
  for (const Case& c : cases) {
    Workspace w;
    w.define({{"RING", "RING", c.maxMessages, c.lastMessage}});
    // The slot number serves as the subject, which makes the order of export readable from the
    // mailbox alone.
    for (int slot : c.stored) w.store("RING", slot, messageBytes(std::to_string(slot), {"body"}));
    EXPECT_EQ(w.exportArea("RING"), mb::kExitNormal) << c.name;
    EXPECT_EQ(subjectsOf(w.mbox()), c.subjects) << c.name;
  }
}
// What a file holds is exported, however little: the fields read before
// its end, then empty ones; a last line without its line end.
TEST_F(AreaExportTest, AMessageFileCutShortIsExportedWithWhatItHolds) {
  // A field whose closing quote is missing counts as empty, not as the part that was read: "H
  // gives no subject, and "An gives no sender, so the address falls back to nobody.
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> froms, subjects;
    std::string body;  // after the header block
  };
  const Case cases[] = {
      {"header alone",
       "\"Ann\",\"Bob\",\"x\",\"Hi\"\r\n",
       {"\"Ann\" <ann@messagebase.invalid>"},
       {"Hi"},
       ""},
      {"no line end",
       "\"Ann\",\"Bob\",\"x\",\"Hi\"\r\nlast words",
       {"\"Ann\" <ann@messagebase.invalid>"},
       {"Hi"},
       "last words\n"},
      {"inside the subject",
       "\"Ann\",\"Bob\",\"x\",\"H",
       {"\"Ann\" <ann@messagebase.invalid>"},
       {""},
       ""},
      {"inside the sender", "\"An", {"\"\" <nobody@messagebase.invalid>"}, {""}, ""},
      {"empty", "", {"\"\" <nobody@messagebase.invalid>"}, {""}, ""},
  };
  for (const Case& c : cases) {
    Workspace w;
    w.define({{"CUT", "CUT", 10, 1}});
    w.store("CUT", 1, c.bytes);
    EXPECT_EQ(w.exportArea("CUT"), mb::kExitNormal) << c.name;
    EXPECT_EQ(fieldsOf(w.mbox(), "From"), c.froms) << c.name;
    EXPECT_EQ(subjectsOf(w.mbox()), c.subjects) << c.name;
    std::string mbox = w.mbox();
    // The first empty line ends the header block, since no header line is empty. This holds
    // because the mailbox has a single message; with several, the rest of the mailbox would be
    // compared as well.
    size_t body = mbox.find("\n\n") + 2;
    // The added line feed is the empty line that closes a message, so a message without a body
    // still ends in one.
    EXPECT_EQ(mbox.substr(body), c.body + "\n") << c.name;
  }
}

TEST_F(AreaExportTest, TheAreaIsNamedByItsNumberOrItsTag) {
  // Two areas share the tag ECHO1, so that the tag has to pick the first and E3 can be reached by
  // its number alone. The second area has its own number as its tag.
  define(
      {{"ECHO1", "E1", 10, 1}, {"2", "E2", 10, 1}, {"ECHO1", "E3", 10, 1}, {"ECHO4", "E4", 10, 1}});
  // Each message has its directory as its subject, which tells from the mailbox which area was
  // exported.
  for (const char* path : {"E1", "E2", "E3", "E4"}) store(path, 1, messageBytes(path));
  struct Case {
    std::string argument;
    std::string subject;  // empty: no such area
  };
  // Leading zeros are taken in a number, and trailing blanks in a tag. A part of a tag, another
  // letter case, or text after the blanks finds nothing.
  const Case cases[] = {
      {"1", "E1"},     {"4", "E4"},           {"04", "E4"},
      {"ECHO4", "E4"}, {"ECHO1", "E1"},       {"ECHO1   ", "E1"},
      {"2", "E2"},     {"echo4", ""},         {"5", ""},
      {"0", ""},       {"ECHO", ""},          {"", ""},
      {"-1", ""},      {"ECHO1       X", ""},
  };
  for (const Case& c : cases) {
    // The fixture serves all the cases, so the mailbox of the case before has to go first.
    test.devices.output.clear();
    int status = exportArea(c.argument);
    if (c.subject.empty()) {
      EXPECT_EQ(status, mb::kExitReport) << c.argument;
      EXPECT_EQ(mbox(), "") << c.argument;
      // The argument is repeated as it was given, so the empty one leaves two blanks in a row in
      // the line.
      EXPECT_EQ(errors(), "areaexport: no area " + c.argument + " in MESSAGE.DAT\n") << c.argument;
    } else {
      EXPECT_EQ(status, mb::kExitNormal) << c.argument;
      EXPECT_EQ(subjectsOf(mbox()), std::vector<std::string>{c.subject}) << c.argument;
      EXPECT_EQ(errors(), "") << c.argument;
    }
  }
}

TEST_F(AreaExportTest, ANumberBeyondTheAreasIsLookedUpAsATag) {
  // There are two areas, so 1999 cannot be a number and has to match the tag of the second one.
  define({{"ECHO1", "E1", 10, 1}, {"1999", "E2", 10, 1}});
  store("E2", 1, messageBytes("the tag"));
  EXPECT_EQ(exportArea("1999"), mb::kExitNormal);
  EXPECT_EQ(subjectsOf(mbox()), std::vector<std::string>{"the tag"});
}

TEST_F(AreaExportTest, NoAreaDirectoryIsToldAndNoneIsMade) {
  for (bool empty : {false, true}) {
    Workspace w;
    // An empty file has to give the same line as a missing one.
    if (empty) w.test.writeFile("MESSAGE.DAT", "");
    EXPECT_EQ(w.exportArea("1"), mb::kExitReport) << empty;
    EXPECT_EQ(w.errors(),
              "areaexport: no message base in /home/mira/mail; define its areas with areasetup\n")
        << empty;
    EXPECT_EQ(w.mbox(), "") << empty;
    // The file may exist only where this test wrote it; the export must not have made one.
    EXPECT_EQ(w.test.exists("MESSAGE.DAT"), empty);
  }
}

// A trailing part of a record is one more area, as the menus show it.
TEST_F(AreaExportTest, ATrailingPartialRecordIsOneMoreArea) {
  define({{"ECHO1", "E1", 10, 1}});
  // The directory is made by hand, because define was given the first area alone.
  test.makeDir("E2");
  // The 97 bytes kept reach past the directory field, which takes bytes 12 to 43, so the cut
  // record still leads to the message in E2.
  test.writeFile("MESSAGE.DAT",
                 test.readFile("MESSAGE.DAT") + recordOf({"ECHO2", "E2", 10, 1}).substr(0, 97));
  store("E2", 1, messageBytes("partial"));
  EXPECT_EQ(exportArea("2"), mb::kExitNormal);
  EXPECT_EQ(subjectsOf(mbox()), std::vector<std::string>{"partial"});
}

TEST_F(AreaExportTest, NoFileIsChanged) {
  define({{"ECHO1", "E1", 3, 1}});
  for (int slot : {1, 2, 3}) store("E1", slot, messageBytes(std::to_string(slot), {"body"}));
  // Taken after the messages are stored and just before the run, so that a difference can come
  // only from the export. The newest is 1 of 3, so the walk wraps and reads the three files.
  auto before = test.files();
  EXPECT_EQ(exportArea("ECHO1"), mb::kExitNormal);
  EXPECT_EQ(subjectsOf(mbox()), (std::vector<std::string>{"2", "3", "1"}));
  EXPECT_EQ(test.files(), before);
}

TEST_F(AreaExportTest, TheSameMessageKeepsItsIdAndAnyChangeGivesAnother) {
  // Slots 1 and 2 of the first area hold the same bytes, slot 3 differs in one letter, and slot 1
  // of the second area repeats slot 1 of the first. The ids therefore have to depend on the slot,
  // the text and the area.
  define({{"ECHO1", "E1", 10, 3}, {"ECHO2", "E2", 10, 1}});
  for (int slot : {1, 2}) store("E1", slot, messageBytes("same", {"body"}));
  store("E1", 3, messageBytes("same", {"bodY"}));
  store("E2", 1, messageBytes("same", {"body"}));
  exportArea("ECHO1");
  std::vector<std::string> first = idsOf(mbox());
  test.devices.output.clear();
  exportArea("ECHO1");
  // A second run over unchanged files has to give the same ids in the same order.
  EXPECT_EQ(idsOf(mbox()), first);
  test.devices.output.clear();
  exportArea("ECHO2");
  std::vector<std::string> other = idsOf(mbox());
  ASSERT_EQ(first.size(), 3u);
  ASSERT_EQ(other.size(), 1u);
  // A set drops duplicates, so a size of 4 proves that the three ids of one area and the one of
  // the other all differ.
  std::set<std::string> all(first.begin(), first.end());
  all.insert(other[0]);
  EXPECT_EQ(all.size(), 4u);
}

TEST_F(AreaExportTest, AFailureIsOneLineAfterTheMessagesWritten) {
  // A case fails either by the nth operation or by a changed directory field. Read 1 is
  // MESSAGE.DAT and reads 2 and 3 are 1.MSG, so read 4 is the first of 2.MSG, when message 1 is
  // already written. The 99th read is never reached in so short a run, which leaves the directory
  // field as the cause.
  struct Case {
    const char* name;
    std::string directoryField;  // replaces the area's when not empty
    mb::testing::FaultyFileSystem::Operation operation;
    int nth;
    std::string errors;
    std::vector<std::string> subjects;
  };
  // Opens: MESSAGE.DAT, then 1.MSG and 2.MSG; reads: one for MESSAGE.DAT,
  // then two for each message file (its bytes and the end).
  const Case cases[] = {
      {"a message file unreadable",
       "",
       mb::testing::FaultyFileSystem::kRead,
       4,
       "areaexport: Error 72 reading E1\\2.MSG\n",
       {"1"}},
      {"MESSAGE.DAT unreadable",
       "",
       mb::testing::FaultyFileSystem::kRead,
       1,
       "areaexport: Error 72 reading MESSAGE.DAT\n",
       {}},
      {"a directory missing",
       "GONE\\@",
       mb::testing::FaultyFileSystem::kRead,
       99,
       "areaexport: Error 76 reading GONE\\1.MSG: No such file or directory\n",
       {}},
      {"no directory marker",
       "E1",
       mb::testing::FaultyFileSystem::kRead,
       99,
       "areaexport: Error 5 reading the directory of area 1\n",
       {}},
      {"a damaged directory field",
       "MA@IL\\E1\\@",
       mb::testing::FaultyFileSystem::kRead,
       99,
       "areaexport: area 1 has a damaged directory field\n",
       {}},
  };
  for (const Case& c : cases) {
    Workspace w;
    w.define({{"ECHO1", "E1", 2, 2}});
    for (int slot : {1, 2}) w.store("E1", slot, messageBytes(std::to_string(slot)));
    if (!c.directoryField.empty()) {
      std::string record = w.test.readFile("MESSAGE.DAT");
      std::string field = c.directoryField;
      // The field is padded with blanks to its full 32 bytes, so that the record keeps its length
      // and the fields after it stay in place.
      field.resize(32, ' ');
      w.test.writeFile("MESSAGE.DAT", record.replace(12, 32, field));
    }
    w.test.fileSystem.failAt(c.operation, c.nth, mb::code::kMediaError);
    EXPECT_EQ(w.exportArea("ECHO1"), mb::kExitReport) << c.name;
    EXPECT_EQ(w.errors(), c.errors) << c.name;
    // What was written before the failure stays in the mailbox, although the status reports a
    // failure.
    EXPECT_EQ(subjectsOf(w.mbox()), c.subjects) << c.name;
  }
}

TEST_F(AreaExportTest, AFailedWriteOfTheMailboxIsTold) {
  define({{"ECHO1", "E1", 2, 2}});
  for (int slot : {1, 2}) store("E1", slot, messageBytes(std::to_string(slot)));
  // The output takes 10 bytes and then fails, which is in the middle of the first separator line.
  test.devices.failAfter["output"] = {10, mb::code::kDiskFull};
  EXPECT_EQ(exportArea("ECHO1"), mb::kExitReport);
  // The line names the mailbox and not a message file, because the write is a step of its own
  // after the slot has been read.
  EXPECT_EQ(errors(), "areaexport: Error 61 writing the mailbox\n");
  EXPECT_EQ(mbox().size(), 10u);
}

TEST_F(AreaExportTest, AnInterruptEndsTheExportQuietly) {
  define({{"ECHO1", "E1", 2, 2}});
  for (int slot : {1, 2}) store("E1", slot, messageBytes(std::to_string(slot)));
  // The signal is set before the run starts, so not one message is written. The status is 128 plus
  // the signal's number, and no line goes to the errors, unlike after a failure.
  test.interrupts.signal = SIGINT;
  EXPECT_EQ(exportArea("ECHO1"), 128 + SIGINT);
  EXPECT_EQ(errors(), "");
  EXPECT_EQ(mbox(), "");
}
}  // namespace
}  // namespace areaexport
