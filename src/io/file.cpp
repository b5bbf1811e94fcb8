#include "io/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <string>

namespace dictsift {
namespace {

File openFile(std::string_view path, int flags) {
  if (!isFileName(path)) return File{};
  const std::string name(path);
  int fd = -1;
  do {
    fd = ::open(name.c_str(), flags | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0 && errno == ENOMEM) throw std::bad_alloc();
  return File{fd};
}

}  // namespace

bool isFileName(std::string_view path) {
  return !path.empty() && path.find('\0') == std::string_view::npos;
}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    if (descriptor >= 0) ::close(descriptor);
    descriptor = other.descriptor;
    other.descriptor = -1;
  }
  return *this;
}

File::~File() {
  if (descriptor >= 0) ::close(descriptor);
}

File openForReading(std::string_view path) {
  return openFile(path, O_RDONLY);
}

File openForWriting(std::string_view path) {
  return openFile(path, O_WRONLY | O_CREAT | O_TRUNC);
}

ssize_t readSome(const File& file, char* buffer, std::size_t size) {
  ssize_t got = 0;
  do {
    got = ::read(file.descriptor, buffer, size);
  } while (got < 0 && errno == EINTR);
  return got < 0 ? -1 : got;
}

ssize_t readSomeAt(const File& file, char* buffer, std::size_t size, std::uint64_t offset) {
  ssize_t got = 0;
  do {
    got = ::pread(file.descriptor, buffer, size, static_cast<off_t>(offset));
  } while (got < 0 && errno == EINTR);
  return got < 0 ? -1 : got;
}

namespace {

// Hands size bytes to the system, retrying short and interrupted writes.
bool writeBytes(const File& file, const char* bytes, std::size_t size, std::size_t& written) {
  while (written < size) {
    const ssize_t done = ::write(file.descriptor, bytes + written, size - written);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return false;  // an error, or a write that makes no progress
    written += static_cast<std::size_t>(done);
  }
  return true;
}

// The same for two pieces too large to copy together, straight from where they are.
bool writeBoth(const File& file, std::string_view first, std::string_view second,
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
    const ssize_t done = ::writev(file.descriptor, next, count);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return false;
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
  return true;
}

}  // namespace

bool writeAll(const File& file, std::string_view first, std::string_view second,
              std::size_t& written) {
  written = 0;
  // A line of a usual size is copied into a buffer that stays in the cache and goes out with one
  // write(): the system then reads memory that is at hand rather than bringing in, page by page,
  // the memory where the line was read into.
  constexpr std::size_t kStaged = 4096;
  if (first.size() + second.size() > kStaged) return writeBoth(file, first, second, written);
  char staged[kStaged];
  std::memcpy(staged, first.data(), first.size());
  std::memcpy(staged + first.size(), second.data(), second.size());
  return writeBytes(file, staged, first.size() + second.size(), written);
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

bool closeFile(File& file) {
  const int fd = file.descriptor;
  file.descriptor = -1;
  // A close interrupted by a signal has still released the descriptor on Linux: never retry it.
  return fd >= 0 && ::close(fd) == 0;
}

}  // namespace dictsift
