#include "base/session.h"

namespace mb {

Session::Session(Platform& platform)
    : platform_(platform),
      interrupts_(platform.interrupts),
      console_(platform.terminal, platform.keyboard, platform.clock, interrupts_),
      files_(platform.fileSystem, platform.devices, console_, interrupts_) {
  console_.setBeforeWait([this] { files_.flushAll(); });
}

int Session::run(const std::function<int()>& body, const std::function<void()>& handler,
                 const std::function<void()>& onInterrupt) {
  int status = kExitReport;
  try {
    try {
      status = body();
    } catch (const Failure& failure) {
      status = handle(failure, handler);
    }
  } catch (const Interrupted& interrupted) {
    interrupts_.masked = true;
    if (onInterrupt) {
      try {
        onInterrupt();
      } catch (const Failure&) {
        // The interrupt ends the run whatever the clean-up meets.
      }
    }
    status = 128 + interrupted.signal;
  }
  interrupts_.masked = true;
  finish();
  return status;
}

int Session::handle(const Failure& failure, const std::function<void()>& handler) {
  failures_.note(failure);
  if (!failures_.handlerInstalled() || !handler) {
    printFinalReport();
    return kExitReport;
  }
  failures_.beginHandling();
  try {
    handler();
  } catch (const Failure& second) {
    failures_.note(second);
    printFinalReport();
  }
  return kExitReport;
}

void Session::stopTrapping() {
  if (failures_.stopTrapping()) printFinalReport();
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
