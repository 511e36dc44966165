/*
 * Builds the importer's test input and the bytes expected from it, and drives a run. A Message
 * goes two ways: Packet lays it out as packet lines, storedFile as the file it should be filed in,
 * so the two must agree on its fields. Answers queues keys before a run and afterwards finds, by
 * key number, the screen that each answer met.
 */
#include "importer/import_test_support.h"

#include <algorithm>
#include <ostream>

#include "base/text.h"
#include "importer/importer.h"

namespace importer::testing {

namespace {

// A double quote inside the text becomes an apostrophe, as it would otherwise end the field.
std::string quoted(std::string text) {
  std::replace(text.begin(), text.end(), '"', '\'');
  return "\"" + text + "\"";
}

}  // namespace

std::string startLine(const Message& m) {
  // The text before the tag is 17 long, so the tag starts at column 18; padding to 41 puts the
  // date at column 42.
  return mb::padTo("Msg #: 17  Area: " + mb::padTo(m.tag, 12), 41) + mb::padTo(m.date, 20) + "#";
}

Packet& Packet::line(std::string_view text) {
  bytes_ += std::string(text) + "\r\n";
  return *this;
}

Packet& Packet::message(const Message& m) {
  line(startLine(m));
  line("From:  " + mb::padTo(m.from, 20) + " 1:2/3");
  line("To:    " + mb::padTo(m.to, 20) + " 1:2/4");
  line("Subj:  " + m.subject);
  for (const std::string& body : m.body) line(body);
  return *this;
}

Packet& Packet::messages(const Message& m, int count) {
  for (int i = 0; i < count; ++i) message(m);
  return *this;
}

std::string storedFile(const Message& m) {
  std::string bytes = quoted(mb::padTo(m.from, 20)) + "," + quoted(mb::padTo(m.to, 20)) + ",\"" +
                      mb::padTo(m.date, 20) + "\"," + quoted(m.subject) + "\r\n";
  for (const std::string& body : m.body) bytes += body + "\r\n";
  return bytes;
}

mb::AreaRecord areaRecord(std::string_view tag, std::string_view dir, int16_t maxMessages,
                          int16_t lastRead, int16_t lastMessage, int16_t neverRead) {
  mb::AreaRecord r;
  r.areaId = std::string(tag);
  r.setDirectory(dir);
  r.description = "The " + std::string(tag) + " area";
  r.maxMessages = maxMessages;
  r.lastRead = lastRead;
  r.lastMessage = lastMessage;
  r.neverRead = neverRead;
  r.initialized = "01-02-1988 03:04:05";
  return r;
}

int areaCount(const mb::testing::TestPlatform& test) {
  return static_cast<int>(test.readFile(mb::kAreaDirectoryName).size() / mb::kRecordLength);
}

Counters countersOf(const mb::AreaRecord& record) {
  return {record.lastRead, record.lastMessage, record.neverRead};
}

std::ostream& operator<<(std::ostream& out, const Counters& c) {
  return out << "{lastRead " << c.lastRead << ", lastMessage " << c.lastMessage << ", neverRead "
             << c.neverRead << "}";
}

Answers& Answers::type(std::string_view answer) {
  // Noted before the count moves on: after "2" and "NEWS" the first keys are 0 and 2 and keys_ is
  // 7, Enter counted with each.
  firstKeys_.push_back(keys_);
  test_.keyboard.type(std::string(answer) + "\n");
  keys_ += answer.size() + 1;
  return *this;
}

std::string Answers::screenAt(size_t i) const {
  const std::vector<std::string>& frames = test_.keyboard.framesAtKeys;
  // Throws for an answer never typed; one typed but not reached by the run gives the text below.
  size_t key = firstKeys_.at(i);
  return key < frames.size() ? mb::testing::trimmedFrame(frames[key]) : "(no such key request)";
}

int runImporter(mb::testing::TestPlatform& test, std::string_view packet) {
  test.writeFile("MSGINPUT.DAT", packet);
  return run(test.platform());
}

int runImporter(mb::testing::TestPlatform& test, const std::vector<mb::AreaRecord>& areas,
                std::string_view packet) {
  writeAreas(test, areas);
  return runImporter(test, packet);
}

}  // namespace importer::testing
