#include "base/session.h"

#include <gtest/gtest.h>

#include "base/testing/test_platform.h"

namespace mb {
namespace {

constexpr int kStepOpen = 12;
constexpr int kStepReport = 40;

class SessionTest : public ::testing::Test {
 protected:
  testing::TestPlatform test;
  Session session{test.platform()};
};

TEST_F(SessionTest, AnUnhandledFailureEndsWithTheFinalReport) {
  int status = session.run([&] {
    session.console().printText("working");
    session.failures().setStep(kStepOpen);
    session.files().openFile("MISSING.DAT", OpenMode::kInput, 1);
    return kExitNormal;
  });
  EXPECT_EQ(status, kExitReport);
  EXPECT_EQ(test.screen(), "working\nError 53  at pgm-ctr: 12\n");
  EXPECT_EQ(test.terminal.lastFrame().substr(81, 26), "Error 53  at pgm-ctr: 12  ");
}

TEST_F(SessionTest, AtColumnOneTheReportLeavesAnEmptyRow) {
  session.run([&]() -> int { throw Failure{code::kDiskFull}; });
  EXPECT_EQ(test.screen(), "\nError 61  at pgm-ctr: 0\n");
}

TEST_F(SessionTest, TheHandlerReportsAndStopTrappingAddsTheFinalReport) {
  session.failures().installHandler();
  int status = session.run(
      [&]() -> int {
        session.failures().setStep(kStepOpen);
        throw Failure{code::kFileNotFound};
      },
      [&] {
        EXPECT_TRUE(session.failures().handling());
        session.console().printText("Unable to find MSGINPUT.DAT");
        session.console().endLine();
        session.console().printText("EXIT ");
        session.console().endLine();
        session.stopTrapping();
      });
  EXPECT_EQ(status, kExitReport);
  EXPECT_EQ(test.screen(), "Unable to find MSGINPUT.DAT\nEXIT\n\nError 53  at pgm-ctr: 12\n");
}

TEST_F(SessionTest, StopTrappingWithoutAFailureOnlyRemovesTheHandler) {
  session.failures().installHandler();
  int status = session.run([&] {
    session.stopTrapping();
    session.console().printText("quiet");
    return kExitReport;
  });
  EXPECT_EQ(status, kExitReport);
  EXPECT_FALSE(session.failures().handlerInstalled());
  EXPECT_EQ(test.screen(), "quiet\n");
}

TEST_F(SessionTest, ASecondFailureInTheHandlerGetsTheFinalReport) {
  session.failures().installHandler();
  session.run([&]() -> int { throw Failure{code::kPathAccessError}; },
              [&] {
                session.failures().setStep(kStepReport);
                session.files().fileLength(1);  // not open: 54
              });
  EXPECT_EQ(test.screen(), "\nError 54  at pgm-ctr: 40\n");
}

TEST_F(SessionTest, ResumeClearsTheCodeAndKeepsTheStep) {
  FailureState& f = session.failures();
  f.setStep(7);
  f.note(Failure{code::kFileNotFound});
  f.beginHandling();
  EXPECT_EQ(f.failureCode(), 53);
  f.resume();
  EXPECT_EQ(f.failureCode(), 0);
  EXPECT_EQ(f.failingStep(), 7);
  EXPECT_FALSE(f.handling());
}

TEST_F(SessionTest, AnInterruptClosesFilesWithWhatTheyHoldAndPrintsNothing) {
  bool cleaned = false;
  int status = session.run(
      [&] {
        session.files().openFile("PART.TXT", OpenMode::kOutput, 1);
        session.files().writeText(1, "kept");
        test.interrupts.signal = 2;
        session.files().writeText(1, "lost");
        return kExitNormal;
      },
      nullptr,
      [&] {
        session.files().writeText(1, "+rescued");
        cleaned = true;
      });
  EXPECT_EQ(status, 130);
  EXPECT_TRUE(cleaned);
  EXPECT_EQ(test.readFile("PART.TXT"), "kept+rescued");
  EXPECT_EQ(test.screen(), "");
}

TEST_F(SessionTest, TheEndWaitsForASoundingBell) {
  session.run([&] {
    session.console().bell();
    session.console().bell();
    return kExitNormal;
  });
  EXPECT_DOUBLE_EQ(test.clock.slept, 0.5);
}

}  // namespace
}  // namespace mb
