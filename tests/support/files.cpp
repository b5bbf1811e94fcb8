#include "support/files.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace dictsift::support {

bool writeEvery(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    done += static_cast<std::size_t>(wrote);
  }
  return true;
}

void writeFile(const std::filesystem::path& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) throw std::runtime_error("cannot create " + path.string());
  const bool wrote = writeEvery(fd, bytes);
  if (::close(fd) != 0 || !wrote) throw std::runtime_error("cannot write " + path.string());
}

std::optional<std::string> readFile(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  // A regular file in one read: its size is known, and a read that gives less than asked has
  // met its end. Anything else in pieces, up to a read that gives nothing.
  struct stat status {};
  const bool regular = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
  std::string bytes(regular ? static_cast<std::size_t>(status.st_size) + 1 : 4096, '\0');
  std::size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) bytes.resize(2 * bytes.size());
    const std::size_t asked = bytes.size() - filled;
    const ssize_t got = ::read(fd, bytes.data() + filled, asked);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      ::close(fd);
      return std::nullopt;
    }
    filled += static_cast<std::size_t>(got);
    if (got == 0 || (regular && static_cast<std::size_t>(got) < asked)) break;
  }
  ::close(fd);
  bytes.resize(filled);
  return bytes;
}

}  // namespace dictsift::support
