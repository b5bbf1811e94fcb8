#include "io/file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <new>
#include <string>

#include "io/descriptor.h"

namespace dictsift {
namespace {

// The most bytes of a path that the systems take, its closing 0x00 included (PATH_MAX on
// Linux): a longer one fails with ENAMETOOLONG whoever opens it.
constexpr std::size_t kPathRoom = 4096;

// The path as a 0x00-ended name on the stack, so that opening the output needs no memory; or why
// it can name no file.
IoError nameOf(std::string_view path, std::array<char, kPathRoom>& name) {
  if (const IoError error = fileNameError(path)) return error;
  if (path.size() >= kPathRoom) return ENAMETOOLONG;
  std::memcpy(name.data(), path.data(), path.size());
  name[path.size()] = '\0';
  return 0;
}

OpenedFile openFile(std::string_view path, OpenMode mode) {
  std::array<char, kPathRoom> name;
  if (const IoError error = nameOf(path, name)) return {File{}, error};
  IoError error = 0;
  SpecialFile special = SpecialFile::None;
  const int fd = openDescriptor(name.data(), mode, error, special);
  if (fd >= 0) return {File{fd}, 0};
  if (error == ENOMEM) throw std::bad_alloc();
  return {File{}, error, special};
}

}  // namespace

IoError fileNameError(std::string_view path) {
  if (path.empty()) return ENOENT;
  return path.find('\0') == std::string_view::npos ? 0 : EINVAL;
}

std::size_t bytesBeforeEndMark(const char* bytes, std::size_t count) {
  const void* mark = std::memchr(bytes, kEndOfFileMark, count);
  return mark == nullptr ? count : static_cast<std::size_t>(static_cast<const char*>(mark) - bytes);
}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    if (descriptor >= 0) closeDescriptor(descriptor);
    descriptor = other.descriptor;
    other.descriptor = -1;
  }
  return *this;
}

File::~File() {
  if (descriptor >= 0) closeDescriptor(descriptor);
}

OpenedFile openForReading(std::string_view path) {
  return openFile(path, OpenMode::Read);
}

OpenedFile openForReadingUnlessSpecial(std::string_view path) {
  return openFile(path, OpenMode::ReadUnlessSpecial);
}

OpenedFile openForWriting(std::string_view path) {
  return openFile(path, OpenMode::Write);
}

IoError writeAll(const File& file, std::string_view first, std::string_view second,
                 std::size_t& written) {
  written = 0;
  // A line of a usual size is copied into a buffer that stays in the cache and goes out with one
  // system call: the system then reads memory that is at hand rather than bringing in, page by
  // page, the memory where the line was read into.
  constexpr std::size_t kStaged = 4096;
  if (first.size() + second.size() > kStaged) {
    return writeParts(file.descriptor, first, second, written);
  }
  std::array<char, kStaged> staged;
  // An empty view may point nowhere, which memcpy must not be given.
  if (!first.empty()) std::memcpy(staged.data(), first.data(), first.size());
  if (!second.empty()) std::memcpy(staged.data() + first.size(), second.data(), second.size());
  return writeBytes(file.descriptor, staged.data(), first.size() + second.size(), written);
}

ReadResult readSome(Source& source, char* buffer, std::size_t size) {
  if (source.file != nullptr) return readSome(*source.file, buffer, size);
  if (source.fails != 0) return {0, source.fails};
  const std::size_t count = std::min(size, source.held.size() - source.at);
  if (count > 0) std::memcpy(buffer, source.held.data() + source.at, count);
  source.at += count;
  return {count, 0};
}

std::size_t regularFileSize(const Source& source) {
  return source.file != nullptr ? regularFileSize(*source.file) : source.held.size();
}

IoError readBlocks(Source& source, std::uint64_t limit, std::size_t block,
                   const std::function<bool(std::string_view bytes)>& take) {
  std::string bytes(block, '\0');
  while (limit > 0) {
    const ReadResult read = readSome(
        source, bytes.data(), static_cast<std::size_t>(std::min<std::uint64_t>(block, limit)));
    if (read.error != 0) return read.error;
    if (read.count == 0 || !take(std::string_view(bytes).substr(0, read.count))) break;
    limit -= read.count;
  }
  return 0;
}

IoError closeFile(File& file) {
  const int fd = file.descriptor;
  file.descriptor = -1;
  return fd < 0 ? EBADF : closeDescriptor(fd);
}

}  // namespace dictsift
