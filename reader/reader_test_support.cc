/*
 * Builds a small message base on a test platform and runs reader code on it. The area record and
 * message files are written first, because entering an area reads its record and the walk looks
 * for files on disk. A test then either types all answers ahead and runs the whole reader, or
 * steps through one area on a shared state.
 */
#include "reader/reader_test_support.h"

#include <gtest/gtest.h>

#include "reader/reader.h"
#include "reader/reading_position.h"

namespace reader::testing {

namespace {

// The minute is the slot's last digit, so the time keeps its width: slot 57 gives 10:07.
mb::MessageHeader slotHeader(int slot) {
  return {"Alice Cooper        ", "Bob Dylan           ",
          "07-13-88 10:0" + std::to_string(slot % 10), "Slot " + std::to_string(slot)};
}

}  // namespace

mb::AreaRecord areaRecord(const std::string& description, const std::string& dir, int maxMessages,
                          int lastRead, int lastMessage) {
  mb::AreaRecord r;
  r.areaId = "ECHO";
  r.setDirectory(dir);
  r.description = description;
  r.maxMessages = static_cast<int16_t>(maxMessages);
  r.setNewAreaValues("07-01-1988 10:00:00");
  r.lastRead = static_cast<int16_t>(lastRead);
  r.lastMessage = static_cast<int16_t>(lastMessage);
  return mb::AreaRecord::decode(r.encode());
}

std::string messageBytes(const mb::MessageHeader& h, const std::vector<std::string>& body) {
  std::string bytes =
      "\"" + h.from + "\",\"" + h.to + "\",\"" + h.date + "\",\"" + h.subject + "\"\r\n";
  for (const std::string& line : body) bytes += line + "\r\n";
  return bytes;
}

std::vector<std::string> numberedLines(int n) {
  std::vector<std::string> lines;
  for (int i = 1; i <= n; ++i) lines.push_back("line " + std::to_string(i));
  return lines;
}

void writeSlots(mb::testing::TestPlatform& test, const std::string& hostDir,
                const std::vector<int>& slots) {
  test.makeDir(hostDir);
  for (int slot : slots) {
    test.writeFile(hostDir + "/" + std::to_string(slot) + ".MSG",
                   messageBytes(slotHeader(slot), {"Body of " + std::to_string(slot)}));
  }
}

ReaderRun runReader(mb::testing::TestPlatform& test, const std::vector<std::string>& answers) {
  std::vector<size_t> firstKeys;
  size_t keys = 0;
  // An answer takes its length plus one key for Enter: with "12" and "N" the first keys are 0 and
  // 3.
  for (const std::string& answer : answers) {
    firstKeys.push_back(keys);
    test.keyboard.type(answer + "\n");
    keys += answer.size() + 1;
  }
  ReaderRun result{run(test.platform()), {}};
  const auto& frames = test.keyboard.framesAtKeys;
  for (size_t first : firstKeys) {
    // An answer the reader ended before reading gets an empty screen, so the entries stay aligned
    // with the answers.
    result.screens.push_back(first < frames.size() ? mb::testing::trimmedFrame(frames[first]) : "");
  }
  result.screens.push_back(test.screen());
  return result;
}

AreaWalk::AreaWalk(int maxMessages, int lastRead, int lastMessage, const std::vector<int>& slots) {
  writeAreas(test, {areaRecord("Ring", "MAIL\\RING", maxMessages, lastRead, lastMessage)});
  writeSlots(test, "MAIL/RING", slots);
  before = test.readFile("MESSAGE.DAT");
  state.areas.open();
  enterArea(state, 1);
}

std::vector<int> AreaWalk::walk() {
  // The one key for the pause at the area's end; if it is left over, that pause never came.
  test.keyboard.type("\n");
  std::vector<int> shown;
  while (nextMessage(state) == Advance::kOpened) shown.push_back(state.walk.slot());
  EXPECT_EQ(test.keyboard.remaining(), 0u) << "the end of the area was not told";
  return shown;
}

mb::AreaRecord AreaWalk::leave() {
  storeLastRead(state);
  // Files the session still holds open are closed before the record is read back.
  session.files().closeAll();
  return readArea(test, 1);
}

}  // namespace reader::testing
