// A small message base in a test's directory, and the reader run on it
// with scripted answers.
#pragma once

#include <string>
#include <vector>

#include "base/area_directory.h"
#include "base/message_file.h"
#include "base/session.h"
#include "base/testing/area_files.h"
#include "base/testing/test_platform.h"
#include "reader/reader_state.h"

namespace reader::testing {

// An area record as areasetup would have written it.
mb::AreaRecord areaRecord(const std::string& description, const std::string& dir, int maxMessages,
                          int lastRead, int lastMessage);
using mb::testing::readArea;
using mb::testing::writeAreas;

// The bytes of a stored message file: the quoted header line, then the
// body lines, every line ending in CR LF.
std::string messageBytes(const mb::MessageHeader& header, const std::vector<std::string>& body);
// Body lines "line 1" to "line n".
std::vector<std::string> numberedLines(int n);
// Messages in hostDir (slash-separated) at these slots, each with a
// header naming its slot and the body line "Body of" and the slot.
void writeSlots(mb::testing::TestPlatform& test, const std::string& hostDir,
                const std::vector<int>& slots);

// One area, MAIL\RING, with messages at these slots, entered through the
// reading position's procedures.
struct AreaWalk {
  AreaWalk(int maxMessages, int lastRead, int lastMessage, const std::vector<int>& slots);
  // The slots opened until the area ends; its pause takes one key.
  std::vector<int> walk();
  // The area record after storeLastRead, as on disk.
  mb::AreaRecord leave();

  mb::testing::TestPlatform test;
  mb::Session session{test.platform()};
  ReaderState state{session};
  std::string before;  // MESSAGE.DAT as written
};

// The command prompt's row as it stands before an answer.
constexpr const char* kPromptRow = "Command:  H)elp  eXit  S)ave  P)rint  A)rea  #  N)ext  >";

struct ReaderRun {
  int status;
  // The screen (trimmed) at each answer's first key, then the last one.
  std::vector<std::string> screens;
};
// Types each answer and Enter, then runs the reader to its end (the end
// of input ends it with status 129 when the answers run out).
ReaderRun runReader(mb::testing::TestPlatform& test, const std::vector<std::string>& answers);

}  // namespace reader::testing
