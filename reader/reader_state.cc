/*
 * Names the current slot's message file, and resumes a failure in the session when its code is the
 * one the caller expects.
 */
#include "reader/reader_state.h"

namespace reader {

std::string messageFilePath(const ReaderState& state) {
  return mb::messageFileName(state.dirPrefix, state.walk.slot());
}

bool resumes(ReaderState& state, const mb::Failure& failure, int code) {
  if (failure.code != code) return false;
  state.session.resume(failure);
  return true;
}

}  // namespace reader
