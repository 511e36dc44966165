// Message files on arbitrary bytes, read as the reader reads them: the
// header's four items, then body lines up to the end. Only failure 62 may
// come out, the header fields stay within 255 characters, a header cut
// short ends at the end of the file, and the reading ends. And a header written from arbitrary
// fields (double quotes made apostrophes, as the importer does) reads back whole, its line end
// consumed with it.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/failure.h"
#include "base/files.h"
#include "base/message_file.h"
#include "base/session.h"
#include "base/testing/test_platform.h"
#include "fuzz/fuzz_check.h"

namespace {

using mb::fuzz::check;

constexpr const char* kReadName = "AREA\\7.MSG";
constexpr const char* kWrittenName = "AREA\\8.MSG";
constexpr size_t kFieldWidth = 56;

void readMessage(mb::Files& files, size_t size) {
  mb::File file = files.openFile(kReadName, mb::OpenMode::kInput);
  mb::fuzz::failsOnlyWith(mb::code::kInputPastEnd, [&] {
    const mb::StoredHeader stored = mb::readMessageHeader(file);
    const mb::MessageHeader& header = stored.header;
    for (const std::string* field : {&header.from, &header.to, &header.date, &header.subject}) {
      check(field->size() <= mb::kMaxLine, "header field longer than 255");
    }
    if (!stored.complete) {
      check(header.subject.empty(), "a header cut short kept a subject");
      check(file.atEnd(), "a header cut short before the end of the file");
    }
    size_t lines = 0;
    while (!file.atEnd()) {
      check(++lines <= size, "more body lines than bytes");
      file.readLine();
    }
  });
  file.close();
}

// A field as the importer could write it: no double quote, and no byte 26,
// since packet lines end their data there.
std::string fieldFrom(FuzzedDataProvider& provider) {
  std::string field = provider.ConsumeRandomLengthString(kFieldWidth);
  std::replace(field.begin(), field.end(), '"', '\'');
  std::replace(field.begin(), field.end(), '\x1a', ' ');
  return field;
}

void writeAndReadBack(mb::Files& files, FuzzedDataProvider& provider) {
  mb::MessageHeader header;
  header.from = fieldFrom(provider);
  header.to = fieldFrom(provider);
  header.date = fieldFrom(provider);
  header.subject = fieldFrom(provider);
  mb::File file = files.openFile(kWrittenName, mb::OpenMode::kOutput);
  mb::writeMessageHeader(file, header);
  file.close();
  file = files.openFile(kWrittenName, mb::OpenMode::kInput);
  const mb::StoredHeader stored = mb::readMessageHeader(file);
  check(stored.complete && stored.header == header, "a written header reads back otherwise");
  check(file.atEnd(), "the header's line end was not consumed with it");
  file.close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  mb::testing::TestPlatform test;
  test.makeDir("AREA");
  test.writeFile("AREA/7.MSG", std::string_view(reinterpret_cast<const char*>(bytes), size));
  test.memory().readLimit = 1 + size % 13;
  mb::Session session(test.platform());
  readMessage(session.files(), size);
  FuzzedDataProvider provider(bytes, size);
  writeAndReadBack(session.files(), provider);
  return 0;
}
