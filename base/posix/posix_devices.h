// The devices LPT1, LPT2, LPT3, COM1 and COM2, each behind the
// environment variable of its name.
//
// A value that names a file or a device: the bytes are appended to it
// (a missing file is created). A value "|command": the bytes are piped
// into /bin/sh -c command, whose own output is discarded. LPT1 unset: the
// system's print spooler, lp. Any other name unset: device error.
// Failures: out of paper (27) when the device reports ENOSPC, no answer
// (24) when a write or the command's end takes longer than the time-out,
// device error (57) for everything else. A command that ends with a
// status other than 0, or before it took all the bytes, fails at the
// close, however early it quit; what it wrote on its error output is
// then the failure's reason, and kept for words(). A missing spooler
// fails at the open with the reason "no print spooler: lp is not
// installed".
#pragma once

#include <string>

#include "base/platform.h"

namespace mb {

class PosixDevices : public Devices {
 public:
  explicit PosixDevices(Environment& environment, double timeoutSeconds = 10)
      : environment_(environment), timeoutSeconds_(timeoutSeconds) {}

  std::unique_ptr<DeviceSink> open(const std::string& name) override;

  // Why printing failed, in the words of the failing commands (lp's
  // reason), a line each; empty while printing works.
  const std::string& words() const { return words_; }

 private:
  std::unique_ptr<DeviceSink> command(const std::string& command);
  bool spoolerInstalled();

  Environment& environment_;
  double timeoutSeconds_;
  std::string words_;
};

}  // namespace mb
