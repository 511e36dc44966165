#include "reader/message_copy.h"

#include <string>
#include <string_view>

#include "base/charset.h"
#include "base/failure.h"
#include "base/screen.h"
#include "base/text.h"
#include "reader/reading_position.h"

namespace reader {

namespace {

constexpr const char* kPrinter = "LPT1:";
constexpr const char* kFormFeed = "\f";
constexpr std::string_view kNotPrinted = "Not printed: ";

std::string askSaveFileName(ReaderState& state) {
  std::string name;
  while (name.empty()) {
    state.session.console().endLine();
    name = state.session.console().askText("Enter Save File Name > ");
  }
  return name;
}

// Not open when the name's directory does not exist: the user is told
// and asked again.
mb::File openSaveFile(ReaderState& state, const std::string& name) {
  state.session.setStep(kStepOpenSaveFile);
  try {
    return state.session.files().openChosenFile(name, mb::OpenMode::kOutput);
  } catch (const mb::Failure& failure) {
    if (!resumes(state, failure, mb::code::kPathNotFound)) throw;
    state.session.console().printText("Can't Access Path");
    state.session.console().endLine();
    return mb::File();
  }
}

void writeQuoteHeader(ReaderState& state, mb::File& output) {
  const mb::MessageHeader& h = state.shown.header;
  output.writeLineEnd();
  output.writeText("  * Copied from Area");
  output.writeNumber(state.areaNumber);
  output.writeText(", ");
  // The description was typed apart from the message: a print takes it
  // in its own set, as the screen does.
  output.printAs(mb::charsetOf(state.area.description));
  output.writeText(state.area.description);
  output.printAs(state.shown.charset);
  output.writeLineEnd();
  output.writeText("  * Originally From ");
  output.writeText(h.from);
  output.writeText("to ");
  output.writeText(h.to);
  output.writeText("on ");
  output.writeText(h.date);
  output.writeLineEnd();
  output.writeText("  * Subject: ");
  output.writeText(h.subject);
  output.writeLineEnd();
  output.writeLineEnd();
}

void printCopy(ReaderState& state) {
  state.session.setStep(kStepOpenPrinter);
  mb::File printer = state.session.files().openFile(kPrinter, mb::OpenMode::kOutput);
  printer.printAs(state.shown.charset);
  printer.writeText(kFormFeed);
  printer.writeLineEnd();
  copyMessage(state, printer);
  printer.close();
}

// The printer's own failures, which the user mends outside the program;
// the message file's failures in the copy are not among them.
bool isPrinterFailure(const mb::Failure& failure) {
  const int c = failure.code;
  return failure.file == kPrinter && (c == mb::code::kDeviceTimeout || c == mb::code::kOutOfPaper ||
                                      c == mb::code::kDeviceError);
}

// The first line of the device's words, with nothing in it that acts on
// the screen.
std::string firstLine(std::string_view words) {
  std::string line(words.substr(0, words.find('\n')));
  for (char& c : line) {
    if (static_cast<unsigned char>(c) < ' ') c = ' ';
  }
  return line;
}

std::string printerTrouble(const mb::Failure& failure) {
  if (failure.code == mb::code::kDeviceTimeout) return "the printer does not answer";
  if (failure.code == mb::code::kOutOfPaper) return "the printer is out of paper";
  if (failure.reason.empty()) return "the printer reports an error";
  return firstLine(failure.reason);
}

// An empty row, then the trouble on one row, the cursor left below it.
void tellNotPrinted(ReaderState& state, const mb::Failure& failure) {
  mb::Console& c = state.session.console();
  const int room = mb::kScreenColumns - 1 - static_cast<int>(kNotPrinted.size());
  c.endLine();
  c.printText(std::string(kNotPrinted) + mb::leftPart(printerTrouble(failure), room));
  c.endLine();
}

}  // namespace

void saveMessage(ReaderState& state) {
  if (!state.messageOpened) return;
  mb::File save;
  while (!save.isOpen()) save = openSaveFile(state, askSaveFileName(state));
  copyMessage(state, save);
  save.close();
}

void printMessage(ReaderState& state) {
  if (!state.messageOpened) return;
  try {
    printCopy(state);
  } catch (const mb::Failure& failure) {
    if (!isPrinterFailure(failure)) throw;
    state.session.resume(failure);
    tellNotPrinted(state, failure);
  }
}

void copyMessage(ReaderState& state, mb::File& output) {
  state.session.setStep(kStepCopyMessage);
  closeMessageFile(state);
  state.message = state.session.files().openFile(messageFilePath(state), mb::OpenMode::kInput);
  state.shown.header = readStoredHeader(state);
  writeQuoteHeader(state, output);
  while (!state.message.atEnd()) {
    output.writeText(state.message.readLine());
    output.writeLineEnd();
  }
}

}  // namespace reader
