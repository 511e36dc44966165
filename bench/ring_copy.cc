// The plain copy that areaexport is measured against: in the working
// directory it reads the area's record from MESSAGE.DAT and goes round
// the area's ring as every program does, the oldest message first; it
// opens each message file there is, reads it whole and writes it to
// standard output, with stdio and nothing else. No conversion, no
// case-blind lookup (the directory is named with '/' as the record
// gives it), no failure handling: what it costs is what reading and
// writing the same files costs.
//
//   bench_ring_copy AREA     AREA: the area's number, from 1
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/area_record.h"

namespace bench {

namespace {

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "bench_ring_copy: %s\n", what);
  std::exit(2);
}

AreaRecord areaRecord(long number) {
  FILE* f = std::fopen("MESSAGE.DAT", "rb");
  if (!f) fail("no MESSAGE.DAT");
  std::string bytes(kRecordLength, '\0');
  if (std::fseek(f, (number - 1) * static_cast<long>(kRecordLength), SEEK_SET) != 0 ||
      std::fread(bytes.data(), 1, kRecordLength, f) != kRecordLength) {
    fail("no such area");
  }
  std::fclose(f);
  return decodeRecord(bytes);
}

// "MAIL\FULLRING\@" names the files MAIL/FULLRING/1.MSG and so on.
std::string directoryOf(const AreaRecord& area) {
  std::string dir = area.areaDir.substr(0, area.areaDir.find('@'));
  for (char& c : dir) {
    if (c == '\\') c = '/';
  }
  return dir;
}

void copyFile(const std::string& name, std::string& buffer) {
  FILE* f = std::fopen(name.c_str(), "rb");
  if (!f) return;  // an empty slot
  size_t size = 0;
  for (;;) {
    if (buffer.size() - size < 4096) buffer.resize(buffer.size() * 2);
    const size_t got = std::fread(buffer.data() + size, 1, buffer.size() - size, f);
    if (got == 0) break;
    size += got;
  }
  std::fclose(f);
  std::fwrite(buffer.data(), 1, size, stdout);
}

}  // namespace

}  // namespace bench

int main(int argc, char** argv) {
  if (argc != 2) bench::fail("usage: bench_ring_copy AREA");
  const bench::AreaRecord area = bench::areaRecord(std::atol(argv[1]));
  const std::string dir = bench::directoryOf(area);
  std::string buffer(64 * 1024, '\0');
  const int max = area.maxMessages;
  int slot = area.lastMessage;
  for (int n = 0; n < max; ++n) {
    slot = slot >= max ? 1 : slot + 1;
    bench::copyFile(dir + std::to_string(slot) + ".MSG", buffer);
    if (slot == area.lastMessage) break;
  }
  return 0;
}
