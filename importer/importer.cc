#include "importer/importer.h"

#include "base/session.h"
#include "importer/error_exit.h"
#include "importer/import_driver.h"
#include "importer/import_state.h"

namespace importer {

int run(mb::Platform& platform) {
  mb::Session session(platform);
  ImportState state(session);
  return session.run(
      [&] { return importPacket(state); },
      [&](const mb::Failure& failure, int step) { return errorExit(state, failure, step); },
      [&] { rescueArea(state); });
}

}  // namespace importer
