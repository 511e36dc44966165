#include "importer/error_exit.h"

#include <gtest/gtest.h>

#include <functional>

#include "base/failure.h"
#include "base/testing/exit_status.h"
#include "importer/import_test_support.h"
#include "importer/importer.h"

namespace importer {
namespace {

using mb::testing::FaultyFileSystem;
using mb::testing::TestPlatform;
using testing::Counters;
using testing::Message;
using testing::Packet;

const Message kEcho{.tag = "ECHO"};

// One area ECHO in MAIL\ECHO with room for 9, and the packet.
void echoArea(TestPlatform& test, const Packet& packet,
              const mb::AreaRecord& area = testing::areaRecord("ECHO", "MAIL\\ECHO", 9)) {
  test.makeDir("MAIL/ECHO");
  testing::writeAreas(test, {area});
  test.writeFile("MSGINPUT.DAT", packet.bytes());
}

// Two messages filed, then a start line with only two lines after it.
Packet endingInAHeaderBlock() {
  return Packet()
      .message(kEcho)
      .message(kEcho)
      .line(testing::startLine(kEcho))
      .line("From:")
      .line("To:");
}

struct ExitCase {
  const char* name;
  std::function<void(TestPlatform&)> setUp;
  int status;
  const char* screen;
};

const ExitCase kExitCases[] = {
    {"MESSAGE.DAT missing", [](TestPlatform& test) { test.writeFile("MSGINPUT.DAT", "x\r\n"); }, 1,
     R"(
Unable to find MESSAGE.DAT
EXIT
)"},
    {"MESSAGE.DAT empty",
     [](TestPlatform& test) {
       test.writeFile("MESSAGE.DAT", "");
       test.writeFile("MSGINPUT.DAT", "x\r\n");
     },
     1, R"(
Unable to find MESSAGE.DAT
EXIT
)"},
    {"MSGINPUT.DAT missing",
     [](TestPlatform& test) { testing::writeAreas(test, {testing::areaRecord("ECHO", "E", 9)}); },
     1,
     R"(
Unable to find MSGINPUT.DAT
EXIT

Error 53  at pgm-ctr: 30
)"},
    {"an empty packet", [](TestPlatform& test) { echoArea(test, Packet()); }, 1, R"(


FATAL ERROR IN MESSAGE READER
LINE = 40  ERROR CODE = 62
EXIT

Error 62  at pgm-ctr: 40
)"},
    {"MESSAGE.DAT that cannot be opened",
     [](TestPlatform& test) {
       echoArea(test, Packet().message(kEcho));
       test.fileSystem.failAt(FaultyFileSystem::kOpen, 1, mb::code::kPathAccessError);
     },
     1, R"(

Error 54  at pgm-ctr: 20
)"},
    {"an area directory that is missing",
     [](TestPlatform& test) {
       testing::writeAreas(test, {testing::areaRecord("ECHO", "MAIL\\GONE", 9)});
       test.writeFile("MSGINPUT.DAT", Packet().message(kEcho).bytes());
     },
     1, R"(











 Area 1     Max Messages 9     Oldest Message 0     Last Read 0

Unable to Access Path MAIL\GONE\
EXIT

Error 76  at pgm-ctr: 90
)"},
    {"a packet ending within a header block",
     [](TestPlatform& test) { echoArea(test, endingInAHeaderBlock()); }, 1, R"(











 Area 1     Max Messages 9     Oldest Message 0     Last Read 0

 2   From Ann Author          to All                 on 07-10-1988 12:00



FATAL ERROR IN MESSAGE READER
LINE = 50  ERROR CODE = 62
EXIT

Error 62  at pgm-ctr: 50
)"},
    {"a record without the directory marker",
     [](TestPlatform& test) {
       mb::AreaRecord area = testing::areaRecord("ECHO", "", 9);
       area.areaDir = "MAIL\\ECHO";
       echoArea(test, Packet().message(kEcho), area);
     },
     1, R"(


FATAL ERROR IN MESSAGE READER
LINE = 60  ERROR CODE = 5
EXIT

Error 5  at pgm-ctr: 60
)"},
    {"a directory creation that fails otherwise",
     [](TestPlatform& test) {
       echoArea(test, Packet().message(Message{.tag = "NEWS"}));
       test.fileSystem.failAt(FaultyFileSystem::kMakeDirectory, 1, mb::code::kPermissionDenied);
       test.keyboard.type("2\nNEWS\n");
     },
     1, R"(
Creating Message Area for NEWS

Directory for this Message Area > NEWS



FATAL ERROR IN MESSAGE READER
LINE = 140  ERROR CODE = 70
EXIT

Error 70  at pgm-ctr: 140
)"},
};

TEST(ErrorExitTest, EachExitShowsItsReport) {
  for (const ExitCase& c : kExitCases) {
    TestPlatform test;
    c.setUp(test);
    EXPECT_EQ(run(test.platform()), c.status) << c.name;
    EXPECT_EQ(test.screen(), c.screen) << c.name;
    EXPECT_FALSE(test.exists("MESSAGE.LOG")) << c.name;
  }
}

TEST(ErrorExitTest, NoAreaDirectoryLeavesAnEmptyOne) {
  TestPlatform test;
  test.writeFile("MSGINPUT.DAT", Packet().message(kEcho).bytes());
  run(test.platform());
  EXPECT_TRUE(test.exists("MESSAGE.DAT"));
  EXPECT_EQ(test.readFile("MESSAGE.DAT"), "");
}

TEST(ErrorExitTest, TheFiledMessagesOfTheCurrentAreaAreWrittenBack) {
  TestPlatform test;
  echoArea(test, endingInAHeaderBlock());
  run(test.platform());
  EXPECT_EQ(test.readFile("MAIL/ECHO/2.MSG"), testing::storedFile(kEcho));
  EXPECT_EQ(testing::countersOf(testing::readArea(test, 1)), (Counters{0, 2, 1}));
}

TEST(ErrorExitTest, AMessageFileNotCreatedDoesNotCount) {
  // Slot 3 is created; slot 4, the one read last, fails on a full disk.
  TestPlatform test;
  echoArea(test, Packet().message(kEcho).message(kEcho),
           testing::areaRecord("ECHO", "MAIL\\ECHO", 9, 4, 2, 0));
  // Opens 3 to 6 are the packet's second reader, the looks at OVERFLOW.TXT
  // and IMPORTED.DAT, and the import record's new file.
  test.fileSystem.failAt(FaultyFileSystem::kOpen, 8, mb::code::kDiskFull);
  EXPECT_EQ(run(test.platform()), 1);
  EXPECT_TRUE(test.exists("MAIL/ECHO/3.MSG"));
  EXPECT_FALSE(test.exists("MAIL/ECHO/4.MSG"));
  EXPECT_EQ(testing::countersOf(testing::readArea(test, 1)), (Counters{4, 3, 0}));
  EXPECT_NE(test.screen().find("LINE = 90  ERROR CODE = 61"), std::string::npos) << test.screen();
}

TEST(ErrorExitTest, AnAreaCreatedInThisStayIsAppendedBeforeItsFirstMessage) {
  TestPlatform test;
  echoArea(test, Packet().message(Message{.tag = "NEWS"}));
  test.keyboard.type("2\nNEWS\nNews\n9\n");
  // After the start-up's five opens, the import record is replaced at the
  // change of area and opened once to take the records of the answers.
  test.fileSystem.failAt(FaultyFileSystem::kOpen, 8, mb::code::kPathNotFound);
  EXPECT_EQ(run(test.platform()), 1);
  EXPECT_NE(test.screen().find("Unable to Access Path NEWS\\\n"), std::string::npos)
      << test.screen();
  ASSERT_EQ(testing::areaCount(test), 2);
  mb::AreaRecord news = testing::readArea(test, 2);
  EXPECT_EQ(news.areaId, "NEWS        ");
  EXPECT_EQ(testing::countersOf(news), (Counters{0, 0, 1}));
}

TEST(ErrorExitTest, AnInterruptWritesTheCurrentAreaBackAndPrintsNothing) {
  // The ring is full at the third message; the keys end at the question.
  TestPlatform test;
  echoArea(test, Packet().messages(kEcho, 3), testing::areaRecord("ECHO", "MAIL\\ECHO", 2));
  EXPECT_EQ(run(test.platform()), mb::testing::kExitHangup);
  EXPECT_EQ(test.screen().find("\n\n ERROR: Message Overflow\n"), 0u);
  EXPECT_EQ(test.screen().find("EXIT"), std::string::npos);
  EXPECT_EQ(testing::countersOf(testing::readArea(test, 1)), (Counters{0, 2, 1}));
  EXPECT_FALSE(test.exists("MESSAGE.LOG"));
}

TEST(ErrorExitTest, AFailedWriteBackIsIgnoredForTheFirstFailure) {
  // Write 1 is the import record, write 2 the first message file, write 3
  // the import record of the error exit, write 4 the area record.
  TestPlatform test;
  echoArea(test, Packet().message(kEcho).line(testing::startLine(kEcho)));
  test.fileSystem.failAt(FaultyFileSystem::kWrite, 4, mb::code::kMediaError);
  EXPECT_EQ(run(test.platform()), 1);
  EXPECT_NE(test.screen().find("LINE = 50  ERROR CODE = 62\nEXIT\n\nError 62  at pgm-ctr: 50\n"),
            std::string::npos)
      << test.screen();
  EXPECT_EQ(testing::countersOf(testing::readArea(test, 1)), (Counters{0, 0, 1}));
}

TEST(ErrorExitTest, ALogThatCannotBeWrittenComesAfterTheRecords) {
  TestPlatform test;
  echoArea(test, Packet().message(kEcho));
  // Open 10: after the start-up's five, the import record, the message
  // file, the look at the log's length and the import record at the end.
  test.fileSystem.failAt(FaultyFileSystem::kOpen, 10, mb::code::kPathAccessError);
  EXPECT_EQ(run(test.platform()), 1);
  EXPECT_EQ(test.screen(), R"(


FATAL ERROR IN MESSAGE READER
LINE = 170  ERROR CODE = 75
EXIT

Error 75  at pgm-ctr: 170
)");
  EXPECT_EQ(testing::countersOf(testing::readArea(test, 1)), (Counters{0, 1, 1}));
}

}  // namespace
}  // namespace importer
