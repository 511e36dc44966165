#include "importer/importer.h"

#include "base/area_directory.h"
#include "base/session.h"

namespace importer {

// Until the program exists it only opens the area directory.
int run(mb::Platform& platform) {
  mb::Session session(platform);
  return session.run([&] {
    mb::AreaDirectory areas(session.files(), 1);
    areas.open();
    return mb::kExitNormal;
  });
}

}  // namespace importer
