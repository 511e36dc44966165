/*
 * Tests for a current area by its number, 0 meaning none.
 */
#include "importer/resumable_state.h"

namespace importer {

bool areaIsCurrent(const ResumableState& resumable) {
  return resumable.current.areaNumber >= 1 && resumable.current.areaNumber <= resumable.recordCount;
}

}  // namespace importer
