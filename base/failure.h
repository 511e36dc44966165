// Failures as numeric codes with what is known of them, and the failure
// state of one program run.
//
// Every layer operation that cannot do its work throws a Failure carrying
// one of the codes below; base/session.h says what follows. Codes are
// never turned into text by the library. Each layer a failure passes
// through adds what it knows: the system's words where the system
// reported it, what was being done (and to which file) where that is
// known.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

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

// Reasons that this system gives itself, where no system call's words say
// it.
namespace reason {
// A name of the message base that holds a symbolic link, a pipe or a
// device: it is neither followed nor opened.
constexpr const char* kNotRegularFile = "not a regular file";
// An area's directory field that names no directory (AreaRecord).
constexpr const char* kDamagedDirectory = "damaged directory field";
}  // namespace reason

// The value a failing operation throws.
struct Failure {
  explicit Failure(int failureCode) : code(failureCode) {}
  Failure(int failureCode, std::string_view systemReason)
      : code(failureCode), reason(systemReason) {}

  // What was being done: the words alone, or for a file the words and
  // its name ("writing" and "MAIL\A1\46.MSG"). The innermost step that
  // knows says it; the steps around it leave it as it is.
  void noteDoing(std::string_view words, std::string_view fileName = {});

  int code;
  // As "writing MAIL\A1\46.MSG" or "writing the mailbox"; empty while no
  // step has said.
  std::string doing;
  // The file or directory it arose on, named as the program built the
  // name; empty for none.
  std::string file;
  // The system's words for the error, as "No space left on device";
  // empty for a failure that the system did not report.
  std::string reason;
};

// Runs op; a failure from it says what was being done, as noteDoing.
// Nothing is built unless it fails.
template <class Op>
decltype(auto) whileDoing(std::string_view words, std::string_view fileName, Op&& op) {
  try {
    return std::forward<Op>(op)();
  } catch (Failure& failure) {
    failure.noteDoing(words, fileName);
    throw;
  }
}

template <class Op>
decltype(auto) whileDoing(std::string_view words, Op&& op) {
  return whileDoing(words, {}, std::forward<Op>(op));
}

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
