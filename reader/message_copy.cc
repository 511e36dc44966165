#include "reader/message_copy.h"

#include <string>

#include "base/failure.h"
#include "reader/reading_position.h"

namespace reader {

namespace {

constexpr const char* kPrinter = "LPT1:";
constexpr const char* kFormFeed = "\f";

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
    return state.session.files().openFile(name, mb::OpenMode::kOutput);
  } catch (const mb::Failure& failure) {
    if (!resumes(state, failure, mb::code::kPathNotFound)) throw;
    state.session.console().printText("Can't Access Path");
    state.session.console().endLine();
    return mb::File();
  }
}

void writeQuoteHeader(ReaderState& state, mb::File& output) {
  const mb::MessageHeader& h = state.header;
  output.writeLineEnd();
  output.writeText("  * Copied from Area");
  output.writeNumber(state.areaNumber);
  output.writeText(", ");
  output.writeText(state.area.description);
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
  state.session.setStep(kStepOpenPrinter);
  mb::File printer = state.session.files().openFile(kPrinter, mb::OpenMode::kOutput);
  printer.printAs(state.charset);
  printer.writeText(kFormFeed);
  printer.writeLineEnd();
  copyMessage(state, printer);
  printer.close();
}

void copyMessage(ReaderState& state, mb::File& output) {
  state.session.setStep(kStepCopyMessage);
  closeMessageFile(state);
  state.message = state.session.files().openFile(messageFilePath(state), mb::OpenMode::kInput);
  state.header = readStoredHeader(state);
  writeQuoteHeader(state, output);
  while (!state.message.atEnd()) {
    output.writeText(state.message.readLine());
    output.writeLineEnd();
  }
}

}  // namespace reader
