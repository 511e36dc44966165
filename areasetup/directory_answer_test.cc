/*
 * Checks which pairs of paths count as one directory. Letter case, the kind of separator and
 * trailing backslashes make no difference, while a missing letter, a further level, a trailing
 * space or a leading backslash does.
 */
#include "areasetup/directory_answer.h"

#include <gtest/gtest.h>

namespace areasetup {
namespace {

struct SameCase {
  const char* a;
  const char* b;
  bool same;
};

TEST(SameDirectory, IgnoresCaseSeparatorsAndTrailingBackslashes) {
  const SameCase cases[] = {
      {"C:\\MSG\\MODEMS", "C:\\MSG\\MODEMS", true},
      {"C:\\MSG\\MODEMS", "c:\\msg\\modems", true},
      {"C:\\MSG\\MODEMS", "C:/MSG/MODEMS", true},
      {"C:\\MSG\\MODEMS\\", "C:\\MSG\\MODEMS", true},
      {"C:\\MSG\\MODEMS\\\\", "c:/msg/modems/", true},
      {"C:\\MSG\\MODEMS", "C:\\MSG\\MODEM", false},
      {"C:\\MSG\\MODEMS", "C:\\MSG\\MODEMS\\SUB", false},
      {"C:\\MSG\\MODEMS", "C:\\MSG\\MODEMS ", false},
      {"MAIL", "\\MAIL", false},
  };
  for (const SameCase& c : cases) {
    EXPECT_EQ(sameDirectory(c.a, c.b), c.same) << c.a << " / " << c.b;
  }
}

}  // namespace
}  // namespace areasetup
