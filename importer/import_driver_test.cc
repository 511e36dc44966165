/*
 * Runs the importer on packets built in memory and compares the exit status, the last screen and
 * the stored files with the expected bytes. The fixture gives its tests two areas, ECHO and B,
 * before each run. The line feed test builds its own platforms instead, because it needs two equal
 * stores to compare and an area small enough to overflow.
 */
#include "importer/import_driver.h"

#include <gtest/gtest.h>

#include "importer/import_test_support.h"
#include "importer/importer.h"

namespace importer {
namespace {

using testing::Counters;
using testing::Message;
using testing::Packet;

const Message kEcho{.tag = "ECHO"};

// A name that is empty beside a slash stays empty; only a name that is not given becomes character
// 255. Later slashes belong to the alias, so "A/B/C" gives "A" and "B/C".
TEST(UserNamesTest, MynameSplitsAtTheFirstSlash) {
  const std::string nobody(1, '\xff');
  const struct {
    const char* value;
    std::string name, alias;
  } cases[] = {
      {"", nobody, nobody},
      {"Jane Doe", "Jane Doe", nobody},
      {"Jane Doe/Editor", "Jane Doe", "Editor"},
      {"/Editor", "", "Editor"},
      {"Jane Doe/", "Jane Doe", ""},
      {"A/B/C", "A", "B/C"},
  };
  for (const auto& c : cases) {
    UserNames names = userNamesOf(c.value);
    EXPECT_EQ(names.myName, c.name) << c.value;
    EXPECT_EQ(names.myAlias, c.alias) << c.value;
  }
}

class ImportDriverTest : public testing::ImporterTest {
 protected:
  void SetUp() override {
    defineAreas(
        {testing::areaRecord("ECHO", "MAIL\\ECHO", 20), testing::areaRecord("B", "MAIL\\B", 20)});
  }
};

// Both lines are shown as the preamble, but endRun clears the screen and there is no new mail to
// list, so the last screen is empty.
TEST_F(ImportDriverTest, APacketWithoutMessagesOnlyLogsTheRun) {
  std::string areas = test.readFile("MESSAGE.DAT");
  EXPECT_EQ(runWith(Packet().line("just").line(" * Origin: talk").bytes()), 0);
  EXPECT_EQ(test.screen(), "");
  EXPECT_EQ(test.readFile("MESSAGE.DAT"), areas);
  EXPECT_EQ(test.readFile("MESSAGE.LOG"), "   DATE       TIME\r\n07-14-1988  21:05:33 \r\n");
  EXPECT_FALSE(test.exists("MAIL/ECHO/1.MSG"));
  EXPECT_FALSE(test.exists("OVERFLOW.TXT"));
}

TEST_F(ImportDriverTest, ThePreambleIsShownAndAnOriginLineInItCompletesNothing) {
  // The packet then ends inside a header block, so the screen stays.
  Packet packet =
      Packet().line("Preamble one").line(" * Origin: not a message").line("Preamble two");
  packet.line(testing::startLine(kEcho));
  EXPECT_EQ(runWith(packet.bytes()), 1);
  EXPECT_EQ(test.screen(), R"(Preamble one
 * Origin: not a message
Preamble two



FATAL ERROR IN MESSAGE READER
LINE = 50  ERROR CODE = 62
EXIT

Error 62  at pgm-ctr: 50
)");
}

TEST_F(ImportDriverTest, ThreeHeaderLinesAreTakenWhateverTheyHold) {
  // The second start line is the sender line of the first message.
  Packet packet;
  packet.line(testing::startLine(kEcho)).line(testing::startLine(kEcho)).line("To:    X").line("");
  packet.line("body").line(testing::kOrigin);
  EXPECT_EQ(runWith(packet.bytes()), 0);
  // The sender is cut from column 8 of the second start line, just behind its "Msg #: ", and so
  // reads "17  Area: ECHO" with blanks up to 20 characters. That line is never tested as a start,
  // hence no second message.
  EXPECT_EQ(test.readFile("MAIL/ECHO/1.MSG"),
            "\"17  Area: ECHO      \",\"X\",\"07-10-1988 12:00    \",\"\"\r\nbody\r\n" +
                std::string(testing::kOrigin) + "\r\n");
  EXPECT_FALSE(test.exists("MAIL/ECHO/2.MSG"));
}

// The label begins at the first, third and third character of these lines, so none completes the
// message. It stays open to the end of the packet and takes the line after it too.
TEST_F(ImportDriverTest, OnlyOneLeadingCharacterMakesAnOriginLine) {
  Message m{.tag = "ECHO", .body = {"* Origin: none", "  * Origin: none", "x * Origin: no"}};
  EXPECT_EQ(runWith(Packet().message(m).line("lost? no: still in the body").bytes()), 0);
  EXPECT_EQ(test.readFile("MAIL/ECHO/1.MSG"),
            testing::storedFile(m) + "lost? no: still in the body\r\n");
}

TEST_F(ImportDriverTest, PacketLinesFollowTheLineRule) {
  // 300 characters become 255 and 45; a lone line feed stays in the line;
  // a CR alone ends a line; Ctrl-Z ends the data.
  std::string packet = Packet().message(Message{.tag = "ECHO", .body = {}}).bytes();
  // The line feeds after the CR LF of "d" leave neither empty lines nor a mark on "e", while the
  // one between "b" and "c" is kept. "e" has no line end of its own but still counts as a line.
  packet += std::string(300, 'a') + "\r\n" + "b\nc\r" + "d\r\n\n\n" + "e\x1a" + "never\r\n";
  EXPECT_EQ(runWith(packet), 0);
  EXPECT_EQ(test.readFile("MAIL/ECHO/1.MSG"),
            testing::storedFile(Message{.tag = "ECHO", .body = {}}) + std::string(255, 'a') +
                "\r\n" + std::string(45, 'a') + "\r\nb\nc\r\nd\r\ne\r\n");
}

// A packet as an editor here writes it: line feeds alone. It files the very
// bytes of the same packet with CR LF: every file of the store, the
// overflow copy included, and the last screen.
TEST(LineFeedPacketTest, FilesWhatItsCrLfTwinFiles) {
  const Message kB{.tag = "B",
                   .body = {"one", "", std::string(255, 'w'), std::string(300, 'v'),
                            std::string(testing::kOrigin)}};
  // Area B is set up below for 2 messages, so the third one goes to the overflow copy; the message
  // for ECHO is then filed again as usual.
  std::string crlf = Packet().line("a preamble").line("").messages(kB, 3).message(kEcho).bytes();
  crlf += "after the last\r\ntail";
  std::string lf;
  for (char c : crlf) {
    if (c != '\r') lf += c;
  }
  const char* names[] = {"MESSAGE.DAT",  "MESSAGE.LOG",  "OVERFLOW.TXT",
                         "MAIL/B/1.MSG", "MAIL/B/2.MSG", "MAIL/ECHO/1.MSG"};
  std::vector<std::string> stores[2];
  std::string screens[2];
  for (int i = 0; i < 2; ++i) {
    // Each pass gets a fresh platform, so the second starts without the messages, the log or the
    // overflow copy of the first.
    mb::testing::TestPlatform test;
    test.makeDir("MAIL/ECHO");
    test.makeDir("MAIL/B");
    testing::writeAreas(test, {testing::areaRecord("ECHO", "MAIL\\ECHO", 20),
                               testing::areaRecord("B", "MAIL\\B", 2)});
    testing::Answers(test).type("2");
    test.writeFile("MSGINPUT.DAT", i == 0 ? crlf : lf);
    EXPECT_EQ(run(test.platform()), 0);
    for (const char* name : names) {
      EXPECT_TRUE(test.exists(name)) << name;
      stores[i].push_back(test.readFile(name));
    }
    screens[i] = test.screen();
  }
  EXPECT_EQ(stores[1], stores[0]);
  EXPECT_EQ(screens[1], screens[0]);
  // Index 2 is OVERFLOW.TXT. A line of exactly 255 characters is cut when full, and its own line
  // end then gives an empty line, hence the two line ends before the next text.
  EXPECT_NE(stores[0][2].find(std::string(255, 'w') + "\r\n\r\n" + std::string(255, 'v')),
            std::string::npos)
      << "the overflow copy holds the long lines as the message files do";
}

}  // namespace
}  // namespace importer
