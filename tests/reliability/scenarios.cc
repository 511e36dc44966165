#include "tests/reliability/scenarios.h"

#include <map>
#include <regex>

#include "areasetup/areasetup.h"
#include "base/session.h"
#include "importer/import_test_support.h"
#include "importer/importer.h"
#include "reader/reader.h"

namespace mb::reliability {

namespace {

using importer::testing::Message;
using importer::testing::Packet;

// Each message of the packets is told apart by its number.
Message numbered(const char* tag, int n) {
  // The number stands in both subject and body, so a message filed in the wrong slot differs in
  // its bytes from the expected file. The origin line comes last because the fault-free test looks
  // for it at the end of each message file.
  std::string number = std::to_string(n);
  return {.tag = tag,
          .subject = "Message " + number,
          .body = {"Body of message " + number + ".", std::string(importer::testing::kOrigin)}};
}

// ECHO and CHAT, nothing read; CHAT has room for 9.
void echoAndChat(testing::TestPlatform& test, int16_t echoMax, int16_t echoLast, int16_t chatLast) {
  // The directories are made with the host's slash, while the records name them with the backslash
  // that the programs use.
  test.makeDir("MAIL/ECHO");
  test.makeDir("MAIL/CHAT");
  importer::testing::writeAreas(
      test, {importer::testing::areaRecord("ECHO", "MAIL\\ECHO", echoMax, 0, echoLast),
             importer::testing::areaRecord("CHAT", "MAIL\\CHAT", 9, 0, chatLast)});
}

// ECHO twice, CHAT twice, the undefined NEWS twice, ECHO again.
void prepareImport(testing::TestPlatform& test) {
  echoAndChat(test, 9, 0, 0);
  Packet packet;
  packet.line("Captured 07-14-1988");
  // Numbers run from 1 in packet order: ECHO gets messages 1, 2 and 7, CHAT 3 and 4, NEWS 5 and 6.
  // Message 7 is therefore the one expected in MAIL/ECHO/3.MSG.
  const char* tags[] = {"ECHO", "ECHO", "CHAT", "CHAT", "NEWS", "NEWS", "ECHO"};
  int n = 0;
  for (const char* tag : tags) packet.message(numbered(tag, ++n));
  test.writeFile("MSGINPUT.DAT", packet.bytes());
}

// The undefined LOST goes to CHAT, chosen from the list; then CHAT; then
// ECHO overflows at its third message, which is copied to OVERFLOW.TXT
// until the packet ends.
void prepareImportChoosing(testing::TestPlatform& test) {
  // A ring of 2 takes messages 3 and 4, so message 5 is the one that overflows. CHAT's 9 slots
  // leave ample room for messages 1 and 2.
  echoAndChat(test, 2, 0, 0);
  Packet packet;
  const char* tags[] = {"LOST", "CHAT", "ECHO", "ECHO", "ECHO"};
  int n = 0;
  for (const char* tag : tags) packet.message(numbered(tag, ++n));
  test.writeFile("MSGINPUT.DAT", packet.bytes());
}

// An area's ring of this many slots full and read, each slot holding an
// old message longer than the new ones.
AreaRecord fullRing(testing::TestPlatform& test, const char* tag, int16_t slots) {
  std::string dir = std::string("MAIL/") + tag;
  test.makeDir(dir);
  Message old = numbered(tag, 0);
  old.body.insert(old.body.begin(), 12, std::string(70, 'o'));
  for (int slot = 1; slot <= slots; ++slot) {
    test.writeFile(dir + "/" + std::to_string(slot) + ".MSG", importer::testing::storedFile(old));
  }
  return importer::testing::areaRecord(tag, std::string("MAIL\\") + tag, slots, slots, slots, 0);
}

// ECHO's ring of 3 and CHAT's of 2 full and read, their slots holding
// old messages longer than the new ones; the packet fills each ring once
// more, without a question.
void prepareImportOverRead(testing::TestPlatform& test) {
  importer::testing::writeAreas(test, {fullRing(test, "ECHO", 3), fullRing(test, "CHAT", 2)});
  Packet packet;
  const char* tags[] = {"ECHO", "ECHO", "CHAT", "CHAT", "ECHO"};
  int n = 0;
  for (const char* tag : tags) packet.message(numbered(tag, ++n));
  test.writeFile("MSGINPUT.DAT", packet.bytes());
}

// A stretch of the packet: this many messages of one tag.
struct Stretch {
  const char* tag;
  int count;
};

// The stretches in turn, the messages numbered from 1 through them all.
std::string packetOf(std::initializer_list<Stretch> stretches) {
  Packet packet;
  packet.line("Captured 07-14-1988");
  int n = 0;
  for (const Stretch& stretch : stretches) {
    for (int m = 0; m < stretch.count; ++m) packet.message(numbered(stretch.tag, ++n));
  }
  return packet.bytes();
}

// Fresh ECHO and CHAT, CHAT with room for 9. NEWS is created at its first
// stretch; LOST goes to ECHO, chosen from the list; CHAT overflows in its
// third stretch, the rest of which is copied to OVERFLOW.TXT.
void prepareImportMany(testing::TestPlatform& test) {
  echoAndChat(test, 40, 0, 0);
  test.writeFile("MSGINPUT.DAT", packetOf({{"ECHO", 5},
                                           {"CHAT", 4},
                                           {"NEWS", 4},
                                           {"ECHO", 4},
                                           {"NEWS", 3},
                                           {"CHAT", 3},
                                           {"LOST", 2},
                                           {"ECHO", 3},
                                           {"CHAT", 4},
                                           {"NEWS", 3}}));
}

// ECHO's full ring of 12 and CHAT's of 10 each filled once more in three
// stays, without a question; NEWS created with a ring of 5, which
// overflows in its second stretch and is written over.
void prepareImportManyOverRead(testing::TestPlatform& test) {
  importer::testing::writeAreas(test, {fullRing(test, "ECHO", 12), fullRing(test, "CHAT", 10)});
  test.writeFile("MSGINPUT.DAT", packetOf({{"ECHO", 4},
                                           {"CHAT", 3},
                                           {"NEWS", 3},
                                           {"ECHO", 4},
                                           {"CHAT", 4},
                                           {"NEWS", 4},
                                           {"ECHO", 4},
                                           {"CHAT", 3}}));
}

// Two messages in ECHO, one in CHAT, none read.
void prepareSave(testing::TestPlatform& test) {
  // The last-message counters 2 and 1 must match the files written below, since storeIsSound
  // demands a file for each slot they claim.
  echoAndChat(test, 9, 2, 1);
  test.writeFile("MAIL/ECHO/1.MSG", importer::testing::storedFile(numbered("ECHO", 1)));
  test.writeFile("MAIL/ECHO/2.MSG", importer::testing::storedFile(numbered("ECHO", 2)));
  test.writeFile("MAIL/CHAT/1.MSG", importer::testing::storedFile(numbered("CHAT", 3)));
}

// No MESSAGE.DAT: areasetup starts a new one.
void prepareNothing(testing::TestPlatform&) {}

// The space on both sides gives the two spaces before "at pgm-ctr:" that kFinalReport expects.
std::string numberForm(int n) { return " " + std::to_string(n) + " "; }

// The row ending in "Error", the code, " at pgm-ctr:", the step.
const std::regex kFinalReport(R"(Error (\d+)  at pgm-ctr: (\d+)\n$)");

// Gives what must stand directly before the final "Error" row. For kFinalOnly that is just a line
// break, so the row has to start on its own line.
std::string programReport(Report report, int code, int step) {
  std::string c = std::to_string(code);
  std::string s = std::to_string(step);
  switch (report) {
    case Report::kFatal:
      return "\n\nFATAL ERROR IN MESSAGE READER\nLINE = " + s + "  ERROR CODE = " + c +
             "\nEXIT\n\n";
    case Report::kReaderHalt:
      return "\nERROR " + c + "  ON LINE " + s + "\nPROGRAM HALT\n\n";
    case Report::kFinalOnly:
      return "\n";
  }
  return "";
}

}  // namespace

// directoryAnswer counts from 0, so 1 is "NEWS"; the run that is asked again types 2, NEWS, NEWS,
// News from afar, 5. messageFiles must be in ascending path order, because it is compared with
// paths read from a sorted map.
const Scenario& importScenario() {
  static const Scenario scenario{
      .name = "Import",
      .program = "importer",
      .run = importer::run,
      .prepare = prepareImport,
      .answers = {"2", "NEWS", "News from afar", "5"},
      .report = Report::kFatal,
      .messageFiles = {"MAIL/CHAT/1.MSG", "MAIL/CHAT/2.MSG", "MAIL/ECHO/1.MSG", "MAIL/ECHO/2.MSG",
                       "MAIL/ECHO/3.MSG", "NEWS/1.MSG", "NEWS/2.MSG"},
      .directoryAnswer = 1};
  return scenario;
}

// OVERFLOW.TXT is missing from messageFiles because that list covers .MSG files; its bytes are
// still checked through the snapshots.
const Scenario& importChoosingScenario() {
  static const Scenario scenario{
      .name = "ImportChoosing",
      .program = "importer",
      .run = importer::run,
      .prepare = prepareImportChoosing,
      .answers = {"1", "2", "2"},
      .report = Report::kFatal,
      .messageFiles = {"MAIL/CHAT/1.MSG", "MAIL/CHAT/2.MSG", "MAIL/ECHO/1.MSG", "MAIL/ECHO/2.MSG"}};
  return scenario;
}

// All five paths exist before the run too, so here the bytes, not the names, show whether a
// message was filed.
const Scenario& importOverReadScenario() {
  static const Scenario scenario{
      .name = "ImportOverRead",
      .program = "importer",
      .run = importer::run,
      .prepare = prepareImportOverRead,
      .answers = {},
      .report = Report::kFatal,
      .messageFiles = {"MAIL/CHAT/1.MSG", "MAIL/CHAT/2.MSG", "MAIL/ECHO/1.MSG", "MAIL/ECHO/2.MSG",
                       "MAIL/ECHO/3.MSG"}};
  return scenario;
}

const Scenario& importManyScenario() {
  static const Scenario scenario{.name = "ImportMany",
                                 .program = "importer",
                                 .run = importer::run,
                                 .prepare = prepareImportMany,
                                 .answers = {"2", "NEWS", "News from afar", "40", "1", "1", "2"},
                                 .report = Report::kFatal,
                                 .directoryAnswer = 1};
  return scenario;
}

const Scenario& importManyOverReadScenario() {
  static const Scenario scenario{.name = "ImportManyOverRead",
                                 .program = "importer",
                                 .run = importer::run,
                                 .prepare = prepareImportManyOverRead,
                                 .answers = {"2", "NEWS", "News from afar", "5", "1"},
                                 .report = Report::kFatal,
                                 .directoryAnswer = 1};
  return scenario;
}

// The message files are those prepareSave wrote. An empty answer types Enter alone.
const Scenario& saveScenario() {
  static const Scenario scenario{
      .name = "Save",
      .program = "loriket",
      .run = reader::run,
      .prepare = prepareSave,
      .answers = {"1", "", "S", "SAVED.TXT", "N", "X"},
      .report = Report::kReaderHalt,
      .messageFiles = {"MAIL/CHAT/1.MSG", "MAIL/ECHO/1.MSG", "MAIL/ECHO/2.MSG"}};
  return scenario;
}

const Scenario& setupScenario() {
  static const Scenario scenario{.name = "Setup",
                                 .program = "areasetup",
                                 .run = areasetup::run,
                                 .prepare = prepareNothing,
                                 .answers = {"ECHO", "MAIL\\ECHO", "Echo area", "9",       // area 1
                                             "2", "CHAT", "MAIL\\CHAT", "Chat area", "9",  // area 2
                                             "1", "", "", "The echo area", "", "0"},  // an edit
                                 .report = Report::kFinalOnly};
  return scenario;
}

// A scenario is swept only if it is listed here; ScenariosTest also reads the programs covered
// from this list.
const std::vector<const Scenario*>& allScenarios() {
  static const std::vector<const Scenario*> scenarios = {
      &importScenario(), &importChoosingScenario(), &importOverReadScenario(), &saveScenario(),
      &setupScenario()};
  return scenarios;
}

// GoogleTest finds this overload through the namespace of Scenario; without it a failing test
// would show the parameter as a bare address.
void PrintTo(const Scenario* scenario, std::ostream* out) { *out << scenario->name; }

// GoogleTest accepts letters, digits and underscores in such a name and needs each to be unique,
// which binds the name field of every scenario.
std::string scenarioName(const ::testing::TestParamInfo<const Scenario*>& run) {
  return run.param->name;
}

// The answers are a separate argument because a run may need others than the scenario's own, as
// when the directory answer is given twice.
void prepare(const Scenario& scenario, testing::TestPlatform& test,
             const std::vector<std::string>& answers) {
  scenario.prepare(test);
  for (const std::string& answer : answers) test.keyboard.type(answer + "\n");
}

const ExpectedFiles& expectedFilesOf(const Scenario& scenario) {
  static std::map<const Scenario*, ExpectedFiles> made;
  auto it = made.find(&scenario);
  if (it != made.end()) return it->second;
  testing::TestPlatform test;
  prepare(scenario, test, scenario.answers);
  ExpectedFiles expected;
  expected.before = test.files();
  int status = scenario.run(test.platform());
  EXPECT_EQ(status, kExitNormal) << scenario.name << " without faults\n" << test.screen();
  expected.after = test.files();
  return made.emplace(&scenario, expected).first->second;
}

::testing::AssertionResult endsWithReport(Report report, const std::string& screen, int code) {
  std::smatch final;
  if (!std::regex_search(screen, final, kFinalReport) || std::stoi(final[1]) != code) {
    return ::testing::AssertionFailure()
           << "no final report for failure " << code << " at the end of\n"
           << screen;
  }
  // The step isn't known beforehand, so it is read from the final row and put into the program's
  // own report. With kFatal, code 57 and step 120, the screen must end with "LINE = 120  ERROR
  // CODE = 57", EXIT and "Error 57  at pgm-ctr: 120"; a differing step in either place fails.
  int step = std::stoi(final[2]);
  std::string tail = programReport(report, code, step) + "Error" + numberForm(code) +
                     " at pgm-ctr: " + std::to_string(step) + "\n";
  if (!screen.ends_with(tail)) {
    return ::testing::AssertionFailure() << "the report is not\n" << tail << "but\n" << screen;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace mb::reliability
