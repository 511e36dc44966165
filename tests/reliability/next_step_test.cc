// What each program leaves on standard error, once its screen is done,
// to say what to do next: a missing message base or packet, and the file
// and reason of a failure that ended the run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arealist/arealist.h"
#include "areasetup/areasetup.h"
#include "base/failure.h"
#include "base/session.h"
#include "base/testing/area_files.h"
#include "base/testing/test_platform.h"
#include "importer/importer.h"
#include "reader/reader.h"

namespace mb::reliability {
namespace {

using Fault = testing::FaultyFileSystem;

// Three programs are held to this one text, so a change of wording in any of them fails its case
// here.
constexpr const char* kNoBase =
    "no message base in /home/mira/mail; define its areas with areasetup";
// Addressed to ECHO1, the area that writeBase defines.
constexpr const char* kMessage =
    "Msg #: 1  From: Ann Author            Date: 07-10-1988 12:00  \r\n"
    "To: All\r\nSubject: Greetings\r\nArea: ECHO1\r\n\r\nHello there.\r\n\r\n";

// ECHO1 in MAIL\ECHO1, its directory made, one message in its slot 1.
void writeBase(testing::TestPlatform& test) {
  AreaRecord area;
  area.areaId = "ECHO1";
  area.setDirectory("MAIL\\ECHO1");
  area.description = "First echo";
  area.maxMessages = 10;
  area.setNewAreaValues("07-14-1988 21:05:33");
  // Agrees with the single file 1.MSG written below; a test that adds messages has to raise both
  // together.
  area.lastMessage = 1;
  testing::writeAreas(test, {area});
  test.makeDir("MAIL/ECHO1");
  test.writeFile("MAIL/ECHO1/1.MSG", "\"Ann\",\"All\",\"07-10-88\",\"Greetings\"\r\nHello.\r\n");
}

// Each case arranges a fresh platform, types its keys, runs one program in-process and compares
// the exit status and the noted lines.
TEST(NextStepTest, EachProgramSaysWhatToDoNext) {
  struct Case {
    const char* name;
    int (*run)(Platform&);
    // A plain function pointer, so the lambdas in the table cannot capture; all they set up goes
    // through the platform they are given.
    void (*arrange)(testing::TestPlatform&);
    const char* keys;
    std::vector<std::string> notes;
  };
  const Case cases[] = {
      {"importer without a base", importer::run, [](testing::TestPlatform&) {}, "", {kNoBase}},
      {"loriket without a base", reader::run, [](testing::TestPlatform&) {}, "", {kNoBase}},
      {"arealist without a base", arealist::run, [](testing::TestPlatform&) {}, "", {kNoBase}},
      {"importer without a packet",
       importer::run,
       writeBase,
       "",
       {"no MSGINPUT.DAT in /home/mira/mail"}},
      {"importer on a full disk",
       importer::run,
       [](testing::TestPlatform& t) {
         writeBase(t);
         t.writeFile("MSGINPUT.DAT", kMessage);
         // The first write of the run is the one to IMPORTED.DAT, as the expected note shows, so
         // the fault strikes there and not at a message file.
         t.fileSystem.failAt(Fault::kWrite, 1, code::kDiskFull, "No space left on device");
       },
       "",
       {"writing IMPORTED.DAT: No space left on device"}},
      {"loriket on a message it may not read",
       reader::run,
       [](testing::TestPlatform& t) {
         writeBase(t);
         // The second open fails, not the first: the expected note names 2.MSG, a file writeBase
         // never makes, so the reason comes from the injected fault.
         t.fileSystem.failAt(Fault::kOpen, 2, code::kPathAccessError, "Permission denied");
       },
       "1\nN\n",
       {"opening MAIL\\ECHO1\\2.MSG: Permission denied"}},
      {"arealist on an unreadable MESSAGE.DAT",
       arealist::run,
       [](testing::TestPlatform& t) {
         writeBase(t);
         t.fileSystem.failAt(Fault::kRead, 1, code::kMediaError, "Input/output error");
       },
       "",
       {"reading MESSAGE.DAT: Input/output error"}},
      {"areasetup on a full disk",
       areasetup::run,
       [](testing::TestPlatform& t) {
         // No base is written here, because areasetup starts without one; the typed answers
         // describe the area whose write to MESSAGE.DAT then fails.
         t.fileSystem.failAt(Fault::kWrite, 1, code::kDiskFull, "No space left on device");
       },
       "ECHO1\nMAIL\\ECHO1\nFirst echo\n100\n0\n",
       {"writing MESSAGE.DAT: No space left on device"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TestPlatform test;
    c.arrange(test);
    test.keyboard.type(c.keys);
    EXPECT_EQ(c.run(test.platform()), kExitReport) << test.screen();
    // The whole list is compared, so an extra, missing or reordered line fails too.
    EXPECT_EQ(test.notes.lines, c.notes) << test.screen();
  }
}

}  // namespace
}  // namespace mb::reliability
