// A message file of arbitrary bytes exported as a mailbox: the export ends
// well, its text is UTF-8, the header block is the "From " line and eight
// fields none of which holds a control character, and no body line could
// be taken for the start of a message.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "areaexport/areaexport.h"
#include "base/area_directory.h"
#include "base/testing/test_platform.h"
#include "fuzz/fuzz_check.h"

namespace {

using mb::fuzz::check;

constexpr size_t kHeaderFields = 8;

std::string areaDirectory() {
  mb::AreaRecord area;
  area.areaId = "ECHO";
  area.setDirectory("AREA");
  area.maxMessages = 1;
  // The newest message is slot 1, the AREA\1.MSG that the entry point fills with the fuzz input.
  area.lastMessage = 1;
  mb::RecordBuffer bytes = area.encode();
  return std::string(bytes.begin(), bytes.end());
}

// The continuation bytes after a lead byte of UTF-8; -1 for a byte that
// leads nothing.
int continuations(unsigned char c) {
  if (c < 0x80) return 0;
  // The bytes 0xc0 and 0xc1 could only begin overlong forms of ASCII, and those above 0xf4 would
  // lie past U+10FFFF, so neither group leads a character.
  if (c >= 0xc2 && c <= 0xdf) return 1;
  if (c >= 0xe0 && c <= 0xef) return 2;
  if (c >= 0xf0 && c <= 0xf4) return 3;
  return -1;
}

bool isUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    int extra = continuations(static_cast<unsigned char>(text[i]));
    // A character cut off by the end fails here, before the inner loop can index past the text: e2
    // 82 alone has i = 0, extra = 2 and size 2, and 0 + 2 >= 2.
    if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) return false;
    for (; extra > 0; --extra) {
      if ((static_cast<unsigned char>(text[++i]) & 0xc0) != 0x80) return false;
    }
  }
  return true;
}

bool holdsControl(std::string_view line, bool tabAllowed) {
  for (char c : line) {
    // Where char is signed, bytes from 0x80 up are negative and would count as below 0x20;
    // unsigned, the UTF-8 text passes.
    auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && !(tabAllowed && byte == '\t')) || byte == 0x7f) return true;
  }
  return false;
}

void checkHeaderBlock(std::string_view header) {
  check(header.starts_with("From "), "the mailbox does not start with a From line");
  size_t fields = 0;
  for (size_t at = header.find('\n') + 1; at < header.size(); at = header.find('\n', at) + 1) {
    std::string_view line = header.substr(at, header.find('\n', at) - at);
    // A field folded onto more lines goes on in lines that start with a
    // blank, as encoded words are folded.
    if (line.starts_with(' ')) {
      check(fields > 0 && line.find_first_not_of(' ') != std::string_view::npos,
            "a folded line without a field before it");
      check(!holdsControl(line, false), "a control character in a header line");
      continue;
    }
    size_t colon = line.find(": ");
    check(colon != std::string_view::npos && colon > 0, "a header line without a field name");
    check(line.substr(0, colon).find_first_not_of(
              "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-") == std::string_view::npos,
          "a header field name of other characters");
    check(!holdsControl(line, false), "a control character in a header line");
    ++fields;
  }
  check(fields == kHeaderFields, "not the eight header fields");
}

void checkBody(std::string_view body) {
  // This also makes the loop below end, since each search for a line feed then succeeds.
  check(body.empty() || body.ends_with('\n'), "a body line without its line feed");
  for (size_t at = 0; at < body.size(); at = body.find('\n', at) + 1) {
    std::string_view line = body.substr(at, body.find('\n', at) - at);
    check(!line.starts_with("From "), "a body line that starts a message");
    check(!holdsControl(line, true), "a control character in the body");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  mb::testing::TestPlatform test;
  test.writeFile(mb::kAreaDirectoryName, areaDirectory());
  test.makeDir("AREA");
  test.writeFile("AREA/1.MSG", std::string_view(reinterpret_cast<const char*>(bytes), size));
  test.memory().readLimit = 1 + size % 13;
  auto mbox = test.devices.open("mbox");
  auto errors = test.devices.open("errors");
  int status = areaexport::run(test.platform(), {*mbox, *errors}, "ECHO");
  const std::string& out = test.devices.output["mbox"];
  check(status == 0 && test.devices.output["errors"].empty(), "the export did not end well");
  check(isUtf8(out), "the mailbox is not UTF-8");
  check(out.ends_with("\n\n"), "the message does not end in an empty line");
  size_t end = out.find("\n\n");
  checkHeaderBlock(std::string_view(out).substr(0, end + 1));
  checkBody(std::string_view(out).substr(end + 2, out.size() - end - 3));
  return 0;
}
