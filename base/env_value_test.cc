/*
 * Runs envValue over one table of names against a fake environment of three variables.
 */
#include "base/env_value.h"

#include <gtest/gtest.h>

#include "base/testing/fakes.h"

namespace mb {
namespace {

struct EnvCase {
  const char* name;
  const char* value;
};

TEST(EnvValue, LooksUpTheNameUpToABlankOrEquals) {
  testing::FakeEnvironment environment;
  // The variable with the empty name catches a lookup that should not happen: "=MYNAME" and "
  // MYNAME" are cut to nothing and must give "", not "nameless".
  environment.values = {{"MYNAME", "Ann Lee/Annie"}, {"EMPTY", ""}, {"", "nameless"}};
  const EnvCase cases[] = {
      {"MYNAME", "Ann Lee/Annie"},
      {"MYNAME=other", "Ann Lee/Annie"},
      {"MYNAME rest", "Ann Lee/Annie"},
      {"myname", ""},
      {"MYNAM", ""},
      {"EMPTY", ""},
      {"UNSET", ""},
      {"", ""},
      {"=MYNAME", ""},
      {" MYNAME", ""},
  };
  for (const EnvCase& c : cases) {
    EXPECT_EQ(envValue(environment, c.name), c.value) << "name \"" << c.name << "\"";
  }
}

}  // namespace
}  // namespace mb
