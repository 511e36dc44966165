/*
 * Sorts errno values into failure codes through one switch and pairs the code with strerror's
 * text. The one-argument errnoFailure takes its code from that switch, the other from its caller,
 * so the words stay the system's either way.
 */
#include "base/posix/errno_failure.h"

#include <cerrno>
#include <cstring>

namespace mb {

int failureFromErrno(int err) {
  switch (err) {
    case ENOENT:
      return code::kFileNotFound;
    case ENOTDIR:
      return code::kPathNotFound;
    case EEXIST:
    case EACCES:
    case EPERM:
    case EISDIR:
    case EBUSY:
      return code::kPathAccessError;
    case ENAMETOOLONG:
    case EINVAL:
      return code::kBadFileName;
    case EROFS:
      return code::kPermissionDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return code::kDiskFull;
    case EMFILE:
    case ENFILE:
      return code::kTooManyFiles;
    case ENOMEM:
      return code::kOutOfMemory;
    case EIO:
      return code::kDeviceError;
    // EXDEV, for one, has no case and ends here.
    default:
      return code::kPlatformFailure;
  }
}

Failure errnoFailure(int err) { return errnoFailure(err, failureFromErrno(err)); }

Failure errnoFailure(int err, int code) { return Failure{code, std::strerror(err)}; }

}  // namespace mb
