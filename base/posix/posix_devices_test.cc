/*
 * Checks printing through the devices end to end, with real files, a FIFO, /dev/full and shell
 * commands in place of printers. Each test puts device values into a fake environment, then opens
 * a sink, writes and closes it. The tests tell apart the step at which a failure comes, since a
 * command's failure must wait for the close. They also compare two records of a failure: the
 * reason it carries and the words the devices object keeps.
 */
#include "base/posix/posix_devices.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

#include "base/failure.h"
#include "base/testing/failure_of.h"
#include "base/testing/fakes.h"

namespace mb {
namespace {

using testing::failureOf;

class PosixDevicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so the template must be a writable array.
    char directoryTemplate[] = "/tmp/mb-devices-XXXXXX";
    directory_ = mkdtemp(directoryTemplate);
  }
  void TearDown() override { std::filesystem::remove_all(directory_); }

  std::string path(const std::string& name) const { return (directory_ / name).string(); }
  // Read as binary so that line ends compare byte for byte; a missing file gives an empty string.
  std::string contents(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  // A failure at any of the three steps leaves by exception, and the steps after it are then not
  // run.
  void print(const std::string& device, const std::string& bytes) {
    auto sink = devices_.open(device);
    sink->write(bytes);
    sink->close();
  }

  std::filesystem::path directory_;
  testing::FakeEnvironment environment_;
  // Holds a reference to environment_, so it must be declared after it. The 0.2 seconds keep the
  // time-out test short.
  PosixDevices devices_{environment_, 0.2};
};

TEST_F(PosixDevicesTest, AppendsToTheFileThatTheVariableNames) {
  environment_.values["LPT1"] = path("printer.txt");
  environment_.values["COM2"] = path("modem.txt");
  print("LPT1", "\f\r\nfirst\r\n");
  // A second open of the same device: its bytes must follow the first print's, not replace them.
  print("LPT1", "second");
  print("COM2", "ATZ");
  EXPECT_EQ(contents("printer.txt"), "\f\r\nfirst\r\nsecond");
  EXPECT_EQ(contents("modem.txt"), "ATZ");
}

TEST_F(PosixDevicesTest, PipesIntoACommand) {
  environment_.values["LPT2"] = "|cat > " + path("piped.txt");
  print("LPT2", "through the pipe\r\n");
  // Reading straight after the print relies on the close having waited for cat to end.
  EXPECT_EQ(contents("piped.txt"), "through the pipe\r\n");
}

TEST_F(PosixDevicesTest, FailsWithTheDevicesCodes) {
  struct sigaction ignore = {}, former = {};
  ignore.sa_handler = SIG_IGN;
  // Otherwise a write to a pipe without a reader would end the test process instead of returning
  // EPIPE.
  sigaction(SIGPIPE, &ignore, &former);  // as the programs run
  EXPECT_EQ(failureOf([&] { devices_.open("COM2"); }), code::kDeviceError) << "unset";
  environment_.values["PATH"] = path("no-spooler-here");
  environment_.values["LPT3"] = path("missing/printer.txt");
  environment_.values["COM1"] = "/dev/full";
  environment_.values["LPT2"] = "|exit 3";
  environment_.values["COM2"] = "|exec <&-";
  environment_.values["LPT1"] = path("fifo");
  ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
  // Opened for both reading and writing, the FIFO has a reader, so the device's open need not wait
  // for one; as nothing is read, the pipe fills.
  int heldOpen = ::open(path("fifo").c_str(), O_RDWR);  // a printer that takes nothing

  EXPECT_EQ(failureOf([&] { devices_.open("LPT3"); }), code::kDeviceError) << "no such path";
  EXPECT_EQ(failureOf([&] { print("COM1", "x"); }), code::kOutOfPaper) << "ENOSPC";
  // With no bytes to lose, only the exit status 3 can cause this failure.
  EXPECT_EQ(failureOf([&] { print("LPT2", ""); }), code::kDeviceError) << "command failed";
  // The shell closes its input and ends with status 0, so the failure comes from the bytes left
  // behind.
  EXPECT_EQ(failureOf([&] { print("COM2", std::string(1 << 20, 'x')); }), code::kDeviceError)
      << "command took no input";
  // 1 << 20 is 1,048,576 bytes, more than a pipe holds by default, so the write stalls until the
  // time-out.
  EXPECT_EQ(failureOf([&] { print("LPT1", std::string(1 << 20, 'x')); }), code::kDeviceTimeout);
  environment_.values.erase("LPT1");
  EXPECT_EQ(failureOf([&] { devices_.open("LPT1"); }), code::kDeviceError) << "no spooler";
  close(heldOpen);
  sigaction(SIGPIPE, &former, nullptr);
}

// However early a command quits, and however much was printed, the
// failure is the same and comes at the close; what the command said on
// its error output is kept.
TEST_F(PosixDevicesTest, AFailingCommandFailsAtTheCloseAndItsWordsAreKept) {
  struct Case {
    std::string command;
    std::string words;
    size_t smallest;  // bytes printed, at least
  };
  const Case cases[] = {
      {"|echo 'no such queue' >&2; exit 1", "no such queue\n", 0},
      {"|cat >/dev/null; printf 'taken, then refused' >&2; exit 2", "taken, then refused\n", 0},
      {"|exec <&-; sleep 0.05", "", 1},  // ends well, but leaves the bytes
  };
  for (const Case& c : cases) {
    // The third command ends with status 0 and fails only if bytes are left, so its sizes are 1, 1
    // and 1,048,576, never 0.
    for (size_t size : {c.smallest, size_t{1}, size_t{1} << 20}) {
      // Whether the command quits before or after the write is a race, so each size is tried
      // repeatedly.
      for (int round = 0; round < 3; ++round) {
        // A new object each round, so that words kept from an earlier failure cannot satisfy the
        // check.
        PosixDevices devices{environment_, 2};
        environment_.values["LPT2"] = c.command;
        auto sink = devices.open("LPT2");
        EXPECT_EQ(failureOf([&] { sink->write(std::string(size, 'x')); }), 0) << c.command;
        EXPECT_EQ(failureOf([&] { sink->close(); }), code::kDeviceError) << c.command;
        EXPECT_EQ(devices.words(), c.words) << c.command << " " << size;
      }
    }
  }
}

// A failure that the system reported gives its words, a failing command
// what it said (its lines, without the last line end), a missing spooler
// that it is missing; a command that said nothing gives no reason.
TEST_F(PosixDevicesTest, AFailureSaysWhy) {
  environment_.values["LPT3"] = path("missing/printer.txt");
  environment_.values["COM1"] = "/dev/full";
  environment_.values["LPT2"] = "|exit 3";
  environment_.values["COM2"] = "|echo 'lp: no such queue' >&2; echo 'lp: try another' >&2; exit 1";
  environment_.values["PATH"] = path("no-spooler-here");
  struct Case {
    const char* what;
    std::function<void()> print;
    std::string reason;
  };
  const Case cases[] = {
      {"no such path", [&] { devices_.open("LPT3"); }, std::strerror(ENOENT)},
      {"a full device", [&] { print("COM1", "x"); }, std::strerror(ENOSPC)},
      {"a failing command", [&] { print("LPT2", ""); }, ""},
      {"a command that says why", [&] { print("COM2", "x"); },
       "lp: no such queue\nlp: try another"},
      {"no spooler", [&] { devices_.open("LPT1"); }, "no print spooler: lp is not installed"},
  };
  for (const Case& c : cases) {
    std::optional<Failure> failure = testing::failureFrom(c.print);
    // Stops here when nothing was thrown, as the next line dereferences the failure.
    ASSERT_TRUE(failure) << c.what;
    EXPECT_EQ(failure->reason, c.reason) << c.what;
  }
}

TEST_F(PosixDevicesTest, APrintThatWorksKeepsNoWords) {
  environment_.values["LPT1"] = "|cat >/dev/null; echo 'request id is office-7' >&2";
  print("LPT1", "a page\r\n");
  // The command did write to its error output, but it ended with status 0.
  EXPECT_EQ(devices_.words(), "");
  environment_.values.erase("LPT1");
  environment_.values["PATH"] = path("no-spooler-here");
  EXPECT_EQ(failureOf([&] { devices_.open("LPT1"); }), code::kDeviceError);
  // The kept words end each line with a line end, which the failure's reason lacks.
  EXPECT_EQ(devices_.words(), "no print spooler: lp is not installed\n");
}

}  // namespace
}  // namespace mb
