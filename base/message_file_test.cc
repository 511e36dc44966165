/*
 * Checks the names of slot files, the step to the next slot, and the header line written and read
 * through a Session over a TestPlatform. The reading tests cover a whole header, headers that end
 * early, and a failure that is not the end of the file.
 */
#include "base/message_file.h"

#include <gtest/gtest.h>

#include "base/session.h"
#include "base/testing/failure_of.h"
#include "base/testing/test_platform.h"

namespace mb {
namespace {

TEST(MessageFileTest, NamesAndTheRing) {
  EXPECT_EQ(messageFileName("MAIL\\ECHO\\", 3), "MAIL\\ECHO\\3.MSG");
  EXPECT_EQ(messageFileName("MAIL\\ECHO\\\\", 120), "MAIL\\ECHO\\\\120.MSG");
  EXPECT_EQ(messageFileName("", 7), "7.MSG");
  // The digits of a number's text without its sign, for any slot a record
  // may hold.
  for (int slot : {0, 9, 10, 32767, -1, -32768}) {
    // Compares with digitsOf, which drops the sign position of a number's text: -32768 has to give
    // A\32768.MSG either way.
    EXPECT_EQ(messageFileName("A\\", slot), "A\\" + digitsOf(static_cast<Number>(slot)) + ".MSG");
  }
  struct Case {
    int last, max, next;
  };
  // A last message already above the maximum also goes back to the first slot: 8 + 1 is more than
  // 5, so the next is 1.
  const Case cases[] = {{0, 3, 1}, {2, 3, 3}, {3, 3, 1}, {8, 5, 1}, {99, 100, 100}};
  for (const Case& c : cases) EXPECT_EQ(nextSlot(c.last, c.max), c.next) << c.last;
}

TEST(MessageFileTest, HeaderIsWrittenAndReadBackByteForByte) {
  testing::TestPlatform test;
  test.makeDir("MAIL/ECHO");
  Session session(test.platform());
  Files& files = session.files();
  // The blanks at the ends and the comma in the subject would be lost or would split the field if
  // the quotes did not protect them.
  MessageHeader header{"Jo Sender   ", "All", "01 Jan 88  12:00:00 ", "Re: a, b"};
  File file = files.openFile(messageFileName("mail\\echo\\", 1), OpenMode::kOutput);
  writeMessageHeader(file, header);
  file.writeText("body");
  file.writeLineEnd();
  // Closed before the bytes are compared and before the same file is opened again for input.
  file.close();
  EXPECT_EQ(test.readFile("MAIL/ECHO/1.MSG"),
            "\"Jo Sender   \",\"All\",\"01 Jan 88  12:00:00 \",\"Re: a, b\"\r\nbody\r\n");
  file = files.openFile("MAIL\\ECHO\\1.MSG", OpenMode::kInput);
  StoredHeader stored = readMessageHeader(file);
  EXPECT_EQ(stored.header, header);
  EXPECT_TRUE(stored.complete);
  // The body comes back whole only if reading the subject has also taken the header's CR LF.
  EXPECT_EQ(file.readLine(), "body");
  EXPECT_TRUE(file.atEnd());
}

TEST(MessageFileTest, AHeaderCutByTheEndOfTheFileKeepsTheItemsReadWhole) {
  struct Case {
    const char* name;
    std::string bytes;
    MessageHeader header;
    bool complete;
  };
  // A closing quote is enough to make the last item whole, with or without a line end. An item
  // without its closing quote is dropped entirely, so "H gives an empty subject and not H.
  const Case cases[] = {
      {"header line alone",
       "\"Ann\",\"Ben\",\"07-13-88\",\"Hi\"\r\n",
       {"Ann", "Ben", "07-13-88", "Hi"},
       true},
      {"no line end after the subject",
       "\"Ann\",\"Ben\",\"07-13-88\",\"Hi\"",
       {"Ann", "Ben", "07-13-88", "Hi"},
       true},
      {"cut inside the subject",
       "\"Ann\",\"Ben\",\"07-13-88\",\"H",
       {"Ann", "Ben", "07-13-88", ""},
       false},
      {"cut inside the third item", "\"Ann\",\"Ben\",\"07-1", {"Ann", "Ben", "", ""}, false},
      {"cut after the first item", "\"Ann\",", {"Ann", "", "", ""}, false},
      {"empty file", "", {}, false},
  };
  for (const Case& c : cases) {
    testing::TestPlatform test;
    test.writeFile("1.MSG", c.bytes);
    Session session(test.platform());
    File file = session.files().openFile("1.MSG", OpenMode::kInput);
    StoredHeader stored = readMessageHeader(file);
    EXPECT_EQ(stored.header, c.header) << c.name;
    EXPECT_EQ(stored.complete, c.complete) << c.name;
  }
}

TEST(MessageFileTest, AHeaderReadFailsOnForAnyOtherFailure) {
  testing::TestPlatform test;
  Session session(test.platform());
  // Open for output, so the first item read fails with the file mode's code. That must reach the
  // caller and not pass for a header that is merely incomplete.
  File file = session.files().openFile("1.MSG", OpenMode::kOutput);
  EXPECT_EQ(testing::failureOf([&] { readMessageHeader(file); }), code::kBadFileMode);
}

}  // namespace
}  // namespace mb
