#include "base/stored_message.h"

#include <gtest/gtest.h>

#include "base/session.h"
#include "base/testing/test_platform.h"

namespace mb {
namespace {

// The character set is the whole file's: a header in ASCII and a body in
// UTF-8 make a UTF-8 message, and one byte of code page 437 anywhere
// makes all of it code page 437.
TEST(StoredMessageTest, IsReadWholeInTheCharacterSetOfItsFile) {
  struct Case {
    const char* name;
    std::string bytes;
    MessageHeader header;
    std::string body;
    Charset charset;
  };
  const Case cases[] = {
      {"ASCII",
       "\"Ann\",\"All\",\"d\",\"s\"\r\nbody\r\n\r\n",
       {"Ann", "All", "d", "s"},
       "body\n\n",
       Charset::kCp437},
      {"a UTF-8 body",
       "\"Ann\",\"All\",\"d\",\"s\"\r\ncaf\u00e9\r\n",
       {"Ann", "All", "d", "s"},
       "caf\u00e9\n",
       Charset::kUtf8},
      {"a code page 437 body under a UTF-8 header",
       "\"Jos\u00e9\",\"All\",\"d\",\"s\"\r\ncaf\x82\r\n",
       {"Jos\u00e9", "All", "d", "s"},
       "caf\x82\n",
       Charset::kCp437},
      {"code page 437 in the header",
       "\"Caf\x82\",\"\",\"\",\"\"\r\ncaf\u00e9\r\n",
       {"Caf\x82", "", "", ""},
       "caf\u00e9\n",
       Charset::kCp437},
      {"a field cut inside a character",
       "\"\xE6\x9D\xB1\xE4\xBA\xAC\xE5\",\"\",\"\",\"\"\r\nx\u00e9\r\n",
       {"\xE6\x9D\xB1\xE4\xBA\xAC\xE5", "", "", ""},
       "x\u00e9\n",
       Charset::kUtf8},
      {"a line split inside a character",
       "\"\",\"\",\"\",\"\"\r\na\xC3\r\n\xA9"
       "b\r\n",
       {"", "", "", ""},
       "a\xC3\n\xA9"
       "b\n",
       Charset::kUtf8},
      {"a cut in the middle of a field",
       "\"\xE5"
       "x\",\"\",\"\",\"\"\r\n",
       {"\xE5"
        "x",
        "", "", ""},
       "",
       Charset::kCp437},
      {"code page 437 after the byte 26 that ends the data",
       "\"Ann\",\"All\",\"d\",\"s\"\r\ncaf\u00e9\r\n\x1A\x82",
       {"Ann", "All", "d", "s"},
       "caf\u00e9\n",
       Charset::kUtf8},
      {"a header cut short", "\"Ann\",\"Al", {"Ann", "", "", ""}, "", Charset::kCp437},
  };
  StoredMessage message;  // reused, as a walk over a ring reuses it
  for (const Case& c : cases) {
    for (bool overBytes : {false, true}) {
      testing::TestPlatform test;
      test.writeFile("1.MSG", c.bytes);
      Session session(test.platform());
      // Bytes read ahead are parsed as the file on the disk is.
      File file = overBytes ? session.files().openBytes("1.MSG", c.bytes)
                            : session.files().openFile("1.MSG", OpenMode::kInput);
      readStoredMessage(file, message);
      const std::string name = std::string(c.name) + (overBytes ? ", over its bytes" : "");
      EXPECT_EQ(message.header, c.header) << name;
      EXPECT_EQ(message.complete, c.bytes.find("\r\n") != std::string::npos) << name;
      EXPECT_EQ(message.body, c.body) << name;
      std::string lines;
      for (size_t i = 0; i < message.lineCount(); ++i) lines.append(message.line(i)) += '\n';
      EXPECT_EQ(lines, c.body) << name;
      EXPECT_EQ(message.charset, c.charset) << name;
      EXPECT_EQ(message.bytes, c.bytes.substr(0, c.bytes.find('\x1A'))) << name;
    }
  }
}

}  // namespace
}  // namespace mb
