// Writing a whole buffer with write(), for the reference programs of the benchmark table.
#pragma once

#include <unistd.h>

#include <cstddef>

namespace dictsift::bench {

// Hands the bytes to write() until all are written; false on the first error.
inline bool writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, data, size);
    if (written < 0) return false;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace dictsift::bench
