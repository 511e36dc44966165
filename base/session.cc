#include "base/session.h"

#include "base/next_steps.h"

namespace mb {

Session::Session(Platform& platform)
    : platform_(platform),
      interrupts_(platform.interrupts),
      console_(platform.terminal, platform.keyboard, platform.clock, interrupts_),
      files_(platform.fileSystem, platform.devices, console_, interrupts_) {
  console_.setBeforeWait([this] { files_.flushAll(); });
}

void Session::resume(const Failure& failure) {
  failures_.note(failure);
  failures_.resume();
}

int Session::run(const std::function<int()>& body, const Report& report,
                 const std::function<void()>& onInterrupt) {
  int status = kExitReport;
  try {
    try {
      status = body();
    } catch (const Failure& failure) {
      endWithReport(failure, report);
    }
  } catch (const Interrupted& interrupted) {
    cleanUp(onInterrupt);
    status = 128 + interrupted.signal;
  }
  interrupts_.masked = true;
  finish();
  return status;
}

void Session::endWithReport(const Failure& failure, const Report& report) {
  failures_.note(failure);
  if (!report) {
    // The final report is all the screen says: the next step names the
    // file and why.
    tellFailure(platform_, failure);
  } else {
    try {
      if (report(failure, failures_.failingStep()) == ReportEnd::kDirectoryNotOpen) {
        // Where the report would have tested the length: a safe point,
        // like every file operation.
        interrupts_.look();
        failures_.note(Failure{code::kBadFileMode});
      }
    } catch (const Failure& second) {
      failures_.note(second);
    }
  }
  printFinalReport();
}

void Session::cleanUp(const std::function<void()>& onInterrupt) {
  interrupts_.masked = true;
  if (!onInterrupt) return;
  try {
    onInterrupt();
  } catch (const Failure&) {
    // The interrupt ends the run whatever the clean-up meets.
  }
}

void Session::printFinalReport() {
  try {
    console_.endLine();
    console_.printText("Error");
    console_.printNumber(failures_.failureCode());
    console_.printText(" at pgm-ctr:");
    console_.printNumber(failures_.failingStep());
  } catch (const Interrupted&) {
    // The report is the last thing the program does; an interrupt now
    // changes nothing.
  }
}

void Session::finish() {
  files_.closeAll();
  console_.finish();
}

}  // namespace mb
