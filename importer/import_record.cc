#include "importer/import_record.h"

#include <charconv>

#include "base/digest.h"

namespace importer {

namespace {

// The record's layout, one line each, in this order:
//   IMPORTED 1                         the mark and the version
//   packet LENGTH FILED DIGEST         the packet and the part filed
//   lines cr|lf                        the rule its lines end by
//   done MM-DD-YYYY HH:MM:SS | done -
//   areas COUNT
//   tag HEX | tag -                    the tag being filed under
//   area NUMBER HEX|-                  the current area's working record
//   slots MAX LASTREAD LASTMESSAGE STOP FILED
//   stretch filing|skipping|copying
//   counts N:COUNT ...
//   mail TEXT                          the new-mail list so far
//   overflow LENGTH                    OVERFLOW.TXT at the resume point
//   log LENGTH|-                       MESSAGE.LOG before the run's line
//   write NUMBER HEX | write -         the area write after the record
//   answer +|- TEXT                    each answer; + a directory made new
//   replay INDEX                       the first answer given again
//   check DIGEST                       of every byte before this line
constexpr std::string_view kMark = "IMPORTED 1";
constexpr std::string_view kLineEnd = "\r\n";
// Stands for an absent value. It is neither hex nor a number, so it cannot be mistaken for either.
constexpr std::string_view kNone = "-";

// What the current area's messages do: filed, dropped or copied to
// OVERFLOW.TXT. Filed is taken up between messages: the point to go on
// from is a message's start.
constexpr Filing kStretches[] = {Filing::kBetweenMessages, Filing::kSkipping, Filing::kCopying};

const char* stretchWord(Filing filing) {
  switch (filing) {
    case Filing::kSkipping:
      return "skipping";
    case Filing::kCopying:
      return "copying";
    default:
      return "filing";
  }
}

// Tags and area records may hold blanks, CR or LF, which would break the split into lines and
// words; hex keeps them in one word. The bytes are taken as unsigned because a negative char would
// index outside kHex.
std::string hexOf(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (unsigned char c : bytes) {
    hex += kHex[c >> 4];
    hex += kHex[c & 15];
  }
  return hex;
}

// Accepts just what hexOf writes: pairs of digits with small letters. "4a" gives 4 * 16 + 10 = 74.
// The empty text gives the empty string, which is a value and not a failure.
std::optional<std::string> bytesOfHex(std::string_view hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  std::string bytes;
  for (size_t i = 0; i < hex.size(); i += 2) {
    int value = 0;
    for (char c : hex.substr(i, 2)) {
      int v = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
      if (v < 0) return std::nullopt;
      value = value * 16 + v;
    }
    bytes += static_cast<char>(value);
  }
  return bytes;
}

std::string hexOfArea(const mb::AreaRecord& area) {
  mb::RecordBuffer bytes = area.encode();
  return hexOf(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::optional<mb::AreaRecord> areaOfHex(std::string_view hex) {
  std::optional<std::string> bytes = bytesOfHex(hex);
  // The length is checked before the copy, which itself has no bound and relies on the bytes
  // fitting the buffer.
  if (!bytes || bytes->size() != mb::kRecordLength) return std::nullopt;
  mb::RecordBuffer buffer;
  std::copy(bytes->begin(), bytes->end(), buffer.begin());
  return mb::AreaRecord::decode(buffer);
}

std::string numberedArea(int number, const mb::AreaRecord* area) {
  return std::to_string(number) + " " + (area ? hexOfArea(*area) : std::string(kNone));
}

class Writer {
 public:
  // The value must not hold CR LF, since Reader ends the line at the first one.
  void line(std::string_view key, std::string_view value) {
    text_ += key;
    text_ += ' ';
    text_ += value;
    text_ += kLineEnd;
  }
  void mark() {
    text_ += kMark;
    text_ += kLineEnd;
  }
  std::string finish() {
    // The digest is worked out before line() appends anything, so it covers every byte up to the
    // check line but not that line. The text is then moved out, so finish() comes last and once.
    line("check", mb::digestText(mb::digestOf(text_)));
    return std::move(text_);
  }

 private:
  std::string text_;
};

// The lines of a record, taken one by one, each by its key.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : rest_(bytes) {}

  std::optional<std::string_view> line() {
    size_t end = rest_.find(kLineEnd);
    if (end == std::string_view::npos) return std::nullopt;
    std::string_view line = rest_.substr(0, end);
    rest_.remove_prefix(end + kLineEnd.size());
    return line;
  }
  // The value after "key ", when the next line has that key.
  std::optional<std::string_view> value(std::string_view key) {
    std::string_view saved = rest_;
    std::optional<std::string_view> l = line();
    if (l && l->size() > key.size() && l->starts_with(key) && (*l)[key.size()] == ' ') {
      return l->substr(key.size() + 1);
    }
    rest_ = saved;
    return std::nullopt;
  }
  bool atLine(std::string_view key) {
    std::string_view saved = rest_;
    bool at = value(key).has_value();
    rest_ = saved;
    return at;
  }
  size_t consumed(std::string_view whole) const { return whole.size() - rest_.size(); }
  bool atEnd() const { return rest_.empty(); }

 private:
  std::string_view rest_;
};

// The words of a value split at single blanks.
std::vector<std::string_view> wordsOf(std::string_view value) {
  // There is always at least one word. The empty value gives one empty word, and two blanks in a
  // row give an empty word between them, which the number and hex checks of the callers then
  // judge.
  std::vector<std::string_view> words;
  for (;;) {
    size_t blank = value.find(' ');
    words.push_back(value.substr(0, blank));
    if (blank == std::string_view::npos) return words;
    value.remove_prefix(blank + 1);
  }
}

template <typename Integer>
std::optional<Integer> integerOf(std::string_view text) {
  Integer value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number has to fill the whole text: "12x", an empty text and a value too large for the type
  // are all refused.
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
    return std::nullopt;
  }
  return value;
}

// An absent write and a malformed one both return no value; ok turns false only for the malformed
// one, so the caller must set it to true before the call.
std::optional<AreaWrite> areaWriteOf(std::string_view value, bool& ok) {
  if (value == kNone) return std::nullopt;
  std::vector<std::string_view> w = wordsOf(value);
  std::optional<int> number = w.size() == 2 ? integerOf<int>(w[0]) : std::nullopt;
  std::optional<mb::AreaRecord> area = w.size() == 2 ? areaOfHex(w[1]) : std::nullopt;
  if (!number || !area) {
    ok = false;
    return std::nullopt;
  }
  return AreaWrite{*number, *area};
}

bool readPacket(Reader& in, ImportRecord& r) {
  auto v = in.value("packet");
  if (!v) return false;
  std::vector<std::string_view> w = wordsOf(*v);
  if (w.size() != 3) return false;
  auto length = integerOf<int64_t>(w[0]);
  auto filed = integerOf<int64_t>(w[1]);
  auto digest = mb::digestFromText(w[2]);
  if (!length || !filed || !digest) return false;
  r.packetLength = *length;
  r.filedLength = *filed;
  r.filedDigest = *digest;
  return true;
}

bool readLineEnds(Reader& in, ImportRecord& r) {
  auto rule = in.value("lines");
  // A missing line compares unequal to both words, so this one test also covers it.
  if (rule != "cr" && rule != "lf") return false;
  r.lineEnds = rule == "lf" ? mb::LineEnds::kLineFeed : mb::LineEnds::kCarriageReturn;
  return true;
}

bool readDone(Reader& in, ImportRecord& r) {
  auto when = in.value("done");
  if (!when) return false;
  if (*when != kNone) r.doneAt = std::string(*when);
  return true;
}

// The working record stands in the record exactly while its area is
// current.
bool readCurrentArea(Reader& in, ResumableState& s) {
  auto tag = in.value("tag");
  if (!tag) return false;
  if (*tag != kNone) {
    s.currentAreaId = bytesOfHex(*tag);
    if (!s.currentAreaId) return false;
  }
  auto area = in.value("area");
  if (!area) return false;
  std::vector<std::string_view> w = wordsOf(*area);
  std::optional<int> number = w.size() == 2 ? integerOf<int>(w[0]) : std::nullopt;
  if (!number) return false;
  s.current.areaNumber = *number;
  if (w[1] == kNone) return !areaIsCurrent(s);
  std::optional<mb::AreaRecord> record = areaOfHex(w[1]);
  if (!record || !areaIsCurrent(s)) return false;
  s.current.area = *record;
  return true;
}

bool readSlots(Reader& in, CurrentArea& c) {
  auto v = in.value("slots");
  if (!v) return false;
  std::vector<std::string_view> w = wordsOf(*v);
  if (w.size() != 5) return false;
  int stopSlot = 0;
  int* fields[] = {&c.maxMessages, &c.lastRead, &c.lastMessage, &stopSlot, &c.filedCount};
  for (size_t i = 0; i < w.size(); ++i) {
    std::optional<int> n = integerOf<int>(w[i]);
    if (!n) return false;
    *fields[i] = *n;
  }
  c.stopRule = StopRule::ofStopSlot(stopSlot);
  auto stretch = in.value("stretch");
  if (!stretch) return false;
  for (Filing filing : kStretches) {
    if (*stretch == stretchWord(filing)) {
      c.filing = FilingMachine(filing);
      return true;
    }
  }
  return false;
}

bool readCounts(Reader& in, std::map<int, int>& areaCounts) {
  auto counts = in.value("counts");
  if (!counts) return false;
  if (counts->empty()) return true;
  for (std::string_view entry : wordsOf(*counts)) {
    size_t colon = entry.find(':');
    if (colon == std::string_view::npos) return false;
    auto n = integerOf<int>(entry.substr(0, colon));
    auto count = integerOf<int>(entry.substr(colon + 1));
    if (!n || !count || !areaCounts.emplace(*n, *count).second) return false;
  }
  return true;
}

bool readResumable(Reader& in, ResumableState& s) {
  auto areas = in.value("areas");
  auto count = areas ? integerOf<int>(*areas) : std::nullopt;
  if (!count) return false;
  s.recordCount = *count;
  return readCurrentArea(in, s) && readSlots(in, s.current) && readCounts(in, s.areaCounts);
}

bool readLengths(Reader& in, ImportRecord& r) {
  auto mail = in.value("mail");
  if (!mail) return false;
  r.newMail = std::string(*mail);
  auto overflow = in.value("overflow");
  auto overflowLength = overflow ? integerOf<int64_t>(*overflow) : std::nullopt;
  auto log = in.value("log");
  if (!overflowLength || !log) return false;
  r.overflowLength = *overflowLength;
  if (*log != kNone) {
    r.logLength = integerOf<int64_t>(*log);
    if (!r.logLength) return false;
  }
  return true;
}

bool readAnswers(Reader& in, ImportRecord& r) {
  auto write = in.value("write");
  if (!write) return false;
  bool ok = true;
  r.areaWrite = areaWriteOf(*write, ok);
  while (ok && in.atLine("held")) {
    std::optional<AreaWrite> held = areaWriteOf(*in.value("held"), ok);
    if (!held) return false;
    r.heldWrites.push_back(*held);
  }
  if (!ok) return false;
  while (auto answer = in.value("answer")) {
    if (answer->size() < 2 || (answer->front() != '+' && answer->front() != '-') ||
        (*answer)[1] != ' ') {
      return false;
    }
    r.answers.push_back({std::string(answer->substr(2)), answer->front() == '+'});
  }
  auto replay = in.value("replay");
  auto from = replay ? integerOf<size_t>(*replay) : std::nullopt;
  if (!from || *from > r.answers.size()) return false;
  r.replayFrom = *from;
  return true;
}

void writeResumable(Writer& out, const ResumableState& s) {
  const CurrentArea& c = s.current;
  out.line("areas", std::to_string(s.recordCount));
  out.line("tag", s.currentAreaId ? hexOf(*s.currentAreaId) : std::string(kNone));
  out.line("area", numberedArea(c.areaNumber, areaIsCurrent(s) ? &c.area : nullptr));
  out.line("slots", std::to_string(c.maxMessages) + " " + std::to_string(c.lastRead) + " " +
                        std::to_string(c.lastMessage) + " " +
                        std::to_string(c.stopRule.stopSlot()) + " " + std::to_string(c.filedCount));
  out.line("stretch", stretchWord(c.filing.state()));
  std::string counts;
  for (const auto& [n, count] : s.areaCounts) {
    if (!counts.empty()) counts += ' ';
    counts += std::to_string(n) + ":" + std::to_string(count);
  }
  out.line("counts", counts);
}

}  // namespace

std::string encodeRecord(const ImportRecord& r) {
  Writer out;
  out.mark();
  out.line("packet", std::to_string(r.packetLength) + " " + std::to_string(r.filedLength) + " " +
                         mb::digestText(r.filedDigest));
  out.line("lines", r.lineEnds == mb::LineEnds::kLineFeed ? "lf" : "cr");
  out.line("done", r.doneAt.value_or(std::string(kNone)));
  writeResumable(out, r.resumable);
  out.line("mail", r.newMail);
  out.line("overflow", std::to_string(r.overflowLength));
  out.line("log", r.logLength ? std::to_string(*r.logLength) : std::string(kNone));
  out.line("write", r.areaWrite ? numberedArea(r.areaWrite->number, &r.areaWrite->record)
                                : std::string(kNone));
  for (const AreaWrite& held : r.heldWrites) {
    out.line("held", numberedArea(held.number, &held.record));
  }
  for (const Answer& answer : r.answers) {
    out.line("answer", std::string(answer.newDirectory ? "+ " : "- ") + answer.text);
  }
  out.line("replay", std::to_string(r.replayFrom));
  return out.finish();
}

namespace {

// The record at the front of bytes, and how many bytes it takes.
std::optional<ImportRecord> decodeFront(std::string_view bytes, size_t& length) {
  Reader in(bytes);
  ImportRecord r;
  if (in.line() != kMark) return std::nullopt;
  if (!readPacket(in, r) || !readLineEnds(in, r) || !readDone(in, r) ||
      !readResumable(in, r.resumable) || !readLengths(in, r) || !readAnswers(in, r)) {
    return std::nullopt;
  }
  size_t checked = in.consumed(bytes);
  auto check = in.value("check");
  auto digest = check ? mb::digestFromText(*check) : std::nullopt;
  if (!digest || *digest != mb::digestOf(bytes.substr(0, checked))) return std::nullopt;
  length = in.consumed(bytes);
  return r;
}

}  // namespace

std::optional<ImportRecord> decodeRecord(std::string_view bytes) {
  size_t length = 0;
  std::optional<ImportRecord> r = decodeFront(bytes, length);
  // Nothing may follow the record here, unlike in latestRecord, which accepts a whole record with
  // more bytes behind it.
  if (!r || length != bytes.size()) return std::nullopt;
  return r;
}

// Tried from the last mark back: a mark may also stand inside a typed
// answer, and a record cut short fails its check, so the first record
// that reads whole is the last one written whole.
std::optional<ImportRecord> latestRecord(std::string_view bytes) {
  // The line end is part of the search, so a longer version number that begins with 1 does not
  // match.
  const std::string mark = std::string(kMark) + std::string(kLineEnd);
  // A mark at 0 was the last one to try. Without that test, at - 1 would wrap to the largest value
  // and the search would start again from the end.
  for (size_t at = bytes.rfind(mark); at != std::string_view::npos;
       at = at == 0 ? std::string_view::npos : bytes.rfind(mark, at - 1)) {
    size_t length = 0;
    if (std::optional<ImportRecord> r = decodeFront(bytes.substr(at), length)) return r;
  }
  return std::nullopt;
}

}  // namespace importer
