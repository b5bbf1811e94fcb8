/*
 * Puts bytes into an anonymous memory file and hands the open descriptor over in a File, throwing
 * if any step fails.
 */
#include "support/held_file.h"

#include <sys/mman.h>
#include <unistd.h>

#include <stdexcept>

#include "support/files.h"

namespace dictsift::support {

File fileHolding(std::string_view bytes) {
  File file{memfd_create("test-file", MFD_CLOEXEC)};
  if (!file) throw std::runtime_error("memfd_create failed");
  if (!writeEvery(file.descriptor, bytes)) throw std::runtime_error("cannot fill the memory file");
  // Writing left the offset at the end, where a read gives nothing.
  if (::lseek(file.descriptor, 0, SEEK_SET) != 0) throw std::runtime_error("lseek failed");
  return file;
}

}  // namespace dictsift::support
