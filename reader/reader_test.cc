/*
 * Runs the reader against a scratch message base and pins down how a run ends: exit status, the
 * exact text left on the screen, and whether MESSAGE.DAT changed. Tests that need no keys call run
 * directly, while the others write an area record, feed scripted answers through runReader and
 * compare the last screen. The "pgm-ctr" number in a report is the step last set, so it shows how
 * far the run got. Where the position must stay unstored, the bytes of MESSAGE.DAT are taken
 * before the run and compared after it.
 */
#include "reader/reader.h"

#include <gtest/gtest.h>

#include <csignal>

#include "base/failure.h"
#include "base/session.h"
#include "base/testing/test_platform.h"
#include "reader/reader_test_support.h"

namespace reader {
namespace {

using testing::areaRecord;
using testing::runReader;
using testing::writeAreas;
using testing::writeSlots;

class ReaderTest : public ::testing::Test {
 protected:
  mb::testing::TestPlatform test;
};

TEST_F(ReaderTest, AMissingOrEmptyAreaDirectoryEndsWithoutAFinalReport) {
  for (bool createEmpty : {false, true}) {
    SCOPED_TRACE(createEmpty ? "empty file" : "no file");
    // A platform per pass, because the run without a file leaves an empty MESSAGE.DAT behind,
    // which would turn a later "no file" pass into the other case.
    mb::testing::TestPlatform fresh;
    if (createEmpty) fresh.writeFile("MESSAGE.DAT", "");
    EXPECT_EQ(run(fresh.platform()), mb::kExitReport);
    EXPECT_EQ(fresh.screen(), "\nUnable to find MESSAGE.DAT\nPROGRAM HALT\n");
    EXPECT_TRUE(fresh.exists("MESSAGE.DAT"));
    EXPECT_EQ(fresh.readFile("MESSAGE.DAT"), "");
  }
}

TEST_F(ReaderTest, AnAreaDirectoryThatCannotBeOpenedFailsAgainInTheReport) {
  // The fault is set on the first open, and step 10 (kStepOpenAreas) in the report shows that the
  // run got no further.
  test.fileSystem.failAt(mb::testing::FaultyFileSystem::kOpen, 1, mb::code::kPathAccessError);
  EXPECT_EQ(run(test.platform()), mb::kExitReport);
  EXPECT_EQ(test.screen(), "\n\nError 54  at pgm-ctr: 10\n");
}

TEST_F(ReaderTest, AMissingMessageDirectoryNamesThePathAndStoresNothing) {
  writeAreas(test, {areaRecord("Lost area", "MAIL\\GONE", 10, 0, 3)});
  std::string before = test.readFile("MESSAGE.DAT");
  // N reaches openMessageFile, which sets step 40 before it looks at the directory, hence the 40
  // in the report.
  auto result = runReader(test, {"1", "N"});
  EXPECT_EQ(result.status, mb::kExitReport);
  EXPECT_EQ(result.screens.back().substr(result.screens.back().find("\n[ 0 ]")),
            "\n[ 0 ] Last Message is 3\n"
            "\n"
            "Command:  H)elp  eXit  S)ave  P)rint  A)rea  #  N)ext  >N\n"
            "\n"
            "Unable to Access Path MAIL\\GONE\\\n"
            "PROGRAM HALT\n"
            "\n"
            "Error 76  at pgm-ctr: 40\n");
  EXPECT_EQ(test.readFile("MESSAGE.DAT"), before);
}

TEST_F(ReaderTest, AMissingUtf8DirectoryIsNamedInCharacters) {
  writeAreas(test, {areaRecord("Lost area", "MAIL\\M\u00fcller", 10, 0, 3)});
  runReader(test, {"1", "N"});
  const std::string shown = mb::testing::trimmedFrame(test.terminal.lastShownFrame());
  EXPECT_EQ(shown.substr(shown.find("Unable")),
            "Unable to Access Path MAIL\\M\u00fcller\\\n"
            "PROGRAM HALT\n"
            "\n"
            "Error 76  at pgm-ctr: 40\n");
}

TEST_F(ReaderTest, OtherFailuresGetTheGenericReport) {
  mb::AreaRecord noMarker = areaRecord("No marker", "MAIL\\X", 10, 0, 3);
  // Overwrites the directory areaRecord filled in. The run then stops at step 30, inside enterArea
  // and before its "[ 0 ]" position line, so none is expected below.
  noMarker.areaDir = "MAIL\\X";
  writeAreas(test, {noMarker});
  auto result = runReader(test, {"1"});
  EXPECT_EQ(result.status, mb::kExitReport);
  std::string screen = result.screens.back();
  EXPECT_EQ(screen.substr(screen.find("Area Number >")),
            "Area Number >1\n"
            "\n"
            "ERROR 5  ON LINE 30\n"
            "PROGRAM HALT\n"
            "\n"
            "Error 5  at pgm-ctr: 30\n");
}

TEST_F(ReaderTest, AReportAfterReadingLeavesTheReadingPositionUnstored) {
  writeAreas(test, {areaRecord("General", "MAIL\\ECHO1", 10, 0, 2)});
  writeSlots(test, "MAIL/ECHO1", {1, 2});
  // A directory under the save name makes opening the save file fail, at step 70.
  test.makeDir("TAKEN");
  std::string before = test.readFile("MESSAGE.DAT");
  auto result = runReader(test, {"1", "N", "S", "TAKEN"});
  EXPECT_EQ(result.status, mb::kExitReport);
  std::string screen = result.screens.back();
  EXPECT_EQ(screen.substr(screen.find("Enter Save")),
            "Enter Save File Name > TAKEN\n"
            "\n"
            "ERROR 75  ON LINE 70\n"
            "PROGRAM HALT\n"
            "\n"
            "Error 75  at pgm-ctr: 70\n");
  // A message was opened here, so storeLastRead would have rewritten the record had the run
  // reached it.
  EXPECT_EQ(test.readFile("MESSAGE.DAT"), before);
}

TEST_F(ReaderTest, AnInterruptEndsTheRunWithoutStoringThePosition) {
  writeAreas(test, {areaRecord("General", "MAIL\\ECHO1", 10, 0, 2)});
  writeSlots(test, "MAIL/ECHO1", {1, 2});
  std::string before = test.readFile("MESSAGE.DAT");
  auto result = runReader(test, {"1", "N"});  // then the keys run out
  // Running out of input ends the run as a hang-up does: 128 + 1 = 129.
  EXPECT_EQ(result.status, 128 + SIGHUP);
  EXPECT_EQ(test.readFile("MESSAGE.DAT"), before);
}

TEST_F(ReaderTest, ZeroAtTheAreaPromptEndsThroughTheCredits) {
  writeAreas(test, {areaRecord("General", "MAIL\\ECHO1", 10, 0, 0)});
  auto result = runReader(test, {"0"});
  EXPECT_EQ(result.status, mb::kExitNormal);
  EXPECT_EQ(result.screens.back(),
            "\n"
            "\n"
            "              You've been using...\n"
            "\n"
            "                                  Homegrown software from TAVO\n");
}

}  // namespace
}  // namespace reader
