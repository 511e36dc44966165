// The import record taken up at the start: the same packet again, the
// same packet on purpose (--again), another packet, a damaged record.
#include "importer/kept_record.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/digest.h"
#include "base/testing/test_files.h"
#include "importer/import_test_support.h"
#include "importer/importer.h"

namespace importer {
namespace {

using mb::testing::FaultyFileSystem;
using testing::Message;
using testing::Packet;

const Message kEcho{.tag = "ECHO", .to = "Sam"};

class KeptRecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test.makeDir("MAIL/ECHO");
    testing::writeAreas(test, {testing::areaRecord("ECHO", "MAIL\\ECHO", 99)});
    test.environment.values["MYNAME"] = "Sam";
    test.writeFile("MSGINPUT.DAT", Packet().line("Captured").messages(kEcho, 2).bytes());
  }
  int runAgain() {
    mb::CommandLine commandLine;
    commandLine.options = {"--again"};
    return runCommand(test.platform(), commandLine);
  }
  std::optional<ImportRecord> record() { return latestRecord(test.readFile(kRecordName)); }
  mb::testing::Snapshot store() { return test.files(); }

  mb::testing::TestPlatform test;
};

TEST_F(KeptRecordTest, TheSamePacketAgainFilesNothingAndSaysSoInOneLine) {
  ASSERT_EQ(run(test.platform()), 0);
  ASSERT_TRUE(record() && record()->doneAt);
  const mb::testing::Snapshot once = store();
  EXPECT_EQ(run(test.platform()), 0);
  EXPECT_EQ(test.screen(), "MSGINPUT.DAT was already imported on 07-14-1988 at 21:05:33\n");
  EXPECT_EQ(store(), once);
}

TEST_F(KeptRecordTest, AgainImportsThePacketOnceMoreWithAFreshRecord) {
  ASSERT_EQ(run(test.platform()), 0);
  EXPECT_EQ(runAgain(), 0);
  EXPECT_EQ(testing::countersOf(testing::readArea(test, 1)), (testing::Counters{0, 4, 1}));
  EXPECT_EQ(test.readFile("MAIL/ECHO/3.MSG"), testing::storedFile(kEcho));
  EXPECT_EQ(test.readFile("MESSAGE.LOG"),
            "   DATE       TIME\r\n"
            "07-14-1988  21:05:33        2  \r\n"
            "07-14-1988  21:05:33        2  \r\n");
  EXPECT_NE(test.screen().find(" 1/3     1/4"), std::string::npos) << test.screen();
  ASSERT_TRUE(record());
  EXPECT_EQ(record()->newMail, " 1/3     1/4    ");
}

// Any change in the part filed, or a packet of another length, is another
// packet, imported whole.
TEST_F(KeptRecordTest, AnotherPacketIsImportedWhole) {
  ASSERT_EQ(run(test.platform()), 0);
  const std::string packet = test.readFile("MSGINPUT.DAT");
  const std::string done = test.readFile(kRecordName);
  std::string changedByte = packet;
  changedByte[3] = 'p';
  const struct {
    const char* name;
    std::string packet;
  } cases[] = {
      {"a byte changed", changedByte},
      {"a message more", packet + Packet().message(kEcho).bytes()},
      {"the last byte gone", packet.substr(0, packet.size() - 1)},
  };
  int last = 2;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test.writeFile("MSGINPUT.DAT", c.packet);
    test.writeFile(kRecordName, done);
    EXPECT_EQ(run(test.platform()), 0);
    int filed = c.packet.size() > packet.size() ? 3 : 2;
    last += filed;
    EXPECT_EQ(testing::readArea(test, 1).lastMessage, last);
    ASSERT_TRUE(record());
    EXPECT_EQ(record()->packetLength, static_cast<int64_t>(c.packet.size()));
  }
}

// The record of a done import, changed.
std::string changedRecord(const std::string& done,
                          const std::function<void(ImportRecord&)>& change) {
  std::optional<ImportRecord> r = latestRecord(done);
  change(*r);
  return encodeRecord(*r);
}

// A record that holds nothing whole, or one of this packet that the store
// cannot have come from, files nothing: the packet may have been filed
// already. A torn record after a whole one is passed over.
TEST_F(KeptRecordTest, ADamagedRecordFilesNothingAndSaysSo) {
  ASSERT_EQ(run(test.platform()), 0);
  const std::string done = test.readFile(kRecordName);
  const mb::AreaRecord echo = testing::readArea(test, 1);
  std::string checkBroken = done;
  checkBroken[checkBroken.find("areas")] = 'A';
  std::string randomBytes;
  for (unsigned i = 0; i < 500; ++i) randomBytes += static_cast<char>((i * 2654435761u) >> 13);
  const struct {
    const char* name;
    std::string record;
  } cases[] = {
      {"its check broken", checkBroken},
      {"cut short", done.substr(0, done.size() / 2)},
      {"random bytes", randomBytes},
      {"more filed than the packet holds",
       changedRecord(done, [](ImportRecord& r) { r.filedLength = r.packetLength + 1; })},
      {"a slot past the area's maximum", changedRecord(done,
                                                       [&](ImportRecord& r) {
                                                         r.doneAt.reset();
                                                         r.resumable.currentAreaId = echo.areaId;
                                                         CurrentArea& c = r.resumable.current;
                                                         c.areaNumber = 1;
                                                         c.area = echo;
                                                         c.maxMessages = 99;
                                                         c.lastMessage = 150;
                                                       })},
      {"an area write past the areas", changedRecord(done,
                                                     [](ImportRecord& r) {
                                                       r.doneAt.reset();
                                                       r.areaWrite = AreaWrite{3, {}};
                                                     })},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test.writeFile(kRecordName, c.record);
    test.notes.lines.clear();
    const mb::testing::Snapshot before = store();
    EXPECT_EQ(run(test.platform()), kExitDamagedRecord);
    EXPECT_EQ(test.screen(), "IMPORTED.DAT is damaged; nothing filed\n");
    EXPECT_EQ(test.notes.lines, std::vector<std::string>{"IMPORTED.DAT is damaged; nothing filed "
                                                         "(importer --again files the packet "
                                                         "anyway)"});
    EXPECT_EQ(store(), before);
  }
  test.writeFile(kRecordName, done + done.substr(0, done.size() / 2));
  EXPECT_EQ(run(test.platform()), 0);
  EXPECT_EQ(test.screen(), "MSGINPUT.DAT was already imported on 07-14-1988 at 21:05:33\n");
}

// The record of the new packet is written before its first message file:
// a run ended there leaves a record that counts nothing of it as filed.
TEST_F(KeptRecordTest, AFreshRecordComesBeforeAnythingIsFiled) {
  ASSERT_EQ(run(test.platform()), 0);
  test.writeFile("MSGINPUT.DAT", Packet().line("Another capture").messages(kEcho, 3).bytes());
  // Opens: MESSAGE.DAT, the packet, its second reader, the looks at
  // OVERFLOW.TXT and IMPORTED.DAT, the new record; then the message file.
  test.fileSystem.failAt(FaultyFileSystem::kOpen, 7, mb::code::kDiskFull);
  test.fileSystem.counts.clear();
  EXPECT_EQ(run(test.platform()), 1) << test.fileSystem.counts[FaultyFileSystem::kOpen];
  EXPECT_FALSE(test.exists("MAIL/ECHO/3.MSG"));
  ASSERT_TRUE(record());
  EXPECT_EQ(record()->packetLength, static_cast<int64_t>(test.readFile("MSGINPUT.DAT").size()));
  EXPECT_EQ(record()->filedLength, static_cast<int64_t>(std::string("Another capture\r\n").size()));
  EXPECT_FALSE(record()->doneAt);
  test.fileSystem.failAt(FaultyFileSystem::kOpen, 0, 0);
  EXPECT_EQ(run(test.platform()), 0);
  EXPECT_EQ(testing::countersOf(testing::readArea(test, 1)), (testing::Counters{0, 5, 1}));
}

// A packet whose lines end in line feeds alone is finished by that rule,
// whatever its unread rest holds.
TEST_F(KeptRecordTest, ACutOffImportOfLineFeedLinesIsFinishedByTheirRule) {
  std::string packet = Packet().line("Captured").messages(kEcho, 3).bytes();
  std::erase(packet, '\r');
  test.writeFile("MSGINPUT.DAT", packet);
  mb::testing::TestPlatform whole;
  whole.makeDir("MAIL/ECHO");
  whole.environment.values["MYNAME"] = "Sam";
  whole.writeFile("MESSAGE.DAT", test.readFile("MESSAGE.DAT"));
  whole.writeFile("MSGINPUT.DAT", packet);
  ASSERT_EQ(run(whole.platform()), 0);
  // Opens: the five of the start-up, the record, the first message file;
  // the second message file fails.
  test.fileSystem.failAt(FaultyFileSystem::kOpen, 8, mb::code::kDiskFull);
  EXPECT_EQ(run(test.platform()), 1);
  ASSERT_TRUE(record());
  EXPECT_EQ(record()->lineEnds, mb::LineEnds::kLineFeed);
  test.fileSystem.failAt(FaultyFileSystem::kOpen, 0, 0);
  EXPECT_EQ(run(test.platform()), 0);
  EXPECT_EQ(test.screen(), whole.screen());
  EXPECT_EQ(store(), whole.files());
}

// IMPORTED.DAT as a run cut off right after its answer to the overflow
// question leaves it, byte for byte as the importer has always written
// it: written so again, and gone on from, the answer given again, to the
// end of one uninterrupted import.
TEST_F(KeptRecordTest, ARecordAsRunsHaveAlwaysWrittenItIsWrittenAndGoneOnFrom) {
  const std::string kept =
      "IMPORTED 1\r\n"
      "packet 595 10 bd0e42733b695fc8\r\n"
      "lines cr\r\n"
      "done -\r\n"
      "areas 1\r\n"
      "tag -\r\n"
      "area 0 -\r\n"
      "slots 0 0 0 0 0\r\n"
      "stretch filing\r\n"
      "counts \r\n"
      "mail \r\n"
      "overflow 0\r\n"
      "log -\r\n"
      "write -\r\n"
      "replay 0\r\n"
      "check cd58686adc853b56\r\n"
      "IMPORTED 1\r\n"
      "packet 595 400 9c345cae3cd9ec1b\r\n"
      "lines cr\r\n"
      "done -\r\n"
      "areas 1\r\n"
      "tag 4543484f2020202020202020\r\n"
      "area 1 "
      "4543484f20202020202020204d41494c5c4543484f5c402020202020202020202020202020202020"
      "20202020546865204543484f20617265612020202020202020202020202020202020202020202020"
      "202020202020202020202020020000000000010030312d30322d313938382030333a30343a303520"
      "2020202020202020\r\n"
      "slots 2 0 2 0 2\r\n"
      "stretch filing\r\n"
      "counts \r\n"
      "mail  1/1     1/2    \r\n"
      "overflow 0\r\n"
      "log -\r\n"
      "write -\r\n"
      "answer - 2\r\n"
      "replay 0\r\n"
      "check 28d2d99ce7dd6258\r\n";
  const auto prepare = [](mb::testing::TestPlatform& t) {
    t.makeDir("MAIL/ECHO");
    testing::writeAreas(t, {testing::areaRecord("ECHO", "MAIL\\ECHO", 2)});
    t.environment.values["MYNAME"] = "Sam";
    t.writeFile("MSGINPUT.DAT", Packet().line("Captured").messages(kEcho, 3).bytes());
  };
  mb::testing::TestPlatform whole;
  prepare(whole);
  whole.keyboard.type("2\n");
  ASSERT_EQ(run(whole.platform()), 0);

  // Opens: the five of the start-up, the first record, the two message
  // files, IMPORTED.DAT for the answer's record; OVERFLOW.TXT fails.
  mb::testing::TestPlatform cut;
  prepare(cut);
  cut.keyboard.type("2\n");
  cut.fileSystem.failAt(FaultyFileSystem::kOpen, 10, mb::code::kDiskFull);
  EXPECT_EQ(run(cut.platform()), 1);
  EXPECT_FALSE(cut.exists("OVERFLOW.TXT"));
  EXPECT_TRUE(cut.readFile(kRecordName).starts_with(kept));

  prepare(test);
  test.writeFile("MAIL/ECHO/1.MSG", testing::storedFile(kEcho));
  test.writeFile("MAIL/ECHO/2.MSG", testing::storedFile(kEcho));
  test.writeFile(kRecordName, kept);
  EXPECT_EQ(run(test.platform()), 0);
  EXPECT_EQ(test.screen(), whole.screen());
  EXPECT_EQ(store(), whole.files());
}

// While a packet is filed each record is appended to IMPORTED.DAT; only
// an import's first record and the one that says it is done are renamed
// into place, and the end leaves that one alone.
TEST_F(KeptRecordTest, RecordsAreAppendedAndTheEndLeavesOneRecord) {
  testing::writeAreas(test, {testing::areaRecord("ECHO", "MAIL\\ECHO", 99),
                             testing::areaRecord("CHAT", "MAIL\\CHAT", 99)});
  test.makeDir("MAIL/CHAT");
  const Message chat{.tag = "CHAT", .to = "Sam"};
  Packet packet;
  packet.line("Captured");
  for (int i = 0; i < 4; ++i) packet.message(kEcho).message(chat);
  test.writeFile("MSGINPUT.DAT", packet.bytes());
  test.fileSystem.counts.clear();
  ASSERT_EQ(run(test.platform()), 0);
  EXPECT_EQ(test.fileSystem.counts[FaultyFileSystem::kRename], 2);
  std::optional<ImportRecord> whole = decodeRecord(test.readFile(kRecordName));
  ASSERT_TRUE(whole && whole->doneAt);
}

// The records hold the new-mail list so far, so that appending them all
// would pass a megabyte here: the file starts afresh instead, and a run
// cut off late still goes on from its last record.
TEST_F(KeptRecordTest, ALongRunStartsTheRecordAfreshAndIsFinishedFromIt) {
  const auto prepare = [](mb::testing::TestPlatform& t) {
    t.makeDir("MAIL/ECHO");
    t.makeDir("MAIL/CHAT");
    testing::writeAreas(t, {testing::areaRecord("ECHO", "MAIL\\ECHO", 1000),
                            testing::areaRecord("CHAT", "MAIL\\CHAT", 1000)});
    t.environment.values["MYNAME"] = "Sam";
    Packet packet;
    packet.line("Captured");
    for (int i = 0; i < 300; ++i) {
      packet.message(kEcho).message(Message{.tag = "CHAT", .to = "Sam"});
    }
    t.writeFile("MSGINPUT.DAT", packet.bytes());
  };
  mb::testing::TestPlatform whole;
  prepare(whole);
  ASSERT_EQ(runRecordingEvery(whole.platform(), 0), 0);
  EXPECT_GT(whole.fileSystem.counts[FaultyFileSystem::kRename], 2);

  // Cut off in the packet's first bytes read, further on, and late: the
  // digest of the part filed is the one of the packet's bytes so far.
  const std::string packet = whole.readFile("MSGINPUT.DAT");
  const auto cutOff = [&](mb::testing::TestPlatform& t, int open) {
    SCOPED_TRACE("the open that fails: " + std::to_string(open));
    prepare(t);
    t.fileSystem.failAt(FaultyFileSystem::kOpen, open, mb::code::kDiskFull);
    EXPECT_EQ(runRecordingEvery(t.platform(), 0), 1);
    const std::string kept = t.readFile(kRecordName);
    EXPECT_LE(kept.size(), 1024u * 1024u);
    std::optional<ImportRecord> last = latestRecord(kept);
    ASSERT_TRUE(last);
    EXPECT_GT(last->filedLength, static_cast<int64_t>(packet.size()) * open / 1200);
    EXPECT_EQ(last->filedDigest,
              mb::digestOf(std::string_view(packet).substr(0, last->filedLength)));
  };
  for (int open : {60, 300}) {
    mb::testing::TestPlatform early;
    cutOff(early, open);
  }
  cutOff(test, 580);
  test.fileSystem.failAt(FaultyFileSystem::kOpen, 0, 0);
  EXPECT_EQ(runRecordingEvery(test.platform(), 0), 0);
  EXPECT_EQ(test.screen(), whole.screen());
  EXPECT_EQ(store(), whole.files());
}

}  // namespace
}  // namespace importer
