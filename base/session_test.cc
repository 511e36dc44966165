/*
 * Drives Session::run over an in-memory platform and checks what a run leaves behind: its status,
 * the screen and the files. The bodies throw a failure, let a file operation throw one, or raise a
 * signal; a report passed as second argument may print, move the step or fail in turn. The
 * expected screens show which failure and which step the final report used, or that none was
 * printed.
 */
#include "base/session.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

#include "base/testing/test_platform.h"

namespace mb {
namespace {

// Two different numbers, so that the one printed shows whether the failing step (12) or the
// report's own (40) was used.
constexpr int kStepOpen = 12;
constexpr int kStepReport = 40;

class SessionTest : public ::testing::Test {
 protected:
  // Declared before session, which is built on its platform and so has to be destroyed first.
  testing::TestPlatform test;
  Session session{test.platform()};
};

TEST_F(SessionTest, AnUnhandledFailureEndsWithTheFinalReport) {
  int status = session.run([&] {
    session.console().printText("working");
    session.setStep(kStepOpen);
    session.files().openFile("MISSING.DAT", OpenMode::kInput);
    return kExitNormal;
  });
  EXPECT_EQ(status, kExitReport);
  EXPECT_EQ(test.screen(), "working\nError 53  at pgm-ctr: 12\n");
  // A drawn row is 80 glyphs and a line feed, so offset 81 is the start of the second row.
  EXPECT_EQ(test.terminal.lastFrame().substr(81, 26), "Error 53  at pgm-ctr: 12  ");
}

// Nothing was printed, so the line end that opens the final report leaves row one empty; no step
// was set, hence step 0.
TEST_F(SessionTest, AtColumnOneTheReportLeavesAnEmptyRow) {
  session.run([&]() -> int { throw Failure{code::kDiskFull}; });
  EXPECT_EQ(test.screen(), "\nError 61  at pgm-ctr: 0\n");
}

// A report that prints its own lines and names what follows.
Report printing(Session& session, std::string text, ReportEnd end) {
  // text and end are captured by value because the report is called after this function has
  // returned; session is held by reference and has to outlive it.
  return [&session, text, end](const Failure&, int) {
    session.console().printText(text);
    session.console().endLine();
    return end;
  };
}

TEST_F(SessionTest, TheReportGetsTheFailureAndItsStepAndTheFinalReportFollows) {
  int seenCode = 0;
  int seenStep = 0;
  int status = session.run(
      [&]() -> int {
        session.setStep(kStepOpen);
        throw Failure{code::kFileNotFound};
      },
      [&](const Failure& failure, int step) {
        seenCode = failure.code;
        seenStep = step;
        // Moving the step here must not alter the final report, which still prints 12, the step in
        // which the body failed.
        session.setStep(kStepReport);
        session.console().printText("Unable to find MSGINPUT.DAT");
        session.console().endLine();
        return ReportEnd::kFinalReport;
      });
  EXPECT_EQ(status, kExitReport);
  EXPECT_EQ(seenCode, code::kFileNotFound);
  EXPECT_EQ(seenStep, kStepOpen);
  EXPECT_EQ(test.screen(), "Unable to find MSGINPUT.DAT\n\nError 53  at pgm-ctr: 12\n");
}

// What the failure says of itself reaches the report with it.
TEST_F(SessionTest, TheReportGetsWhatTheFailureSays) {
  std::optional<Failure> seen;
  session.run(
      [&]() -> int {
        // The words given by openFile win over these outer ones: doing stays "opening
        // MISSING.DAT".
        whileDoing("starting", [&] { session.files().openFile("MISSING.DAT", OpenMode::kInput); });
        return kExitNormal;
      },
      [&](const Failure& failure, int) {
        seen = failure;
        return ReportEnd::kFinalReport;
      });
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->code, code::kFileNotFound);
  EXPECT_EQ(seen->doing, "opening MISSING.DAT");
  EXPECT_EQ(seen->file, "MISSING.DAT");
  EXPECT_EQ(seen->reason, std::strerror(ENOENT));
  EXPECT_EQ(test.screen(), "\nError 53  at pgm-ctr: 0\n");
}

TEST_F(SessionTest, AReportThatFindsTheDirectoryNotOpenEndsWithFailure54InTheCurrentStep) {
  int status = session.run(
      [&]() -> int {
        session.setStep(kStepOpen);
        throw Failure{code::kPathAccessError};
      },
      [&](const Failure&, int) {
        session.setStep(kStepReport);
        session.console().printText("begun");
        // The failure thrown gives way to code 54, and the step printed is the report's 40, not
        // the body's 12.
        return ReportEnd::kDirectoryNotOpen;
      });
  EXPECT_EQ(status, kExitReport);
  EXPECT_EQ(test.screen(), "begun\nError 54  at pgm-ctr: 40\n");
}

TEST_F(SessionTest, AnInterruptAsTheReportFindsTheDirectoryNotOpenPrintsNoFinalReport) {
  int status = session.run([&]() -> int { throw Failure{code::kPathAccessError}; },
                           [&](const Failure&, int) {
                             // No console or file call follows in the report to notice the signal,
                             // so run itself has to look before it prints.
                             test.interrupts.signal = 15;
                             return ReportEnd::kDirectoryNotOpen;
                           });
  EXPECT_EQ(status, 128 + 15);
  EXPECT_EQ(test.screen(), "");
}

TEST_F(SessionTest, ABodyThatEndsWithoutAFailureGetsNoReport) {
  int status = session.run(
      [&] {
        session.console().printText("quiet");
        // The same status as after a failure, so only the screen tells that the report was not
        // called.
        return kExitReport;
      },
      printing(session, "reported", ReportEnd::kFinalReport));
  EXPECT_EQ(status, kExitReport);
  EXPECT_EQ(test.screen(), "quiet\n");
}

TEST_F(SessionTest, ASecondFailureInTheReportGetsTheFinalReport) {
  session.run([&]() -> int { throw Failure{code::kPathAccessError}; },
              [&](const Failure&, int) {
                session.setStep(kStepReport);
                File never;
                never.fileLength();  // not open: 54
                session.console().printText("never");
                return ReportEnd::kFinalReport;
              });
  EXPECT_EQ(test.screen(), "\nError 54  at pgm-ctr: 40\n");
}

TEST_F(SessionTest, AResumedFailureReachesNoReportAndKeepsItsStep) {
  int status = session.run(
      [&] {
        session.setStep(7);
        try {
          session.files().openFile("MISSING.DAT", OpenMode::kInput);
        } catch (const Failure& failure) {
          session.resume(failure);
        }
        return kExitNormal;
      },
      printing(session, "reported", ReportEnd::kFinalReport));
  EXPECT_EQ(status, kExitNormal);
  EXPECT_EQ(session.failures().failureCode(), 0);
  EXPECT_EQ(session.failures().failingStep(), 7);
  EXPECT_EQ(test.screen(), "");
}

TEST_F(SessionTest, AnInterruptClosesFilesWithWhatTheyHoldAndPrintsNothing) {
  bool cleaned = false;
  // Declared outside the body because the cleanup still writes to it after the body was cut short.
  File part;
  int status = session.run(
      [&] {
        part = session.files().openFile("PART.TXT", OpenMode::kOutput);
        part.writeText("kept");
        test.interrupts.signal = 2;
        // The signal is pending by now, so this write throws before its text is taken. It stays
        // set during the cleanup, yet "+rescued" gets through because interrupts are masked then.
        part.writeText("lost");
        return kExitNormal;
      },
      nullptr,
      [&] {
        part.writeText("+rescued");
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
  // The fake clock counts only what is slept, so this is the whole wait that the two bells cost
  // the run.
  EXPECT_DOUBLE_EQ(test.clock.slept, 0.5);
}

}  // namespace
}  // namespace mb
