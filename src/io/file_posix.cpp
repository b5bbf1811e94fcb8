#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "io/descriptor.h"
#include "io/file.h"

namespace dictsift {

namespace {

int openRetrying(const char* name, int flags, IoError& error) {
  for (;;) {
    const int fd = ::open(name, flags | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    if (errno != EINTR) {
      error = errno;
      return -1;
    }
  }
}

SpecialFile specialFileOf(const struct stat& status) {
  if (S_ISFIFO(status.st_mode)) return SpecialFile::NamedPipe;
  if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)) return SpecialFile::Device;
  return SpecialFile::None;
}

// What the open descriptor is, when it is a special file.
SpecialFile specialFileOf(int descriptor) {
  struct stat status {};
  return ::fstat(descriptor, &status) == 0 ? specialFileOf(status) : SpecialFile::None;
}

}  // namespace

int openDescriptor(const char* name, OpenMode mode, IoError& error, SpecialFile& special) {
  switch (mode) {
    case OpenMode::Write:
      return openRetrying(name, O_WRONLY | O_CREAT | O_TRUNC, error);
    case OpenMode::Read:
      return openRetrying(name, O_RDONLY, error);
    case OpenMode::ReadUnlessSpecial:
      break;
  }
  // A special file is told by its name first: opening a named pipe, even without waiting, would
  // release a writer that waits for the run, and closing it then would end that writer. What
  // is opened is told again from the descriptor, so that nothing put in its place between the
  // look and the open is read: it is opened without waiting, and without taking a terminal.
  struct stat status {};
  if (::stat(name, &status) == 0) {
    special = specialFileOf(status);
    if (special != SpecialFile::None) return -1;
  }
  const int fd = openRetrying(name, O_RDONLY | O_NONBLOCK | O_NOCTTY, error);
  if (fd < 0) return fd;
  special = specialFileOf(fd);
  if (special != SpecialFile::None) {
    ::close(fd);
    return -1;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    error = errno;
    ::close(fd);
    return -1;
  }
  return fd;
}

IoError closeDescriptor(int descriptor) {
  // A close interrupted by a signal has still released the descriptor on Linux: never retry it.
  return ::close(descriptor) == 0 ? 0 : errno;
}

ReadResult readSome(const File& file, char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t got = ::read(file.descriptor, buffer, size);
    if (got >= 0) return {static_cast<std::size_t>(got), 0};
    if (errno != EINTR) return {0, errno};
  }
}

namespace {

// Why a write that moved `done` bytes failed: its error, or EIO for one that made no progress.
IoError writeFailure(ssize_t done) {
  return done < 0 ? errno : EIO;
}

}  // namespace

IoError writeBytes(int descriptor, const char* bytes, std::size_t size, std::size_t& written) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t moved = ::write(descriptor, bytes + done, size - done);
    if (moved < 0 && errno == EINTR) continue;
    if (moved <= 0) return writeFailure(moved);
    done += static_cast<std::size_t>(moved);
    written += static_cast<std::size_t>(moved);
  }
  return 0;
}

// One writev() for both pieces, so that a long line and its line end still go out together.
IoError writeParts(int descriptor, std::string_view first, std::string_view second,
                   std::size_t& written) {
  iovec parts[2] = {{const_cast<char*>(first.data()), first.size()},
                    {const_cast<char*>(second.data()), second.size()}};
  iovec* next = parts;
  int count = 2;
  while (count > 0 && next->iov_len == 0) {
    ++next;
    --count;
  }
  while (count > 0) {
    const ssize_t done = ::writev(descriptor, next, count);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return writeFailure(done);
    // A short write: skip what went out and hand over the rest.
    auto left = static_cast<std::size_t>(done);
    written += left;
    while (count > 0 && left >= next->iov_len) {
      left -= next->iov_len;
      ++next;
      --count;
    }
    if (count > 0) {
      next->iov_base = static_cast<char*>(next->iov_base) + left;
      next->iov_len -= left;
    }
  }
  return 0;
}

bool cutRegularFile(const File& file, std::uint64_t size) {
  struct stat status {};
  if (::fstat(file.descriptor, &status) != 0) return false;
  if (!S_ISREG(status.st_mode)) return true;
  int result = 0;
  do {
    result = ::ftruncate(file.descriptor, static_cast<off_t>(size));
  } while (result != 0 && errno == EINTR);
  return result == 0;
}

std::size_t regularFileSize(const File& file) {
  struct stat status {};
  if (::fstat(file.descriptor, &status) != 0 || !S_ISREG(status.st_mode)) return 0;
  return static_cast<std::size_t>(status.st_size);
}

void failWritesInsteadOfSignals() {
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace dictsift
