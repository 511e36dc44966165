// One program run: the console, the files, the step, and the straight run
// from start-up to the end that every program shares.
//
// What a failure does. Every layer operation that cannot do its work
// throws a Failure; the program notes the step it is in (setStep) before
// each step that can fail, so that no call needs a step argument.
//  - Where a program resumes after a failure it catches it itself and
//    calls resume: the code is cleared and the failing step kept. A
//    program that tells every failure in its own words (areaexport, on
//    standard error) catches them all in its body and returns its status.
//  - Any other failure leaves the body and ends the run. Without a report
//    (areasetup) the final report follows at once. With one (importer,
//    loriket, arealist) the report gets the failure and its step, prints
//    the program's own lines and returns what follows: the final report
//    for that failure, or, when it found the area directory not open, the
//    final report for code 54 in the step it is in.
//  - A failure inside the report is a second failure: the final report
//    names it, and nothing else of the report is printed.
//  - An interrupt is no failure: onInterrupt cleans up, nothing is
//    printed, the status is 128 + the signal.
// Every end closes all files, lets a bell finish and draws the last screen.
#pragma once

#include <functional>
#include <string>

#include "base/console.h"
#include "base/failure.h"
#include "base/files.h"
#include "base/platform.h"

namespace mb {

// Exit statuses: 0 at a normal end, 1 after a report, 128 + the signal
// after an interrupt.
constexpr int kExitNormal = 0;
constexpr int kExitReport = 1;

// What follows a program's report of a failure.
enum class ReportEnd {
  // The final report for the failure reported.
  kFinalReport,
  // The area directory was never opened, so its length cannot be tested:
  // the final report for code 54 in the current step.
  kDirectoryNotOpen,
};

// A program's report of a failure that ends its run: the failure, with
// what it says of itself, and the step it arose in.
using Report = std::function<ReportEnd(const Failure& failure, int step)>;

class Session {
 public:
  explicit Session(Platform& platform);

  Platform& platform() { return platform_; }
  Console& console() { return console_; }
  Files& files() { return files_; }
  Clock& clock() { return platform_.clock; }
  const FailureState& failures() const { return failures_; }

  // The step that a failure from now on arose in.
  void setStep(int step) { failures_.setStep(step); }
  // A resume point: the failure is noted in the current step and its
  // handling ends at once.
  void resume(const Failure& failure);

  // Runs body, then ends the run as the comment at the top says. Returns
  // body's status, kExitReport after a failure, 128 + signal after an
  // interrupt.
  int run(const std::function<int()>& body, const Report& report = nullptr,
          const std::function<void()>& onInterrupt = nullptr);

 private:
  void endWithReport(const Failure& failure, const Report& report);
  // After an interrupt: onInterrupt with interrupts silenced, its own
  // failures ignored.
  void cleanUp(const std::function<void()>& onInterrupt);
  // A line end, "Error", the code, " at pgm-ctr:", the failing step.
  void printFinalReport();
  void finish();

  // The platform's interrupts, silenced while an interrupted program
  // cleans up, so that its last writes are not cut short again.
  class MaskableInterrupts : public Interrupts {
   public:
    explicit MaskableInterrupts(Interrupts& inner) : inner_(inner) {}
    int pending() override { return masked ? 0 : inner_.pending(); }
    void look() {
      if (int signal = pending()) throw Interrupted{signal};
    }
    bool masked = false;

   private:
    Interrupts& inner_;
  };

  Platform& platform_;
  MaskableInterrupts interrupts_;
  Console console_;
  Files files_;
  FailureState failures_;
};

}  // namespace mb
