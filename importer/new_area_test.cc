#include "importer/new_area.h"

#include <gtest/gtest.h>

#include "base/failure.h"
#include "base/text.h"
#include "importer/import_test_support.h"

namespace importer {
namespace {

using testing::Counters;
using testing::Message;
using testing::Packet;

const Message kNews{.tag = "NEWS"};

class NewAreaTest : public testing::ImporterTest {
 protected:
  void SetUp() override {
    test.makeDir("MAIL/ECHO");
    test.makeDir("MAIL/EXISTS");
    // GONE names a directory that is not on disk.
    testing::writeAreas(test, {testing::areaRecord("ECHO", "MAIL\\ECHO", 9),
                               testing::areaRecord("GONE", "MAIL\\GONE", 9)});
  }
  std::string record(int n) {
    return test.readFile("MESSAGE.DAT").substr(static_cast<size_t>(n - 1) * 128, 128);
  }
};

TEST_F(NewAreaTest, DirectoryAnswersAreRefusedUntilOneIsCreated) {
  const std::string longest = "MAIL\\" + std::string(25, 'L');
  answers.type("2")
      .type("mail/gone\\")
      .type("MAIL\\EXISTS")
      .type("NOPE\\NEW")
      .type(longest + "L")
      .type("MAIL\\A@B")
      .type("")
      .type(longest)
      .type("News area")
      .type("5");
  EXPECT_EQ(runWith(Packet().message(kNews)), 0);
  EXPECT_EQ(answers.screenAt(7), R"(
Creating Message Area for NEWS

Directory for this Message Area > mail/gone\
Path Already Exists

Directory for this Message Area > MAIL\EXISTS
Path Already Exists

Directory for this Message Area > NOPE\NEW
Unable to Create Path

Directory for this Message Area > MAIL\LLLLLLLLLLLLLLLLLLLLLLLLLL
Path Too Long or Contains @

Directory for this Message Area > MAIL\A@B
Path Too Long or Contains @

Directory for this Message Area >
Illegal Path Name

Directory for this Message Area >
)");
  EXPECT_FALSE(test.exists("MAIL/GONE"));
  EXPECT_FALSE(test.exists("MAIL/" + std::string(26, 'L')));
  EXPECT_FALSE(test.exists("MAIL/A@B"));
  EXPECT_EQ(test.readFile("MAIL/" + std::string(25, 'L') + "/1.MSG"), testing::storedFile(kNews));
  EXPECT_EQ(testing::areaCount(test), 3);
  EXPECT_EQ(record(3), "NEWS        " + longest + "\\@" + mb::padTo("News area", 48) +
                           std::string("\x05\x00\x00\x00\x01\x00\x01\x00", 8) +
                           "07-14-1988 21:05:33         ");
}

TEST_F(NewAreaTest, DescriptionAndMaximumAreAskedUntilUsable) {
  answers.type("2")
      .type("MAIL\\NEWS")
      .type("")
      .type("\"  \"")
      .type("0")
      .type("0.6")
      .type("-3")
      .type("32767.5")
      .type("40000")
      .type("1.4");
  EXPECT_EQ(runWith(Packet().message(kNews)), 0);
  EXPECT_EQ(answers.screenAt(9), R"(
Creating Message Area for NEWS

Directory for this Message Area > MAIL\NEWS
Message Area Description >

Data Error - No Description
Message Area Description > "  "
Maximum Number of Messages > 0

Data Error - Maximum must be > 0
Maximum Number of Messages > 0.6

Data Error - Maximum must be > 0
Maximum Number of Messages > -3

Data Error - Maximum must be > 0
Maximum Number of Messages > 32767.5

Data Error - Maximum must be > 0
Maximum Number of Messages > 40000

Data Error - Maximum must be > 0
Maximum Number of Messages >
)");
  // Quoted blanks are a description; 1.4 is stored as 1.
  mb::AreaRecord news = testing::readArea(test, 3);
  EXPECT_EQ(news.description, std::string(48, ' '));
  EXPECT_EQ(news.maxMessages, 1);
  EXPECT_EQ(testing::countersOf(news), (Counters{0, 1, 1}));
}

TEST_F(NewAreaTest, TwoAreasCreatedInOneRunAreAppendedInOrder) {
  answers.type("2").type("MAIL\\NEWS").type("News").type("9");
  answers.type("2").type("MAIL\\TALK").type("Talk").type("9");
  Packet packet = Packet().message(kNews).message(kNews);
  // A tag cut short by the end of its line.
  packet.line("Msg #: 9 Area: TALK").line("From:  Ann").line("To:    Bob").line("Subj:  Hi");
  packet.line(testing::kOrigin);
  EXPECT_EQ(runWith(packet), 0);
  EXPECT_EQ(testing::areaCount(test), 4);
  EXPECT_EQ(testing::readArea(test, 3).areaId, "NEWS        ");
  EXPECT_EQ(testing::countersOf(testing::readArea(test, 3)), (Counters{0, 2, 1}));
  mb::AreaRecord talk = testing::readArea(test, 4);
  EXPECT_EQ(talk.areaId, "TALK        ");
  EXPECT_EQ(talk.dirPrefix(), "MAIL\\TALK\\");
  EXPECT_EQ(testing::countersOf(talk), (Counters{0, 1, 1}));
  EXPECT_TRUE(test.exists("MAIL/TALK/1.MSG"));
  EXPECT_EQ(test.readFile("MESSAGE.LOG"), "   DATE       TIME\r\n07-14-1988  21:05:33" +
                                              std::string(23, ' ') + " 2 " + std::string(5, ' ') +
                                              " 1  \r\n");
}

TEST_F(NewAreaTest, FailedCreationsAreToldByTheirCodeAndAskedAgain) {
  const struct {
    int code;
    const char* told;
  } cases[] = {
      {mb::code::kPathAccessError, "Path Already Exists"},
      {mb::code::kPathNotFound, "Unable to Create Path"},
      {mb::code::kBadFileName, "Illegal Path Name"},
  };
  for (const auto& c : cases) {
    mb::testing::TestPlatform t;
    t.fileSystem.failAt(mb::testing::FaultyFileSystem::kMakeDirectory, 1, c.code);
    testing::Answers a(t);
    a.type("2").type("NEWS").type("NEWS").type("News").type("9");
    EXPECT_EQ(testing::runImporter(t, {testing::areaRecord("ECHO", "ECHO", 9)},
                                   Packet().message(kNews).bytes()),
              0)
        << c.code;
    EXPECT_EQ(a.screenAt(2), std::string(R"(
Creating Message Area for NEWS

Directory for this Message Area > NEWS
)") + c.told + R"(

Directory for this Message Area >
)") << c.code;
    EXPECT_TRUE(t.exists("NEWS/1.MSG")) << c.code;
  }
}

}  // namespace
}  // namespace importer
