/*
 * Runs the reader's prompt, area menu, help and credits. commandOf turns a typed answer into a
 * Command, carryOut acts on it, and commandPrompt repeats this until an area number comes back, 0
 * ending the program. Lists hand back a Command of their own, which goes through carryOut again.
 * The ways out of an area store the last-read position first.
 */
#include "reader/command_loop.h"

#include <optional>

#include "base/field_text.h"
#include "reader/message_copy.h"
#include "reader/message_display.h"
#include "reader/message_find.h"
#include "reader/message_list.h"
#include "reader/reading_position.h"

namespace reader {

namespace {

constexpr const char* kCommandPrompt = "Command:  H)elp  eXit  S)ave  P)rint  A)rea  #  N)ext  >";
constexpr double kCreditSeconds = 1.5;

// Where each help line is placed: the cursor operation takes numbers.
struct ScreenText {
  mb::Number row;
  mb::Number column;
  const char* text;
};

constexpr ScreenText kHelpRows[] = {
    {2, 26, "Message Reader Command Help"},
    {5, 1, "   Command      Function               Description"},
    {7, 1, "      X           Exit          Stop reading messages and return to DOS"},
    {9, 1, "      S           Save          Save this message to a file. Use this file in "},
    {10, 1, "                                your word processor to quote replies"},
    {12, 1, "      P           Print         Send this message to your printer"},
    {14, 1, "      A           Area          Switch to another message area"},
    {16, 1, "      #           Msg Number    Enter a number at the command  prompt to go to"},
    {17, 1, "                                a specific message."},
    {19, 1, "      N           Next msg      Reads the next message. <ENTER> also does this."},
    {20, 1, "      L           List          List the messages of this area"},
    {21, 1, "      F           Find          List the messages that contain a text"},
    {22, 1, "  For more information, see READER.DOC"},
};

// The capital must be an ASCII letter: for 'X', 88 - 65 + 97 gives 120, which is 'x'. Longer
// answers do not match.
bool isLetter(std::string_view answer, char upper) {
  return answer.size() == 1 && (answer[0] == upper || answer[0] == upper - 'A' + 'a');
}

void listArea(ReaderState& state, int n, const mb::AreaRecord& record) {
  mb::Console& c = state.session.console();
  // The star marks an area whose lastRead differs from its last message. Both strings are five
  // characters wide, so the numbers stay in line.
  c.printText(record.lastRead != record.lastMessage ? "  *  " : "     ");
  c.printNumber(n);
  c.printText("   ");
  mb::printField(c, record.description, mb::kDescriptionWidth);
  c.endLine();
}

// The menu; returns the number of areas listed. A short last record
// counts as an area.
int listAreas(ReaderState& state) {
  mb::Console& c = state.session.console();
  state.session.setStep(kStepListAreas);
  c.clearScreen();
  c.tabTo(36);
  c.printText("LORIKET v1.12");
  c.endLine();
  c.endLine();
  c.tabTo(31);
  c.printText("Available Message Areas");
  c.endLine();
  c.endLine();
  c.endLine();
  int listed = 0;
  // Divides as double so that a part of a record counts: at 2.5 records, 2.5 > 2 still lists a
  // third, where whole division would stop at two. An empty file lists nothing and gives 0.
  while (static_cast<double>(state.areas.length()) / mb::kRecordLength > listed) {
    ++listed;
    listArea(state, listed, state.areas.read(listed));
  }
  return listed;
}

// Next, or a jump then next: shows the message, or leaves the area at
// its end. Returns whether the area is left.
bool readNext(ReaderState& state) {
  if (nextMessage(state) == Advance::kEndOfArea) return true;
  showMessage(state);
  return false;
}

}  // namespace

// The order decides: an empty answer is taken as Next before any number is read from it. Numbers
// are rounded first, so 2.6 means message 3. One outside 1 to maxMessages matches no letter either
// and ends as kNone, which brings the prompt back.
Command commandOf(std::string_view answer, int maxMessages) {
  if (isLetter(answer, 'X')) return {Command::kExit};
  if (isLetter(answer, 'A')) return {Command::kArea};
  if (isLetter(answer, 'S')) return {Command::kSave};
  if (isLetter(answer, 'P')) return {Command::kPrint};
  if (answer.empty() || isLetter(answer, 'N')) return {Command::kNext};
  mb::Number m = mb::nearestWhole(mb::textToNumber(answer));
  if (std::optional<int> message = mb::countWithin(m, 1, maxMessages)) {
    return {Command::kJump, *message};
  }
  if (isLetter(answer, 'H')) return {Command::kHelp};
  if (isLetter(answer, 'L')) return {Command::kList};
  if (isLetter(answer, 'F')) return {Command::kFind};
  return {Command::kNone};
}

// The position is stored before the menu reads the area records, so that the stars can take it
// into account. Numbers outside 0 to the count of areas are asked for again; 0 is accepted even
// when no area is listed.
int chooseArea(ReaderState& state) {
  storeLastRead(state);
  int areaCount = listAreas(state);
  for (;;) {
    state.session.console().endLine();
    mb::Number a = mb::nearestWhole(state.session.console().askNumber("Area Number >"));
    if (std::optional<int> area = mb::countWithin(a, 0, areaCount)) return *area;
  }
}

namespace {

// The filter accepts every message. The count is there because listMessages takes one; nothing
// here uses it.
Command listAll(ReaderState& state) {
  int listed = 0;
  return listMessages(
      state, [](const mb::StoredMessage&) { return true; }, listed);
}

// Carries out one command; returns the area chosen next (0 to end the
// program) when the area is left. A number answered at a list's
// "More..." is carried out as the number command.
std::optional<int> carryOut(ReaderState& state, const Command& command) {
  switch (command.kind) {
    case Command::kExit:
      // Stored here because this way out does not pass through chooseArea, which stores it for the
      // others.
      storeLastRead(state);
      return 0;
    case Command::kArea:
      return chooseArea(state);
    case Command::kSave:
      saveMessage(state);
      break;
    case Command::kPrint:
      printMessage(state);
      break;
    case Command::kJump:
      jumpToMessage(state, command.message);
      // Falling through is what shows the message: after the jump, the same readNext runs as for
      // N, and it can also leave the area.
      [[fallthrough]];
    case Command::kNext:
      if (readNext(state)) return chooseArea(state);
      break;
    case Command::kHelp:
      showHelp(state);
      break;
    case Command::kList:
      // One more call carries out the command that the list ended with, and passes up its area
      // choice, if any.
      return carryOut(state, listAll(state));
    case Command::kFind:
      return carryOut(state, findMessages(state));
    case Command::kNone:
      break;
  }
  // No value means that the area stays current and the prompt comes again. It must stay distinct
  // from 0, which ends the program.
  return std::nullopt;
}

}  // namespace

int commandPrompt(ReaderState& state) {
  for (;;) {
    state.session.console().endLine();
    // maxMessages is read anew for each answer, as it bounds the numbers taken as a jump.
    Command command = commandOf(state.session.console().askText(kCommandPrompt), state.maxMessages);
    if (std::optional<int> next = carryOut(state, command)) return *next;
  }
}

void showHelp(ReaderState& state) {
  mb::Console& c = state.session.console();
  c.clearScreen();
  for (const ScreenText& line : kHelpRows) {
    // Each line is placed by row and column, so the gaps between rows stay blank only because the
    // screen was cleared first.
    c.moveCursor(line.row, line.column);
    c.printText(line.text);
  }
  c.endLine();
}

void showCredits(ReaderState& state) {
  mb::Console& c = state.session.console();
  c.clearScreen();
  c.endLine();
  c.endLine();
  c.tabTo(15);
  c.printText("You've been using...");
  c.pause(kCreditSeconds);
  c.endLine();
  c.endLine();
  c.tabTo(35);
  c.printText("Homegrown software from TAVO");
  // With the pause after the first text, the credits hold the program for about three seconds in
  // all.
  c.pause(kCreditSeconds);
}

}  // namespace reader
