// One program run: the console, the files, the failure state, and the
// straight run from start-up to the end that every program shares.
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

class Session {
 public:
  explicit Session(Platform& platform);

  Platform& platform() { return platform_; }
  Console& console() { return console_; }
  Files& files() { return files_; }
  FailureState& failures() { return failures_; }
  Clock& clock() { return platform_.clock; }

  // Runs body; a Failure that it lets through goes to the handler when one
  // is installed (and the final report follows stopTrapping or a second
  // failure), else straight to the final report. An interrupt runs
  // onInterrupt (its own failures ignored) and prints nothing. Every end
  // closes all files, lets a bell finish and draws the last screen.
  // Returns the exit status: body's, kExitReport after a failure,
  // 128 + signal after an interrupt.
  int run(const std::function<int()>& body, const std::function<void()>& handler = nullptr,
          const std::function<void()>& onInterrupt = nullptr);

  // Removes the handler; while a failure is being handled this prints the
  // final report for it.
  void stopTrapping();

  // A line end, "Error", the code, " at pgm-ctr:", the step.
  void printFinalReport();

 private:
  int handle(const Failure& failure, const std::function<void()>& handler);
  void finish();

  // The platform's interrupts, silenced while an interrupted program
  // cleans up, so that its last writes are not cut short again.
  class MaskableInterrupts : public Interrupts {
   public:
    explicit MaskableInterrupts(Interrupts& inner) : inner_(inner) {}
    int pending() override { return masked ? 0 : inner_.pending(); }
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
