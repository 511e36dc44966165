/*
 * Checks how whileDoing marks a Failure on its way out and that it stays out of the way otherwise.
 * Each case throws inside one or two nested calls, and failureFrom catches what comes out for
 * comparison.
 */
#include "base/failure.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "base/testing/failure_of.h"

namespace mb {
namespace {

using testing::failureFrom;

// The step nearest the failure knows best what was being done; the
// steps around it add nothing, and the system's words stay.
TEST(FailureTest, TheInnermostStepSaysWhatWasBeingDone) {
  struct Case {
    const char* what;
    std::function<void()> op;
    std::string doing;
    std::string file;
  };
  const Case cases[] = {
      {"a file",
       [] { whileDoing("reading", "E1\\2.MSG", [] {
              throw Failure{72, "Input/output error"};
            }); },
       "reading E1\\2.MSG", "E1\\2.MSG"},
      {"the program's own step",
       [] { whileDoing("writing the mailbox", [] {
              throw Failure{72, "Input/output error"};
            }); },
       "writing the mailbox", ""},
      {"a step around a file's",
       [] {
         // The inner call notes "closing OUT.TXT" and rethrows; the outer one then finds doing
         // filled and changes neither it nor file.
         whileDoing("writing the mailbox", [] {
           whileDoing("closing", "OUT.TXT", [] { throw Failure{72, "Input/output error"}; });
         });
       },
       "closing OUT.TXT", "OUT.TXT"},
  };
  for (const Case& c : cases) {
    std::optional<Failure> failure = failureFrom(c.op);
    // Stops the test here when nothing was thrown, since the checks below dereference the
    // optional.
    ASSERT_TRUE(failure) << c.what;
    EXPECT_EQ(failure->code, 72) << c.what;
    EXPECT_EQ(failure->doing, c.doing) << c.what;
    EXPECT_EQ(failure->file, c.file) << c.what;
    EXPECT_EQ(failure->reason, "Input/output error") << c.what;
  }
}

TEST(FailureTest, AStepThatSucceedsGivesItsValue) {
  EXPECT_EQ(whileDoing("counting", [] { return 7; }), 7);
  // An op without a value works too, and no failure arises from the words alone.
  EXPECT_FALSE(failureFrom([] { whileDoing("reading", "A.TXT", [] {}); }));
}

}  // namespace
}  // namespace mb
