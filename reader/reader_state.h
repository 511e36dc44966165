// The reader's working state for one run: the area being read, the
// reading position on its ring of slots, the open message and the pager.
// The start-up, the command loop, the reading position, the display and
// the copy are plain procedures on it.
#pragma once

#include <string>

#include "base/area_directory.h"
#include "base/message_file.h"
#include "base/numbers.h"
#include "base/ring_walk.h"
#include "base/session.h"
#include "base/stored_message.h"

namespace reader {

// Steps named by the failure reports; the numbers must stay as they are.
constexpr int kStepOpenAreas = 10;
constexpr int kStepListAreas = 20;
constexpr int kStepEnterArea = 30;
constexpr int kStepOpenMessage = 40;
constexpr int kStepShowMessage = 50;
constexpr int kStepStoreLastRead = 60;
constexpr int kStepOpenSaveFile = 70;
constexpr int kStepOpenPrinter = 80;
constexpr int kStepCopyMessage = 90;

struct ReaderState {
  explicit ReaderState(mb::Session& s) : session(s), areas(s.files()) {}

  mb::Session& session;
  mb::AreaDirectory areas;
  // The message shown last, read whole; before the file, which may still
  // hand it bytes until it is closed.
  mb::StoredMessage shown;
  mb::File message;  // the file of the current message, while it is read

  int areaNumber = 0;
  mb::AreaRecord area;  // as read on entering; written back whole
  // The reading position: walk.slot() is the slot last advanced to
  // (currentMessage), walk.ended() that the area has no more (endOfArea).
  mb::RingWalk walk;
  int maxMessages = 0;
  int lastMessage = 0;
  std::string dirPrefix;
  bool messageOpened = false;  // since the area was entered

  int lineCounter = 0;
  bool headerPending = false;  // the first body line brings the header screen

  std::string lastSearch;  // the run's last text searched for, F's repeat
};

// The file of the current slot: dirPrefix, its digits, ".MSG".
std::string messageFilePath(const ReaderState& state);

// A resume point, called where the failure is caught: a failure with this
// code is noted and resumed (true); any other is left for the caller to
// throw on to the report (false).
bool resumes(ReaderState& state, const mb::Failure& failure, int code);

}  // namespace reader
