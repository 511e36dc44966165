// The plain split: the limit that the importer is measured against.
//
// In the working directory it reads MSGINPUT.DAT once with stdio and
// leaves exactly the message files, MESSAGE.DAT records and MESSAGE.LOG
// line that the importer leaves for a packet whose areas are all defined
// (the log too, so that both do the same work; only its time stamp
// differs). Each area's messages go round its ring; where the importer
// would ask about overwriting unread messages, the split does what the
// answer 1 does (overwrite them). It has no console and no failure
// handling, and stops with a line on stderr when a packet needs either.
// Like a plain program it opens every message file with truncation.
// Message directories are named with '/' as given in the records, without
// the importer's case-blind lookup. It reads the packet through a buffer
// of its own and writes a message file with one write, as the importer
// does, so that it is the fastest plain way to the files.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "bench/area_record.h"

namespace bench {

namespace {

constexpr size_t kMaxLine = 255;
constexpr int kEndOfFileByte = 26;

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "bench_split: %s\n", what);
  std::exit(2);
}

// The packet's line rule: CR ends a line (unless an LF stands just
// before it) with the LFs right after it, 255 characters at most, the
// data ends at the end of the file or at the first byte 26.
class Packet {
 public:
  explicit Packet(FILE* f) : f_(f) {}

  bool atEnd() { return !more() || buffer_[pos_] == kEndOfFileByte; }

  // The bytes up to the next CR or byte 26 are taken at once.
  std::string line() {
    if (atEnd()) fail("the packet ends inside a header block");
    std::string line;
    while (line.size() < kMaxLine && !atEnd()) {
      const char* start = buffer_ + pos_;
      size_t length = std::min(kMaxLine - line.size(), end_ - pos_);
      const char* cr = static_cast<const char*>(std::memchr(start, '\r', length));
      if (cr) length = static_cast<size_t>(cr - start);
      if (const void* end = std::memchr(start, kEndOfFileByte, length)) {
        length = static_cast<size_t>(static_cast<const char*>(end) - start);
        cr = nullptr;
      }
      line.append(start, length);
      pos_ += length;
      if (!cr) continue;
      ++pos_;
      if (!line.empty() && line.back() == '\n') {
        line += '\r';  // a CR right after an LF is part of the line
        continue;
      }
      while (more() && buffer_[pos_] == '\n') ++pos_;
      break;
    }
    return line;
  }

 private:
  bool more() {
    if (pos_ == end_) {
      end_ = std::fread(buffer_, 1, sizeof buffer_, f_);
      pos_ = 0;
    }
    return pos_ < end_;
  }

  FILE* f_;
  char buffer_[1 << 16];
  size_t pos_ = 0;
  size_t end_ = 0;
};

// Columns from 1, as much of them as the line has.
std::string columns(const std::string& line, size_t first, size_t width) {
  return first - 1 < line.size() ? line.substr(first - 1, width) : "";
}

std::string noQuotes(std::string text) {
  for (char& c : text) {
    if (c == '"') c = '\'';
  }
  return text;
}

struct Split {
  FILE* areaFile = nullptr;
  std::vector<AreaRecord> areas;
  bool started = false;  // a message start line has been seen
  std::string tag;
  int area = 0;  // 1-based; 0 none
  int filed = 0;
  std::map<int, int> counts;
  std::string prefix;  // the area's directory with a '/' at its end
  // The slot whose completion makes the next message ask about
  // overwriting; 0 asks, -1 has been answered.
  int stopSlot = 0;
  FILE* message = nullptr;
  char messageBuffer[1 << 16];

  void readAreas() {
    areaFile = std::fopen("MESSAGE.DAT", "r+b");
    if (!areaFile) fail("no MESSAGE.DAT");
    std::string bytes(kRecordLength, '\0');
    while (std::fread(bytes.data(), 1, kRecordLength, areaFile) == kRecordLength) {
      areas.push_back(decodeRecord(bytes));
    }
    if (areas.empty()) fail("MESSAGE.DAT is empty");
  }

  void leave() {
    if (area == 0) return;
    std::string bytes = encodeRecord(areas[area - 1]);
    std::fseek(areaFile, static_cast<long>((area - 1) * kRecordLength), SEEK_SET);
    std::fwrite(bytes.data(), 1, bytes.size(), areaFile);
    counts[area] = filed;
    filed = 0;
  }

  void select() {
    area = 0;
    for (size_t n = 0; n < areas.size() && area == 0; ++n) {
      if (areas[n].areaId == tag) area = static_cast<int>(n + 1);
    }
    if (area == 0) fail("an area tag is not defined");
    const AreaRecord& r = areas[area - 1];
    stopSlot = r.neverRead != 0 ? r.maxMessages : r.lastRead;
    const std::string& dir = r.areaDir;
    prefix = dir.substr(0, dir.find('@'));
    for (char& c : prefix) {
      if (c == '\\') c = '/';
    }
  }

  void closeMessage() {
    if (message && std::fclose(message) != 0) fail("cannot write a message file");
    message = nullptr;
  }

  // At the origin line.
  void completeMessage() {
    closeMessage();
    if (stopSlot == areas[area - 1].lastMessage) stopSlot = 0;
  }

  void begin(const std::string& from, const std::string& to, const std::string& date,
             const std::string& subject) {
    AreaRecord& r = areas[area - 1];
    if (stopSlot == 0) {
      // The answer 1: overwrite, and ask no more in this area.
      stopSlot = -1;
      r.neverRead = 0;
    }
    r.lastMessage = r.lastMessage + 1 > r.maxMessages ? 1 : r.lastMessage + 1;
    if (r.lastRead == r.lastMessage) r.lastRead = 0;
    ++filed;
    closeMessage();
    std::string name = prefix + std::to_string(r.lastMessage) + ".MSG";
    message = std::fopen(name.c_str(), "wb");
    if (!message) fail("cannot create a message file");
    // One write for a message, as the importer makes.
    std::setvbuf(message, messageBuffer, _IOFBF, sizeof messageBuffer);
    std::fprintf(message, "\"%s\",\"%s\",\"%s\",\"%s\"\r\n", from.c_str(), to.c_str(), date.c_str(),
                 subject.c_str());
  }

  void startMessage(const std::string& startLine, Packet& packet) {
    std::string fromLine = packet.line();
    std::string toLine = packet.line();
    std::string subjectLine = packet.line();
    size_t label = startLine.find("Area: ");
    std::string newTag = columns(startLine, label == std::string::npos ? 6 : label + 7, 12);
    if (!started || newTag != tag) {
      leave();
      tag = newTag;
      started = true;
      select();
    }
    begin(noQuotes(columns(fromLine, 8, 20)), noQuotes(columns(toLine, 8, 20)),
          columns(startLine, 42, 20), noQuotes(columns(subjectLine, 8, 56)));
  }

  void passLine(const std::string& line) {
    if (!message) return;
    std::fwrite(line.data(), 1, line.size(), message);
    std::fputs("\r\n", message);
    if (line.find("* Origin: ") == 1) completeMessage();
  }

  void writeLog() {
    FILE* log = std::fopen("MESSAGE.LOG", "ab");
    if (!log) fail("cannot open MESSAGE.LOG");
    std::fseek(log, 0, SEEK_END);
    if (std::ftell(log) == 0) std::fputs("   DATE       TIME\r\n", log);
    std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%m-%d-%Y  %H:%M:%S", std::localtime(&now));
    std::string line = stamp;
    for (const auto& [n, count] : counts) {
      if (count <= 0) continue;
      line.resize(std::max(line.size(), static_cast<size_t>(8 * n + 19)), ' ');
      // The number form: a blank for the sign, the digits, a blank.
      line += ' ';
      line += std::to_string(count);
      line += ' ';
    }
    line += " \r\n";
    std::fputs(line.c_str(), log);
    if (std::fclose(log) != 0) fail("cannot write MESSAGE.LOG");
  }

  void run() {
    readAreas();
    FILE* in = std::fopen("MSGINPUT.DAT", "rb");
    if (!in) fail("no MSGINPUT.DAT");
    Packet packet(in);
    do {
      std::string line = packet.line();
      if (line.find("Msg #: ") != std::string::npos) {
        startMessage(line, packet);
      } else {
        passLine(line);
      }
    } while (!packet.atEnd());
    leave();
    std::fclose(in);
    closeMessage();
    if (std::fclose(areaFile) != 0) fail("cannot write MESSAGE.DAT");
    writeLog();
  }
};

}  // namespace

}  // namespace bench

int main() {
  static bench::Split split;
  split.run();
  return 0;
}
