// Failures as numeric codes, and the failure state of one program run.
//
// Every layer operation that cannot do its work throws a Failure carrying
// one of the codes below; base/session.h says what follows. Codes are
// never turned into text by the library.
#pragma once

#include <cstdint>

namespace mb {

namespace code {
constexpr int kArgumentOutOfRange = 5;
constexpr int kOverflow = 6;
constexpr int kOutOfMemory = 7;
constexpr int kDeviceTimeout = 24;
constexpr int kOutOfPaper = 27;
constexpr int kPlatformFailure = 51;
constexpr int kFileNotFound = 53;
constexpr int kBadFileMode = 54;
constexpr int kDeviceError = 57;
constexpr int kDiskFull = 61;
constexpr int kInputPastEnd = 62;
constexpr int kBadRecordNumber = 63;
constexpr int kBadFileName = 64;
constexpr int kTooManyFiles = 67;
constexpr int kPermissionDenied = 70;
constexpr int kDiskNotReady = 71;
constexpr int kMediaError = 72;
constexpr int kPathAccessError = 75;
constexpr int kPathNotFound = 76;
}  // namespace code

// The value a failing operation throws.
struct Failure {
  int code;
};

// Thrown at a safe point after SIGINT, SIGTERM or SIGHUP (or the end of
// keyboard input, which counts as SIGHUP). Not a Failure: no report sees it.
struct Interrupted {
  int signal;
};

// failureCode and failingStep of one program run, and the current step.
class FailureState {
 public:
  void setStep(int step) { step_ = step; }

  // A failure arose in the current step.
  void note(const Failure& failure);
  // Ends the handling of the pending failure; failingStep stays.
  void resume() { failureCode_ = 0; }

  int16_t failureCode() const { return failureCode_; }
  int16_t failingStep() const { return failingStep_; }

 private:
  int step_ = 0;
  int16_t failureCode_ = 0;
  int16_t failingStep_ = 0;
};

}  // namespace mb
