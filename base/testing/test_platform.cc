/*
 * Joins the fakes and the chosen storage into one platform, and hands out the concrete storage
 * through a checked cast that throws logic_error when the test was made with the other kind.
 */
#include "base/testing/test_platform.h"

#include <stdexcept>

#include "base/testing/temp_directory.h"

namespace mb::testing {

namespace {

template <typename Files>
Files& filesAs(TestFiles& files) {
  auto* kept = dynamic_cast<Files*>(&files);
  if (!kept) throw std::logic_error("the test's files are not kept there");
  return *kept;
}

}  // namespace

// Members are built in the order of their declaration: files_, then fileSystem, which wraps it,
// then platform_, which takes fileSystem and the fakes.
TestPlatform::TestPlatform(Storage storage)
    : files_(makeTestFiles(storage)), platform_{terminal,   keyboard, clock,      environment,
                                                fileSystem, devices,  interrupts, notes} {}

const std::string& TestPlatform::root() const {
  return filesAs<const TempDirectory>(*files_).root();
}

PosixFileSystem& TestPlatform::disk() { return filesAs<TempDirectory>(*files_).fileSystem(); }

MemoryFileSystem& TestPlatform::memory() { return filesAs<MemoryFileSystem>(*files_); }

}  // namespace mb::testing
