// Every write, open, read and directory creation of an import, a save
// and an area setup fails in turn, with each of the causes a disk gives;
// and a disk fills in the middle of each write that grows a file.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/failure.h"
#include "base/session.h"
#include "importer/import_test_support.h"
#include "tests/reliability/scenarios.h"
#include "tests/reliability/store_check.h"

namespace mb::reliability {
namespace {

using testing::FaultyFileSystem;
using testing::TestPlatform;

struct OperationKind {
  FaultyFileSystem::Operation operation;
  const char* name;
};

constexpr OperationKind kKinds[] = {{FaultyFileSystem::kWrite, "write"},
                                    {FaultyFileSystem::kOpen, "open"},
                                    {FaultyFileSystem::kRead, "read"},
                                    {FaultyFileSystem::kMakeDirectory, "directory creation"},
                                    {FaultyFileSystem::kCut, "cut at a close"},
                                    {FaultyFileSystem::kSync, "sync"}};

constexpr int kCodes[] = {code::kDiskFull, code::kDeviceError, code::kPathAccessError,
                          code::kPermissionDenied, code::kTooManyFiles};

// The answers with the directory answer given twice, for a program that
// refuses it once and asks again.
std::vector<std::string> answeringTwice(const Scenario& scenario) {
  std::vector<std::string> answers = scenario.answers;
  size_t at = *scenario.directoryAnswer;
  answers.insert(answers.begin() + static_cast<std::ptrdiff_t>(at) + 1, answers[at]);
  return answers;
}

bool someScreenShows(const TestPlatform& test, const std::string& text) {
  return std::any_of(test.keyboard.framesAtKeys.begin(), test.keyboard.framesAtKeys.end(),
                     [&](const std::string& frame) {
                       return testing::trimmedFrame(frame).find(text) != std::string::npos;
                     });
}

// What every run cut short by a fault leaves: the report, and a store
// that lost nothing.
void expectReportAndSoundStore(const Scenario& scenario, const TestPlatform& test, int status,
                               int code, bool areasUnopened) {
  EXPECT_EQ(status, kExitReport);
  if (areasUnopened && scenario.report != Report::kFinalOnly) {
    EXPECT_TRUE(endsWithReport(Report::kFinalOnly, test.screen(), code::kBadFileMode));
  } else {
    EXPECT_TRUE(endsWithReport(scenario.report, test.screen(), code));
  }
  const ExpectedFiles& expected = expectedFilesOf(scenario);
  EXPECT_TRUE(storeIsSound(test, expected));
  EXPECT_TRUE(filesHoldPrefixes(test, expected));
}

class IoFaultTest : public ::testing::TestWithParam<const Scenario*> {};

// The run every faulty one is judged against.
TEST_P(IoFaultTest, WithoutAFaultEveryMessageFileEndsWithItsOriginLine) {
  const Scenario& scenario = *GetParam();
  std::vector<std::string> messageFiles;
  for (const auto& [path, bytes] : expectedFilesOf(scenario).after) {
    if (!path.ends_with(".MSG")) continue;
    messageFiles.push_back(path);
    EXPECT_TRUE(bytes.ends_with(std::string(importer::testing::kOrigin) + "\r\n")) << path;
  }
  EXPECT_EQ(messageFiles, scenario.messageFiles);
}

TEST_P(IoFaultTest, EachOperationFailsInTurnWithEachCause) {
  const Scenario& scenario = *GetParam();
  const ExpectedFiles& expected = expectedFilesOf(scenario);
  int faultyRuns = 0;
  for (const auto& [kind, kindName] : kKinds) {
    for (int code : kCodes) {
      // The importer asks again for a directory that exists already.
      bool reasks = scenario.directoryAnswer && kind == FaultyFileSystem::kMakeDirectory &&
                    code == code::kPathAccessError;
      for (int nth = 1;; ++nth) {
        SCOPED_TRACE(std::string(kindName) + " " + std::to_string(nth) + " fails with " +
                     std::to_string(code));
        TestPlatform test;
        prepare(scenario, test, reasks ? answeringTwice(scenario) : scenario.answers);
        test.fileSystem.failAt(kind, nth, code);
        int status = scenario.run(test.platform());
        if (test.fileSystem.counts[kind] < nth) {
          EXPECT_EQ(status, kExitNormal) << "a run past its last " << kindName;
          break;
        }
        ++faultyRuns;
        if (reasks) {
          EXPECT_EQ(status, kExitNormal);
          EXPECT_TRUE(
              someScreenShows(test, "Path Already Exists\n\nDirectory for this Message Area >"));
          // The import record lists the answer given twice.
          EXPECT_EQ(withoutImportRecord(test.files()), withoutImportRecord(expected.after))
              << "the second answer makes the run whole";
        } else {
          bool areasUnopened = kind == FaultyFileSystem::kOpen && nth == 1;
          expectReportAndSoundStore(scenario, test, status, code, areasUnopened);
        }
      }
    }
  }
  RecordProperty("faultyRuns", faultyRuns);
  EXPECT_GT(faultyRuns, 0);
}

// A disk that fills during the n-th write that grows a file: it takes the
// bytes that land within the file and half of those past its end, then
// reports disk full. Writes within a file need no room and go through.
class FillingDisk : public FileSystem {
 public:
  FillingDisk(FileSystem& inner, int nth) : inner_(inner), nth_(nth) {}

  std::unique_ptr<FileHandle> open(const std::string& name, OpenMode mode) override {
    return std::make_unique<Handle>(inner_.open(name, mode), *this);
  }
  void makeDirectory(const std::string& name) override { inner_.makeDirectory(name); }
  void rename(const std::string& from, const std::string& to) override { inner_.rename(from, to); }
  bool exists(const std::string& name) override { return inner_.exists(name); }
  void sync(const std::vector<std::string>& names) override { inner_.sync(names); }

  int growingWrites = 0;

 private:
  class Handle : public FileHandle {
   public:
    Handle(std::unique_ptr<FileHandle> inner, FillingDisk& disk)
        : inner_(std::move(inner)), disk_(disk) {}
    size_t read(char* into, size_t n) override { return inner_->read(into, n); }
    // Output and append files are written at their end.
    void write(std::string_view bytes) override {
      size_t room = disk_.room(inner_->length(), inner_->length(), bytes.size());
      inner_->write(bytes.substr(0, room));
      if (room < bytes.size()) throw Failure{code::kDiskFull};
    }
    size_t readAt(int64_t offset, char* into, size_t n) override {
      return inner_->readAt(offset, into, n);
    }
    void writeAt(int64_t offset, std::string_view bytes) override {
      size_t room = disk_.room(inner_->length(), offset, bytes.size());
      inner_->writeAt(offset, bytes.substr(0, room));
      if (room < bytes.size()) throw Failure{code::kDiskFull};
    }
    int64_t length() override { return inner_->length(); }
    void truncate(int64_t length) override { inner_->truncate(length); }
    void cut() override { inner_->cut(); }

   private:
    std::unique_ptr<FileHandle> inner_;
    FillingDisk& disk_;
  };

  // How many of the bytes written at offset the disk takes.
  size_t room(int64_t length, int64_t offset, size_t size) {
    auto end = offset + static_cast<int64_t>(size);
    if (end <= length || ++growingWrites != nth_) return size;
    size_t within = offset < length ? static_cast<size_t>(length - offset) : 0;
    return within + (size - within) / 2;
  }

  FileSystem& inner_;
  int nth_;
};

TEST_P(IoFaultTest, TheDiskFillsInTheMiddleOfEachWriteThatGrowsAFile) {
  const Scenario& scenario = *GetParam();
  int faultyRuns = 0;
  for (int nth = 1;; ++nth) {
    SCOPED_TRACE("the disk fills in growing write " + std::to_string(nth));
    // On the real disk: what a write cut short leaves over a longer old
    // file is the real file system's own.
    TestPlatform test{testing::Storage::kDisk};
    prepare(scenario, test, scenario.answers);
    FillingDisk disk(test.fileSystem, nth);
    Platform platform{test.terminal, test.keyboard, test.clock,      test.environment,
                      disk,          test.devices,  test.interrupts, test.notes};
    int status = scenario.run(platform);
    if (disk.growingWrites < nth) {
      EXPECT_EQ(status, kExitNormal);
      break;
    }
    ++faultyRuns;
    expectReportAndSoundStore(scenario, test, status, code::kDiskFull, false);
  }
  RecordProperty("faultyRuns", faultyRuns);
  EXPECT_GT(faultyRuns, 0);
}

INSTANTIATE_TEST_SUITE_P(Reliability, IoFaultTest, ::testing::ValuesIn(allScenarios()),
                         scenarioName);

}  // namespace
}  // namespace mb::reliability
