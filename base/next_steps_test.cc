/*
 * Makes three failures, passes them and two missing names through the tell functions, and compares
 * all the lines noted by the test platform, in order.
 */
#include "base/next_steps.h"

#include <gtest/gtest.h>

#include "base/testing/test_platform.h"

namespace mb {
namespace {

TEST(NextStepsTest, EachLineNamesTheWorkingDirectoryOrTheFailure) {
  testing::TestPlatform test;
  test.environment.directory = "/srv/points/mail";
  Failure onFile{code::kDiskFull, "No space left on device"};
  onFile.noteDoing("writing", "MAIL\\A1\\46.MSG");
  // Without a reason the line must end after the file name, with no colon.
  Failure noReason{code::kInputPastEnd};
  noReason.noteDoing("reading", "MSGINPUT.DAT");
  Failure onNoFile{code::kDiskFull, "No space left on device"};
  // No file is named here, so tellFailure stays silent: five calls below leave four lines.
  onNoFile.noteDoing("writing the mailbox");

  tellNoMessageBase(test.platform());
  tellMissingFile(test.platform(), "MSGINPUT.DAT");
  tellFailure(test.platform(), onFile);
  tellFailure(test.platform(), noReason);
  tellFailure(test.platform(), onNoFile);
  EXPECT_EQ(test.notes.lines,
            (std::vector<std::string>{
                "no message base in /srv/points/mail; define its areas with areasetup",
                "no MSGINPUT.DAT in /srv/points/mail",
                "writing MAIL\\A1\\46.MSG: No space left on device",
                "reading MSGINPUT.DAT",
            }));
  // failureWords does not look at the file, so the failure left untold still has its words.
  EXPECT_EQ(failureWords(onNoFile), "writing the mailbox: No space left on device");
}

}  // namespace
}  // namespace mb
