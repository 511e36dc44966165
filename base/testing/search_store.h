// A small store of areas to search, with messages in code page 437 and in
// UTF-8, and the table of searches over it that the reader's F and L and
// areasearch are all checked against.
//
//  1 COOKING (COOK)  slot 1  CP437: "José Müller" to All, "Crème brûlée",
//                            body "Café au lait"
//                    slot 2  UTF-8: "Bob Jones" to "Marta Lindqvist",
//                            "Re: Crème brûlée", body "cafe" + U+0301 " noir"
//                    slot 3  ASCII: "Marta Lindqvist" (filled to 20 columns)
//                            to All, "Sourdough", body "Starter, flour, water"
//  2 EMPTY (EMPTY)   nothing stored
//  3 TECH (TECH)     slot 1  a header cut short: "Ann Lee", "All", and no more
//                    slot 2  UTF-8: "東京 office" with a tab, from "Kenji"
//  4 GONE (GONE)     its directory is missing; slot 1 is its newest
#pragma once

#include <string>
#include <vector>

#include "base/message_search.h"
#include "base/testing/test_platform.h"

namespace mb::testing {

// MESSAGE.DAT and the message files above, in the test's directory.
void writeSearchStore(TestPlatform& test);

struct SearchCase {
  const char* name;
  std::string text;
  SearchScope scope;
  std::vector<std::string> hits;  // "area:slot", in area and ring order
};

// Every search over areas 1 to 3; GONE is for tests of their own.
const std::vector<SearchCase>& searchCases();

}  // namespace mb::testing
