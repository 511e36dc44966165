/*
 * Pins the text form of the import record from both sides: records built in memory are encoded and
 * read back, and literal record text is compared byte for byte with what encodeRecord gives.
 * newsArea and fullRecord supply values the tests share. The later tests cut, change or append
 * encoded text and expect decodeRecord to give nullopt, or latestRecord to fall back to an earlier
 * whole record.
 */
#include "importer/import_record.h"

#include <gtest/gtest.h>

#include "base/digest.h"

namespace importer {
namespace {

// Passed through encode and decode once, so the fixture has the form a stored record has after
// reading, and the equality checks compare like with like.
mb::AreaRecord newsArea() {
  mb::AreaRecord area;
  area.areaId = "NEWS        ";
  area.setDirectory("NEWS");
  area.description = std::string("News from afar") + std::string(34, ' ');
  area.maxMessages = 5;
  area.lastMessage = 2;
  area.neverRead = 1;
  area.initialized = "07-14-1988 21:05:33" + std::string(9, ' ');
  return mb::AreaRecord::decode(area.encode());
}

// Every field away from its default.
ImportRecord fullRecord() {
  ImportRecord r;
  r.packetLength = 4000;
  r.filedLength = 1234;
  r.filedDigest = 0x0123456789abcdefULL;
  r.lineEnds = mb::LineEnds::kLineFeed;
  r.doneAt = "07-14-1988 21:05:33";
  r.resumable.recordCount = 3;
  // A quote, control bytes and a lone CR: the tag is written as hex, so none of its bytes can be
  // mistaken for part of a line end.
  r.resumable.currentAreaId = std::string("NE\"WS\x1b\xff\r", 8);
  r.resumable.current.areaNumber = 3;
  r.resumable.current.area = newsArea();
  r.resumable.current.maxMessages = 5;
  r.resumable.current.lastRead = 1;
  r.resumable.current.lastMessage = 2;
  // Written as stop slot -1 in the slots line.
  r.resumable.current.stopRule = StopRule::never();
  r.resumable.current.filedCount = 2;
  // A state such as kInMessage would not read back as itself: stretchWord writes it as "filing",
  // which is read as kBetweenMessages.
  r.resumable.current.filing = FilingMachine(Filing::kCopying);
  r.resumable.areaCounts = {{1, 3}, {2, 12}};
  // The reader takes off just the one blank after the key, so the blanks at both ends of the list
  // must survive.
  r.newMail = " 1/2     3/1    ";
  r.overflowLength = 777;
  r.logLength = 99;
  r.areaWrite = AreaWrite{2, newsArea()};
  r.answers = {{"2", false}, {"NEWS", true}, {" News, from afar ", false}};
  r.replayFrom = 1;
  return r;
}

TEST(ImportRecordTest, EveryFieldReadsBackAsWritten) {
  for (const ImportRecord& record : {ImportRecord{}, fullRecord()}) {
    EXPECT_EQ(decodeRecord(encodeRecord(record)), record);
  }
  // An empty tag differs from no tag: it is written as "tag " with nothing after the blank, no tag
  // as "tag -".
  ImportRecord emptyTag;
  emptyTag.resumable.currentAreaId = "";
  EXPECT_EQ(decodeRecord(encodeRecord(emptyTag)), emptyTag);
  // fullRecord leaves heldWrites empty, so the held lines get their round trip here.
  ImportRecord held = fullRecord();
  held.heldWrites = {AreaWrite{1, newsArea()}, AreaWrite{3, newsArea()}};
  EXPECT_EQ(decodeRecord(encodeRecord(held)), held);
}

TEST(ImportRecordTest, AFreshRecordIsTheseLines) {
  ImportRecord r;
  r.packetLength = 500;
  r.filedLength = 120;
  r.filedDigest = 0xfedcba9876543210ULL;
  r.resumable.recordCount = 2;
  r.resumable.currentAreaId = "ECHO        ";
  r.resumable.areaCounts = {{1, 4}};
  r.answers = {{"3", false}};
  // Equal to the number of answers, the highest index readAnswers accepts: no answer is left to
  // give again.
  r.replayFrom = 1;
  const std::string body =
      "IMPORTED 1\r\n"
      "packet 500 120 fedcba9876543210\r\n"
      "lines cr\r\n"
      "done -\r\n"
      "areas 2\r\n"
      "tag 4543484f2020202020202020\r\n"
      "area 0 -\r\n"
      "slots 0 0 0 0 0\r\n"
      "stretch filing\r\n"
      "counts 1:4\r\n"
      "mail \r\n"
      "overflow 0\r\n"
      "log -\r\n"
      "write -\r\n"
      "answer - 3\r\n"
      "replay 1\r\n";
  EXPECT_EQ(encodeRecord(r), body + "check " + mb::digestText(mb::digestOf(body)) + "\r\n");
}

// Every field as records have always been written, check line and all:
// a record on disk reads back whole and is written again byte for byte.
TEST(ImportRecordTest, ARecordOfEveryFieldIsTheseBytes) {
  // The 128 bytes of newsArea().
  const std::string news =
      "4e45575320202020202020204e4557535c4020202020202020202020202020202020202020202020"
      "202020204e6577732066726f6d206166617220202020202020202020202020202020202020202020"
      "202020202020202020202020050000000200010030372d31342d313938382032313a30353a333320"
      "2020202020202020";
  // The check digits are literal here, so a changed digest fails this test even while encoder and
  // decoder still agree with each other.
  const std::string bytes =
      "IMPORTED 1\r\n"
      "packet 4000 1234 0123456789abcdef\r\n"
      "lines lf\r\n"
      "done 07-14-1988 21:05:33\r\n"
      "areas 3\r\n"
      "tag 4e452257531bff0d\r\n"
      "area 3 " +
      news +
      "\r\n"
      "slots 5 1 2 -1 2\r\n"
      "stretch copying\r\n"
      "counts 1:3 2:12\r\n"
      "mail  1/2     3/1    \r\n"
      "overflow 777\r\n"
      "log 99\r\n"
      "write 2 " +
      news +
      "\r\n"
      "answer - 2\r\n"
      "answer + NEWS\r\n"
      "answer -  News, from afar \r\n"
      "replay 1\r\n"
      "check c291e438a169798b\r\n";
  EXPECT_EQ(decodeRecord(bytes), fullRecord());
  EXPECT_EQ(encodeRecord(fullRecord()), bytes);
}

TEST(ImportRecordTest, ARecordCutShortOrChangedInAnyByteCountsAsNone) {
  const std::string bytes = encodeRecord(fullRecord());
  for (size_t n = 0; n < bytes.size(); ++n) {
    EXPECT_EQ(decodeRecord(bytes.substr(0, n)), std::nullopt) << "cut to " << n;
    std::string changed = bytes;
    // Flipping this bit changes the case of a letter, so a check digit turned from "c" to "C" must
    // be refused too.
    changed[n] = static_cast<char>(changed[n] ^ 0x20);
    EXPECT_EQ(decodeRecord(changed), std::nullopt) << "byte " << n;
  }
  // The record itself still reads whole; decodeRecord refuses it because bytes are left over after
  // the check line.
  EXPECT_EQ(decodeRecord(bytes + "\r\n"), std::nullopt);
}

TEST(ImportRecordTest, ALineOutOfItsPlaceCountsAsNoneEvenWithARightCheck) {
  const std::string good = encodeRecord(ImportRecord{});
  // The check line is taken off and computed anew for each altered body below, so the digest
  // matches and the field readers have to do the refusing.
  std::string body = good.substr(0, good.rfind("check "));
  const std::string cases[] = {
      // Two lines swapped.
      [&] {
        std::string b = body;
        size_t tag = b.find("tag ");
        // The blank in the search text matters: without it the "areas" line, which comes earlier,
        // would be found.
        size_t area = b.find("area ");
        size_t after = b.find("slots ");
        return b.substr(0, tag) + b.substr(area, after - area) + b.substr(tag, area - tag) +
               b.substr(after);
      }(),
      // A number with a sign where none may be, and a word unknown.
      std::string(body).replace(body.find("areas 0"), 7, "areas +0"),
      std::string(body).replace(body.find("stretch filing"), 14, "stretch reading"),
      // A replay index past the answers.
      std::string(body).replace(body.find("replay 0"), 8, "replay 1"),
  };
  for (const std::string& b : cases) {
    EXPECT_EQ(decodeRecord(b + "check " + mb::digestText(mb::digestOf(b)) + "\r\n"), std::nullopt)
        << b;
  }
}

// Records appended one after another: the last that reads whole counts,
// wherever the one after it was cut off, and a mark inside a typed answer
// starts no record.
TEST(ImportRecordTest, TheLastWholeRecordOfAppendedOnesCounts) {
  ImportRecord first = fullRecord();
  first.doneAt.reset();
  ImportRecord second = first;
  second.filedLength = 2345;
  // Encoded as "answer - IMPORTED 1", this line ends in a full mark, which the backward search
  // meets first. The line after it is "replay" and not "packet", so decoding fails there and the
  // search goes on to the real mark.
  second.answers.push_back({"IMPORTED 1", false});
  const std::string a = encodeRecord(first);
  const std::string b = encodeRecord(second);
  EXPECT_EQ(latestRecord(a), first);
  EXPECT_EQ(latestRecord(a + b), second);
  for (size_t n = 0; n < b.size(); ++n) {
    EXPECT_EQ(latestRecord(a + b.substr(0, n)), first) << "cut to " << n;
    EXPECT_EQ(latestRecord(a + b.substr(0, n) + b), second) << "cut to " << n << ", then whole";
  }
  // Without its last LF the check line is incomplete, and there is no earlier record to fall back
  // to.
  EXPECT_EQ(latestRecord(a.substr(0, a.size() - 1)), std::nullopt);
  EXPECT_EQ(latestRecord(""), std::nullopt);
}

}  // namespace
}  // namespace importer
