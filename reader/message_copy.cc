/*
 * Writes the current message to a save file or to the printer. Both ways open kCopyFile, let
 * copyMessage fill it and close it again. Each stage sets its step before the call that may fail,
 * because a failure report names the step that was set last.
 */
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

// False when the name's directory does not exist: the user is told and
// asked again.
bool openSaveFile(ReaderState& state, const std::string& name) {
  state.session.setStep(kStepOpenSaveFile);
  try {
    state.session.files().openFile(name, mb::OpenMode::kOutput, kCopyFile);
    return true;
  } catch (const mb::Failure& failure) {
    // Just the missing directory leads back to the prompt. Another failure, such as code 75 when
    // the name is that of a directory, is thrown on to the report.
    if (!resumes(state, failure, mb::code::kPathNotFound)) throw;
    state.session.console().printText("Can't Access Path");
    state.session.console().endLine();
    return false;
  }
}

void writeQuoteHeader(ReaderState& state, int output) {
  mb::Files& f = state.session.files();
  const mb::MessageHeader& h = state.header;
  f.writeLineEnd(output);
  f.writeText(output, "  * Copied from Area");
  // writeNumber puts a blank on both sides of the number, so area 1 gives "Area 1 , ".
  f.writeNumber(output, state.areaNumber);
  f.writeText(output, ", ");
  f.writeText(output, state.area.description);
  f.writeLineEnd(output);
  f.writeText(output, "  * Originally From ");
  f.writeText(output, h.from);
  // No blank stands before "to " or "on ": names stored with padding bring their own, while a bare
  // "Ann" gives "Annto ".
  f.writeText(output, "to ");
  f.writeText(output, h.to);
  f.writeText(output, "on ");
  f.writeText(output, h.date);
  f.writeLineEnd(output);
  f.writeText(output, "  * Subject: ");
  f.writeText(output, h.subject);
  f.writeLineEnd(output);
  f.writeLineEnd(output);
}

}  // namespace

void saveMessage(ReaderState& state) {
  if (!state.messageOpened) return;
  bool opened = false;
  while (!opened) opened = openSaveFile(state, askSaveFileName(state));
  copyMessage(state, kCopyFile);
  state.session.files().closeFile(kCopyFile);
}

void printMessage(ReaderState& state) {
  if (!state.messageOpened) return;
  mb::Files& f = state.session.files();
  state.session.setStep(kStepOpenPrinter);
  f.openFile(kPrinter, mb::OpenMode::kOutput, kCopyFile);
  f.writeText(kCopyFile, kFormFeed);
  f.writeLineEnd(kCopyFile);
  copyMessage(state, kCopyFile);
  f.closeFile(kCopyFile);
}

void copyMessage(ReaderState& state, int output) {
  mb::Files& f = state.session.files();
  state.session.setStep(kStepCopyMessage);
  // The display has read this file to its end, so it is closed and opened again to start from the
  // header.
  closeMessageFile(state);
  f.openFile(messageFilePath(state), mb::OpenMode::kInput, kMessageFile);
  // Reading the header moves the file past it, which leaves the body alone for the loop below.
  state.header = readStoredHeader(state);
  writeQuoteHeader(state, output);
  while (!f.atEnd(kMessageFile)) {
    // A body without line ends comes in pieces of 255 characters, and each piece gets a line end
    // in the copy.
    f.writeText(output, f.readLine(kMessageFile));
    f.writeLineEnd(output);
  }
}

}  // namespace reader
