/*
 * Checks display name and address together through mailbox, since the address part is what
 * invalidAddress returns.
 */
#include "areaexport/mail_address.h"

#include <gtest/gtest.h>

#include <string>

namespace areaexport {
namespace {

TEST(MailAddressTest, ANameBecomesADisplayNameAndAnAddressOfNobody) {
  // The two UTF-8 bytes of U+00FC are neither letters nor digits here, so they give one dot,
  // j.rgen, while the display name keeps them. "--" leaves no letter or digit and gets nobody.
  const std::pair<std::string, std::string> cases[] = {
      {"Marta Lindqvist", "\"Marta Lindqvist\" <marta.lindqvist@messagebase.invalid>"},
      {"All", "\"All\" <all@messagebase.invalid>"},
      {"Jane Doe/Editor", "\"Jane Doe/Editor\" <jane.doe.editor@messagebase.invalid>"},
      {"O'Brien, Pat", "\"O'Brien, Pat\" <o.brien.pat@messagebase.invalid>"},
      {"J\u00fcrgen M\u00f6ller",
       "\"J\u00fcrgen M\u00f6ller\" <j.rgen.m.ller@messagebase.invalid>"},
      {"say \"hi\" \\ bye", "\"say \\\"hi\\\" \\\\ bye\" <say.hi.bye@messagebase.invalid>"},
      {"<root@localhost>", "\"<root@localhost>\" <root.localhost@messagebase.invalid>"},
      {"--", "\"--\" <nobody@messagebase.invalid>"},
      {"", "\"\" <nobody@messagebase.invalid>"},
  };
  for (const auto& [name, written] : cases) EXPECT_EQ(mailbox(name), written) << name;
}

}  // namespace
}  // namespace areaexport
