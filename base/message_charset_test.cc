/*
 * Runs charsetOfMessage over a table of headers and bodies and expects one charset for the whole
 * message, since a field in UTF-8 next to a line in code page 437 has to give a single answer.
 */
#include "base/message_charset.h"

#include <gtest/gtest.h>

namespace mb {
namespace {

TEST(MessageCharsetTest, HeaderAndBodyAreJudgedTogether) {
  // The two UTF-8 bytes of one character. The \x82 in the rows below is a continuation byte with
  // no lead byte, which UTF-8 does not allow, so it turns even a message that also holds this pair
  // to code page 437.
  const std::string e = "\xC3\xA9";
  struct Case {
    const char* name;
    MessageHeader header;
    std::vector<std::string> body;
    Charset charset;
  } const cases[] = {
      {"ASCII", {"Ann", "All", "07-10-1988", "Hi"}, {"Hello."}, Charset::kCp437},
      {"a UTF-8 name", {"Jos" + e, "All", "", ""}, {"Hello."}, Charset::kUtf8},
      {"an ASCII header with a UTF-8 body", {"Ann", "All", "", ""}, {"caf" + e}, Charset::kUtf8},
      {"code page 437 in the body", {"Jos" + e, "All", "", ""}, {"caf\x82"}, Charset::kCp437},
      {"code page 437 in the header", {"Caf\x82", "", "", ""}, {"caf" + e}, Charset::kCp437},
      {"a field cut inside a character",
       {"\xE6\x9D\xB1\xE4\xBA\xAC\xE5", "", "", ""},
       {"x" + e},
       Charset::kUtf8},
      {"a line split inside a character",
       {"", "", "", ""},
       {"a\xC3",
        "\xA9"
        "b"},
       Charset::kUtf8},
      {"a cut in the middle of a field",
       {"\xE5"
        "x",
        "", "", ""},
       {},
       Charset::kCp437},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(charsetOfMessage(c.header, c.body), c.charset) << c.name;
  }
}

}  // namespace
}  // namespace mb
