#include "driver/file_handle.h"

#include <sys/uio.h>

#include <cerrno>
#include <new>
#include <string>

namespace dictsift {
namespace {

FileHandle openFile(std::string_view path, const char* mode) {
  if (path.find('\0') != std::string_view::npos) return {};
  const std::string name(path);
  errno = 0;
  FileHandle file{std::fopen(name.c_str(), mode)};
  if (!file && errno == ENOMEM) throw std::bad_alloc();
  return file;
}

}  // namespace

FileHandle openForReading(std::string_view path) {
  return openFile(path, "rb");
}

FileHandle openForWriting(std::string_view path) {
  return openFile(path, "wb");
}

bool writeLine(std::FILE* file, std::string_view line) {
  // One hand-over per line, straight to the descriptor: the stream's buffer is never used for
  // writing, so nothing waits in it.
  static constexpr char kLineEnd[] = "\r\n";
  iovec parts[2] = {{const_cast<char*>(line.data()), line.size()},
                    {const_cast<char*>(kLineEnd), 2}};
  iovec* next = parts;
  int count = 2;
  while (count > 0) {
    const ssize_t written = writev(fileno(file), next, count);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // A short write: skip what went out and hand over the rest.
    auto done = static_cast<std::size_t>(written);
    while (count > 0 && done >= next->iov_len) {
      done -= next->iov_len;
      ++next;
      --count;
    }
    if (count > 0) {
      next->iov_base = static_cast<char*>(next->iov_base) + done;
      next->iov_len -= done;
    }
  }
  return true;
}

bool closeFile(FileHandle& file) {
  std::FILE* raw = file.release();
  return raw != nullptr && std::fclose(raw) == 0;
}

}  // namespace dictsift
