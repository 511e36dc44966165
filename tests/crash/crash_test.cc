// The built importer ended abruptly at every file operation of a small
// import (killed, sent a signal, or met by a failing disk), then run again
// with the same answers: the store must be byte for byte the one that a
// single uninterrupted import leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/session.h"
#include "base/testing/area_files.h"
#include "importer/import_record.h"
#include "importer/import_test_support.h"
#include "tests/terminal/child_process.h"
#include "tests/terminal/scratch_directory.h"

namespace mb::crash_testing {
namespace {

using importer::testing::Message;
using importer::testing::Packet;
using terminal_testing::builtProgram;
using terminal_testing::runChild;
using terminal_testing::ScratchDirectory;

// Two areas of two slots, nothing read. ECHO overflows at its third
// message (answered 1, overwrite); the undefined NEWS is created (2, its
// directory, description and maximum); CHAT overflows at its third
// message (answered 2, copy) and the copy runs to the end of the packet.
const std::vector<std::string> kAnswers = {"1", "2", "NEWS", "News from afar", "5", "2"};

// The user (MYNAME), to whom every third message is addressed.
constexpr const char* kUser = "Ann Lee";

Message numbered(const char* tag, int n, const char* to = "All") {
  std::string number = std::to_string(n);
  return {.tag = tag,
          .to = to,
          .subject = "Message " + number,
          .body = {"Body of message " + number + ".", std::string(importer::testing::kOrigin)}};
}

std::string packetBytes() {
  Packet packet;
  packet.line("Captured 07-14-1988");
  int n = 0;
  for (const char* tag :
       {"ECHO", "ECHO", "ECHO", "ECHO", "NEWS", "NEWS", "CHAT", "CHAT", "CHAT", "CHAT"}) {
    ++n;
    packet.message(numbered(tag, n, n % 3 == 0 ? kUser : "All"));
    if (n % 4 == 0) packet.line("SEEN-BY: 1/2");
  }
  return packet.bytes();
}

void prepare(const ScratchDirectory& dir) {
  std::filesystem::create_directories(dir.path() / "MAIL" / "ECHO");
  std::filesystem::create_directories(dir.path() / "MAIL" / "CHAT");
  std::string areas =
      testing::directoryBytes({importer::testing::areaRecord("ECHO        ", "MAIL\\ECHO", 2),
                               importer::testing::areaRecord("CHAT        ", "MAIL\\CHAT", 2)});
  dir.write("MESSAGE.DAT", areas);
  dir.write("MSGINPUT.DAT", packetBytes());
}

std::string answerLines(size_t from) {
  std::string lines;
  for (size_t i = from; i < kAnswers.size(); ++i) lines += kAnswers[i] + "\n";
  return lines;
}

// Every file under the directory with its bytes; MESSAGE.LOG with the
// date and time of each run line blanked, the creation stamp of the area
// that the import creates blanked, IMPORTED.DAT by its fields.
using Store = std::map<std::string, std::string>;

std::string withoutTimes(std::string log) {
  for (size_t line = log.find("\r\n"); line != std::string::npos; line = log.find("\r\n", line)) {
    line += 2;
    if (line + 20 <= log.size()) log.replace(line, 20, std::string(20, '#'));
  }
  return log;
}

Store storeOf(const ScratchDirectory& dir) {
  Store store;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path())) {
    if (!entry.is_regular_file()) continue;
    std::string name = std::filesystem::relative(entry.path(), dir.path()).string();
    std::string bytes = dir.read(name);
    if (name == "MESSAGE.LOG") bytes = withoutTimes(bytes);
    if (name == "MESSAGE.DAT" && bytes.size() >= 3 * kRecordLength) {
      bytes.replace(3 * kRecordLength - 28, 28, std::string(28, '#'));
    }
    if (name == importer::kRecordName) {
      std::optional<importer::ImportRecord> record = importer::decodeRecord(bytes);
      if (record) record->doneAt = "(the time of the import)";
      bytes = record ? importer::encodeRecord(*record) : "(damaged) " + bytes;
    }
    store[name] = bytes;
  }
  return store;
}

// The answers that the interrupted run had already given, as its record
// holds them: the run again gives the rest.
size_t answersGiven(const ScratchDirectory& dir) {
  std::optional<importer::ImportRecord> record =
      importer::latestRecord(dir.read(importer::kRecordName));
  return record ? record->answers.size() : 0;
}

struct Cut {
  std::string action;
  long at = 0;
};

terminal_testing::ChildResult runImporter(const ScratchDirectory& dir, const Cut& run,
                                          size_t answersFrom, const std::string& report = "") {
  std::vector<std::string> argv = {"env", std::string("MYNAME=") + kUser,
                                   "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0"};
  if (!run.action.empty() || !report.empty()) {
    argv.push_back("LD_PRELOAD=" + builtProgram("libcrash_shim.so"));
    argv.push_back("CRASH_ACTION=" + run.action);
    argv.push_back("CRASH_AT=" + std::to_string(run.at));
    if (!report.empty()) argv.push_back("CRASH_REPORT=" + report);
  }
  argv.push_back(builtProgram("importer"));
  return runChild(argv, dir.path().string(), answerLines(answersFrom));
}

class CrashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (builtProgram("importer").empty()) GTEST_SKIP() << "the built importer is not known";
    prepare(reference_);
    ScratchDirectory counting("crash-count");
    std::string report = (counting.path() / "count").string();
    terminal_testing::ChildResult result = runImporter(reference_, Cut{}, 0, report);
    ASSERT_EQ(result.status, 0) << result.output << result.errors;
    std::istringstream counted(counting.read("count"));
    counted >> operations_;
    for (long write; counted >> write;) writes_.push_back(write);
    expected_ = storeOf(reference_);
    finalScreen_ = result.output;
  }

  // One run cut short, then the same import again: the store of one
  // uninterrupted import, and the screen that such an import ends with.
  // A cut that comes after the record says the import is done (the last
  // few operations) leaves nothing to finish: the import again is told in
  // one line that the packet was imported, and changes nothing. Returns
  // whether the cut came before that.
  bool expectFinishedAfter(const Cut& run, int status) {
    SCOPED_TRACE(run.action + " at operation " + std::to_string(run.at));
    ScratchDirectory dir("crash");
    prepare(dir);
    terminal_testing::ChildResult cut = runImporter(dir, run, 0);
    SCOPED_TRACE("the record after the cut: " + dir.read(importer::kRecordName));
    std::optional<importer::ImportRecord> record =
        importer::latestRecord(dir.read(importer::kRecordName));
    bool done = record && record->doneAt;
    if (!done) {
      EXPECT_EQ(cut.status, status) << cut.output;
    }
    terminal_testing::ChildResult again = runImporter(dir, Cut{}, answersGiven(dir));
    EXPECT_EQ(again.status, 0) << again.output;
    if (done) {
      EXPECT_TRUE(again.output.starts_with("MSGINPUT.DAT was already imported on "))
          << again.output;
      EXPECT_EQ(std::count(again.output.begin(), again.output.end(), '\n'), 1) << again.output;
    } else {
      EXPECT_EQ(again.output, finalScreen_);
    }
    EXPECT_EQ(storeOf(dir), expected_) << again.output;
    return !done;
  }

  ScratchDirectory reference_{"crash-reference"};
  long operations_ = 0;
  std::vector<long> writes_;  // the numbers of the operations that write
  Store expected_;
  std::string finalScreen_;
};

// Only the last few operations (the sync of the record's rename, which
// opens and closes its directory, and closing the files) come after the
// record that says the import is done.
constexpr long kOperationsAfterTheEnd = 6;

TEST_F(CrashTest, KilledAtEveryFileOperation) {
  ASSERT_GT(operations_, 50);
  for (long at = 1; at <= operations_; ++at) {
    if (!expectFinishedAfter({"kill", at}, 128 + SIGKILL)) {
      EXPECT_GT(at, operations_ - kOperationsAfterTheEnd);
    }
  }
  RecordProperty("operations", static_cast<int>(operations_));
}

// A write cut off half-way by the kill: a message file, a record, an area
// or the log line left with its first half only.
TEST_F(CrashTest, KilledHalfWayThroughEveryWrite) {
  ASSERT_GT(writes_.size(), 10u);
  for (long at : writes_) {
    if (!expectFinishedAfter({"tear", at}, 128 + SIGKILL)) {
      EXPECT_GT(at, operations_ - kOperationsAfterTheEnd);
    }
  }
  RecordProperty("writes", static_cast<int>(writes_.size()));
}

// The signal is raised just before the operation; the program acts on it
// at its next safe point.
TEST_F(CrashTest, InterruptedAtEverySafePoint) {
  const std::pair<const char*, int> signals[] = {
      {"term", SIGTERM}, {"int", SIGINT}, {"hup", SIGHUP}};
  for (long at = 1; at <= operations_; ++at) {
    const auto& [name, signal] = signals[at % 3];
    if (!expectFinishedAfter({name, at}, 128 + signal)) {
      EXPECT_GT(at, operations_ - kOperationsAfterTheEnd);
    }
  }
}

// Each operation fails in turn (a full disk, or an I/O error for a read):
// the importer reports it and ends with status 1. A close, which no
// failure reaches, does not end the run.
TEST_F(CrashTest, EndedByEachReportedErrorExit) {
  long reported = 0;
  for (long at = 1; at <= operations_; ++at) {
    if (expectFinishedAfter({"fail", at}, 1)) ++reported;
  }
  EXPECT_GT(reported, operations_ / 2);
  RecordProperty("reported", static_cast<int>(reported));
}

}  // namespace
}  // namespace mb::crash_testing
