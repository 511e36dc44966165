// A tag that no area record carries: the question what to do with its
// messages, and the choice of an existing area for them.
#pragma once

#include "importer/import_state.h"

namespace importer {

// Asks about currentAreaId and ends with an existing area made current,
// a new area created and made current, or the tag's stretch skipped with
// no area current. Nothing maps the tag for later.
void resolveUndefinedTag(ImportState& state);

}  // namespace importer
