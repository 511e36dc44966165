/*
 * Each way of starting the importer comes down to one session and one state, made afresh per call.
 * The session runs the import and takes two more callbacks, one turning a failure and its step
 * into an exit status, one for a run cut off.
 */
#include "importer/importer.h"

#include "base/session.h"
#include "importer/error_exit.h"
#include "importer/import_driver.h"
#include "importer/import_state.h"
#include "importer/interrupted_import.h"
#include "importer/program_info.h"

namespace importer {

namespace {

int runImport(mb::Platform& platform, bool again, int64_t recordEvery = kRecordEvery) {
  mb::Session session(platform);
  // The state keeps a reference to the session, so the session is declared first and destroyed
  // last.
  ImportState state(session);
  state.recordEvery = recordEvery;
  return session.run(
      [&] { return importPacket(state, again); },
      [&](const mb::Failure& failure, int step) { return errorExit(state, failure, step); },
      [&] {
        rescueArea(state);
        tellInterrupted(state);
      });
}

}  // namespace

int run(mb::Platform& platform) { return runImport(platform, false); }

int runRecordingEvery(mb::Platform& platform, int64_t recordEvery) {
  return runImport(platform, false, recordEvery);
}

int runCommand(mb::Platform& platform, const mb::CommandLine& commandLine) {
  return runImport(platform, commandLine.has(kAgainOption));
}

}  // namespace importer
