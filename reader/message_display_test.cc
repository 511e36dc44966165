#include "reader/message_display.h"

#include <gtest/gtest.h>

#include "base/session.h"
#include "base/testing/slot_lists.h"
#include "base/testing/test_platform.h"
#include "reader/reader_test_support.h"

namespace reader {
namespace {

using mb::testing::concat;
using mb::testing::range;
using testing::areaRecord;
using testing::messageBytes;
using testing::numberedLines;
using testing::readArea;
using testing::runReader;
using testing::writeAreas;
using testing::writeSlots;

// One area, MAIL\RING, read through the engine's procedures.
struct AreaWalk {
  AreaWalk(int maxMessages, int lastRead, int lastMessage, const std::vector<int>& slots) {
    writeAreas(test, {areaRecord("Ring", "MAIL\\RING", maxMessages, lastRead, lastMessage)});
    writeSlots(test, "MAIL/RING", slots);
    before = test.readFile("MESSAGE.DAT");
    state.areas.open();
    enterArea(state, 1);
  }
  // The slots opened until the area ends; its pause takes one key.
  std::vector<int> walk() {
    test.keyboard.type("\n");
    std::vector<int> shown;
    while (nextMessage(state) == Advance::kOpened) {
      shown.push_back(state.walk.slot());
    }
    EXPECT_EQ(test.keyboard.remaining(), 0u) << "the end of the area was not told";
    return shown;
  }
  // The area record after storeLastRead, as on disk.
  mb::AreaRecord leave() {
    storeLastRead(state);
    session.files().closeAll();
    return readArea(test, 1);
  }

  mb::testing::TestPlatform test;
  mb::Session session{test.platform()};
  ReaderState state{session};
  std::string before;
};

struct RingCase {
  const char* name;
  int maxMessages, lastRead, lastMessage;
  std::vector<int> slots;  // the files that exist
  std::vector<int> shown;
  int storedLastRead;  // 0: nothing was opened, the record stays as it was
};

TEST(MessageDisplayTest, TheWalkAlongTheRing) {
  const RingCase cases[] = {
      {"never received a message", 100, 0, 0, {}, {}, 0},
      {"everything read", 10, 5, 5, range(1, 10), {}, 0},
      {"new area, slots 4 to 100 missing", 100, 0, 3, range(1, 3), {1, 2, 3}, 3},
      {"full ring starts after the newest", 100, 0, 57, range(1, 100),
       concat(range(58, 100), range(1, 57)), 57},
      {"across the top of the ring", 100, 99, 2, range(1, 100), {100, 1, 2}, 2},
      {"the newest slot missing", 10, 3, 6, {4, 5}, {4, 5}, 6},
      {"lastMessage 0 ends after one pass", 10, 5, 0, {2, 7}, {7, 2}, 5},
      {"lastMessage beyond a lowered ring", 5, 0, 8, range(1, 8), range(1, 5), 5},
      {"lastRead beyond a lowered ring", 5, 9, 3, range(1, 9), {1, 2, 3}, 3},
  };
  for (const RingCase& c : cases) {
    SCOPED_TRACE(c.name);
    AreaWalk area(c.maxMessages, c.lastRead, c.lastMessage, c.slots);
    EXPECT_EQ(area.walk(), c.shown);
    mb::AreaRecord stored = area.leave();
    if (c.storedLastRead == 0) {
      EXPECT_EQ(area.test.readFile("MESSAGE.DAT"), area.before);
    } else {
      EXPECT_EQ(stored.lastRead, c.storedLastRead);
      EXPECT_EQ(stored.neverRead, 0);
    }
  }
}

struct JumpCase {
  const char* name;
  int maxMessages, lastRead, lastMessage;
  std::vector<int> slots;
  int jump;
  std::vector<int> shown;
};

TEST(MessageDisplayTest, AJumpOpensTheAskedSlotOrTheNextOneAfterIt) {
  const JumpCase cases[] = {
      {"missing slot", 10, 0, 6, {1, 2, 4, 5, 6}, 3, {4, 5, 6}},
      {"a slot of the previous lap", 100, 0, 40, concat(range(1, 40), {100}), 100,
       concat({100}, range(1, 40))},
      {"in an area read to its end", 10, 5, 5, range(1, 5), 2, {2, 3, 4, 5}},
      {"the newest slot itself", 10, 5, 5, range(1, 5), 5, {5}},
      {"lastMessage 0", 10, 0, 0, {3, 9}, 4, {9, 3}},
  };
  for (const JumpCase& c : cases) {
    SCOPED_TRACE(c.name);
    AreaWalk area(c.maxMessages, c.lastRead, c.lastMessage, c.slots);
    jumpToMessage(area.state, static_cast<mb::Number>(c.jump));
    EXPECT_EQ(area.walk(), c.shown);
  }
}

TEST(MessageDisplayTest, AJumpBackStoresTheLowerSlot) {
  AreaWalk area(100, 50, 60, range(1, 60));
  jumpToMessage(area.state, 10);
  ASSERT_EQ(nextMessage(area.state), Advance::kOpened);
  mb::AreaRecord expected = areaRecord("Ring", "MAIL\\RING", 100, 10, 60);
  expected.neverRead = 0;
  EXPECT_EQ(area.leave().encode(), expected.encode());
}

TEST(MessageDisplayTest, TheReadingPositionIsWrittenIntoTheWholeRecordOnly) {
  mb::testing::TestPlatform test;
  mb::AreaRecord first = areaRecord("First area", "MAIL\\ONE", 20, 0, 2);
  mb::AreaRecord second =
      areaRecord("Second area with a longer description", "MAIL\\TWO", 30, 4, 9);
  second.areaId = "SECOND_TAG12";
  second.initialized = "01-02-1987 03:04:05";
  writeAreas(test, {first, second});
  writeSlots(test, "MAIL/TWO", {5});
  std::string before = test.readFile("MESSAGE.DAT");
  {
    mb::Session session(test.platform());
    ReaderState state(session);
    state.areas.open();
    enterArea(state, 2);
    ASSERT_EQ(nextMessage(state), Advance::kOpened);
    storeLastRead(state);
  }
  std::string after = test.readFile("MESSAGE.DAT");
  std::string expected = before;
  expected[128 + 94] = 5;  // lastRead, low byte first
  expected[128 + 95] = 0;
  expected[128 + 98] = 0;  // neverRead
  expected[128 + 99] = 0;
  EXPECT_EQ(after, expected);
}

// The reader run on one area, MAIL\ECHO1, holding one message in slot 1.
class ShowTest : public ::testing::Test {
 protected:
  void store(const std::string& bytes) {
    writeAreas(test, {areaRecord("General", "MAIL\\ECHO1", 10, 0, 1)});
    test.makeDir("MAIL/ECHO1");
    test.writeFile("MAIL/ECHO1/1.MSG", bytes);
  }
  mb::MessageHeader header{"Alice Cooper        ", "Bob Dylan           ", "07-13-88 10:02",
                           "Paging"};
  mb::testing::TestPlatform test;
};

TEST_F(ShowTest, SixteenLinesFitOneScreen) {
  store(messageBytes(header, numberedLines(16)));
  auto result = runReader(test, {"1", "N"});
  EXPECT_EQ(result.screens.back(),
            R"(From: Alice Cooper                                         07-13-88 10:02
To: Bob Dylan                                              Message # 1
Subject: Paging

line 1
line 2
line 3
line 4
line 5
line 6
line 7
line 8
line 9
line 10
line 11
line 12
line 13
line 14
line 15
line 16

[ 1 ] Last Message is 1

Command:  H)elp  eXit  S)ave  P)rint  A)rea  #  N)ext  >
)");
}

TEST_F(ShowTest, TheSeventeenthLinePausesAndStartsAScreenOfItsOwn) {
  std::vector<std::string> body = numberedLines(17);
  body[2] = "";  // an empty line counts as a line
  store(messageBytes(header, body));
  auto result = runReader(test, {"1", "N", "any key"});
  std::string head =
      "From: Alice Cooper                                         07-13-88 10:02\n"
      "To: Bob Dylan                                              Message # 1\n"
      "Subject: Paging\n"
      "\n";
  EXPECT_EQ(result.screens[2], head + R"(line 1
line 2

line 4
line 5
line 6
line 7
line 8
line 9
line 10
line 11
line 12
line 13
line 14
line 15
line 16

More...
)");
  EXPECT_EQ(result.screens.back(), head + R"(line 17

[ 1 ] Last Message is 1

Command:  H)elp  eXit  S)ave  P)rint  A)rea  #  N)ext  >
)");
}

TEST_F(ShowTest, EveryScreenOfALongMessageShowsTheSameHeader) {
  store(messageBytes(header, numberedLines(40)));
  auto result = runReader(test, {"1", "N", "", ""});
  for (const std::string& screen : {result.screens[2], result.screens[3], result.screens[4]}) {
    EXPECT_EQ(screen.substr(0, screen.find("Subject")),
              "From: Alice Cooper                                         07-13-88 10:02\n"
              "To: Bob Dylan                                              Message # 1\n");
  }
  EXPECT_NE(result.screens[3].find("\nline 17\n"), std::string::npos);
  EXPECT_NE(result.screens[4].find("\nline 33\n"), std::string::npos);
  EXPECT_NE(result.screens[4].find("\nline 40\n\n[ 1 ] Last Message is 1\n"), std::string::npos);
}

TEST_F(ShowTest, ALongSenderPushesTheDateToTheNextRow) {
  header.from = std::string(56, 'f');
  store(messageBytes(header, {"body"}));
  auto result = runReader(test, {"1", "N"});
  EXPECT_EQ(result.screens.back(),
            "From: " + header.from + "\n" + std::string(59, ' ') + "07-13-88 10:02\n" +
                "To: Bob Dylan                                              Message # 1\n"
                "Subject: Paging\n\nbody\n\n[ 1 ] Last Message is 1\n\n"
                "Command:  H)elp  eXit  S)ave  P)rint  A)rea  #  N)ext  >\n");
}

struct ShortFileCase {
  const char* name;
  std::string bytes;
  const char* firstRows;  // rows 1 to 3 of the screen
};

TEST_F(ShowTest, AMessageWithoutBodyOrCutInItsHeaderIsShown) {
  const ShortFileCase cases[] = {
      {"header line alone", "\"Ann\",\"Ben\",\"07-13-88\",\"Hi\"\r\n",
       "From: Ann                                                  07-13-88\n"
       "To: Ben                                                    Message # 1\n"
       "Subject: Hi\n"},
      {"cut inside the third item", "\"Ann\",\"Ben\",\"07-1",
       "From: Ann\n"
       "To: Ben                                                    Message # 1\n"
       "Subject:\n"},
      {"empty file", "",
       "From:\n"
       "To:                                                        Message # 1\n"
       "Subject:\n"},
  };
  for (const ShortFileCase& c : cases) {
    SCOPED_TRACE(c.name);
    mb::testing::TestPlatform fresh;
    writeAreas(fresh, {areaRecord("General", "MAIL\\ECHO1", 10, 0, 1)});
    fresh.makeDir("MAIL/ECHO1");
    fresh.writeFile("MAIL/ECHO1/1.MSG", c.bytes);
    auto result = runReader(fresh, {"1", "N"});
    EXPECT_EQ(result.status, 128 + SIGHUP);
    EXPECT_EQ(result.screens.back(),
              std::string(c.firstRows) +
                  "\n"
                  "\n"
                  "[ 1 ] Last Message is 1\n"
                  "\n"
                  "Command:  H)elp  eXit  S)ave  P)rint  A)rea  #  N)ext  >\n");
  }
}

TEST_F(ShowTest, TheEndOfTheAreaIsToldAndLeadsToTheMenu) {
  store(messageBytes(header, {"only line"}));
  auto result = runReader(test, {"1", "N", "N", ""});
  std::string atEnd = result.screens[3];
  EXPECT_EQ(atEnd.substr(atEnd.find("only line")),
            "only line\n"
            "\n"
            "[ 1 ] Last Message is 1\n"
            "\n"
            "Command:  H)elp  eXit  S)ave  P)rint  A)rea  #  N)ext  >N\n"
            "\n"
            "End of Messages in this Area\n");
  EXPECT_EQ(result.screens.back().substr(0, 49), std::string(35, ' ') + "LORIKET v1.12\n");
  EXPECT_EQ(readArea(test, 1).lastRead, 1);
}

TEST(MessageDisplayTest, AMessageOfTenMegabytesIsShownAScreenAtATime) {
  const size_t size = 10u << 20;
  const size_t pieces = (size + 254) / 255;  // no line ends: read in pieces of 255
  AreaWalk area(10, 0, 1, {});
  area.test.writeFile("MAIL/RING/1.MSG",
                      messageBytes({"Ann", "Ben", "today", "Big"}, {}) + std::string(size, 'x'));
  ASSERT_EQ(nextMessage(area.state), Advance::kOpened);
  for (size_t i = 0; i < (pieces - 1) / 16; ++i) area.test.keyboard.type("\n");
  showMessage(area.state);
  EXPECT_EQ(area.test.keyboard.framesAtKeys.size(), (pieces - 1) / 16);
  std::string screen =
      mb::testing::trimmedFrame(mb::testing::frameOf(area.session.console().screen()));
  EXPECT_EQ(screen.substr(screen.size() - 26), "\n\n[ 1 ] Last Message is 1\n");
}

}  // namespace
}  // namespace reader
