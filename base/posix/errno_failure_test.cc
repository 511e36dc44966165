/*
 * Checks the errno mapping against literal numbers, so that a changed code value fails here as
 * well as a changed case, and then checks both ways of building a failure.
 */
#include "base/posix/errno_failure.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace mb {
namespace {

TEST(ErrnoMappingTest, EveryCauseHasItsCode) {
  struct Case {
    int err, code;
  };
  // EXDEV has no case in the switch: its 51 is the default's code.
  const Case cases[] = {{ENOENT, 53}, {ENOTDIR, 76},      {EEXIST, 75}, {EACCES, 75}, {EPERM, 75},
                        {EISDIR, 75}, {ENAMETOOLONG, 64}, {EROFS, 70},  {ENOSPC, 61}, {EDQUOT, 61},
                        {EMFILE, 67}, {ENFILE, 67},       {ENOMEM, 7},  {EIO, 57},    {EXDEV, 51}};
  for (const Case& c : cases) EXPECT_EQ(failureFromErrno(c.err), c.code) << c.err;
}

TEST(ErrnoMappingTest, AFailureCarriesTheSystemsWordsForItsError) {
  const Failure full = errnoFailure(ENOSPC);
  EXPECT_EQ(full.code, code::kDiskFull);
  EXPECT_EQ(full.reason, "No space left on device");
  EXPECT_EQ(full.doing, "");
  // The switch would give ENOENT kFileNotFound; the caller's code replaces it, the words stay.
  const Failure chosen = errnoFailure(ENOENT, code::kPathNotFound);
  EXPECT_EQ(chosen.code, code::kPathNotFound);
  EXPECT_EQ(chosen.reason, std::strerror(ENOENT));
}

}  // namespace
}  // namespace mb
