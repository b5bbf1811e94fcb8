#pragma once

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/stat.h>
#endif

#include <cstdint>

#include "check/folder/folder.h"

// Which file the system's facts of a file are of: the one way the system layer makes a FileId.
namespace dictsift {

#if defined(_WIN32)
// Its volume, and its index there.
inline FileId fileIdOf(const BY_HANDLE_FILE_INFORMATION& information) {
  return {information.dwVolumeSerialNumber,
          (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow};
}
#else
// Its device, and its inode there.
inline FileId fileIdOf(const struct stat& status) {
  return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}
#endif

}  // namespace dictsift
