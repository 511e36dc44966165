#include "importer/new_area.h"

#include "importer/current_area.h"
#include "importer/kept_record.h"
#include "importer/question.h"

namespace importer {

namespace {

// The smallest answer that rounds beyond the 16-bit field.
constexpr mb::Number kTooLarge = 32767.5f;

constexpr std::string_view kPathExists = "Path Already Exists";
constexpr std::string_view kCannotCreatePath = "Unable to Create Path";
constexpr std::string_view kIllegalPath = "Illegal Path Name";

// Refusals made before anything is created.
constexpr mb::DirectoryRefusals kPathRefusals{
    .missing = kIllegalPath,
    .unfit = "Path Too Long or Contains @",
    .used = kPathExists,
};

std::optional<std::string_view> refusalOfFailure(int code) {
  switch (code) {
    case mb::code::kPathAccessError:
      return kPathExists;
    case mb::code::kPathNotFound:
      return kCannotCreatePath;
    case mb::code::kBadFileName:
      return kIllegalPath;
    default:
      return std::nullopt;
  }
}

// The three causes that the user can answer again are resumed here; any
// other failure ends the run.
std::optional<std::string_view> makeDirectory(ImportState& state, const std::string& path) {
  state.session.setStep(kStepCreateDirectory);
  try {
    state.session.files().makeDirectory(path);
    return std::nullopt;
  } catch (const mb::Failure& failure) {
    std::optional<std::string_view> refusal = refusalOfFailure(failure.code);
    if (!refusal) throw;
    state.session.resume(failure);
    return refusal;
  }
}

std::string askDirectory(ImportState& state) {
  for (;;) {
    state.session.console().endLine();
    Answer answer = askEntry(state, "Directory for this Message Area > ", true);
    std::string path = mb::textAnswer(answer.text);
    state.session.setStep(kStepAreaAnswers);
    std::optional<std::string_view> refusal =
        state.areas.refusalOf(path, kPathRefusals, state.resumable.recordCount);
    // Missing when it was answered, the directory is this import's own
    // when a cut-off import is finished.
    bool made = answer.newDirectory && state.session.files().exists(path);
    if (!refusal && !made) refusal = makeDirectory(state, path);
    if (!refusal) return path;
    printLine(state.session.console(), *refusal);
  }
}

std::string askDescription(ImportState& state) {
  mb::Console& console = state.session.console();
  for (;;) {
    std::string description = askText(state, "Message Area Description > ");
    if (!description.empty()) return description;
    console.endLine();
    printLine(console, "Data Error - No Description     ");
  }
}

// The answer is tested as typed (0.6 is refused) and only then rounded.
int16_t askMaximum(ImportState& state) {
  mb::Console& console = state.session.console();
  for (;;) {
    mb::Number maximum = askNumber(state, "Maximum Number of Messages > ");
    if (maximum >= 1 && maximum < kTooLarge) return mb::toInt16(maximum);
    console.endLine();
    printLine(console, "Data Error - Maximum must be > 0");
  }
}

}  // namespace

void createArea(ImportState& state) {
  mb::Console& console = state.session.console();
  console.clearScreen();
  console.endLine();
  console.printText("Creating Message Area for ");
  printFieldLine(console, *state.resumable.currentAreaId);
  mb::AreaRecord record;
  record.areaId = *state.resumable.currentAreaId;
  record.setDirectory(askDirectory(state));
  record.description = askDescription(state);
  record.maxMessages = askMaximum(state);
  record.setNewAreaValues(mb::creationStamp(state.session.clock()));
  ++state.resumable.recordCount;
  console.clearScreen();
  // The working copy as the record reads back: every text at its width.
  makeAreaCurrent(state, state.resumable.recordCount, mb::AreaRecord::decode(record.encode()));
}

}  // namespace importer
