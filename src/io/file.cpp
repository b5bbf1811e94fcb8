#include "io/file.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <new>

#include "io/descriptor.h"

namespace dictsift {
namespace {

// The most bytes of a path that the systems take, its closing 0x00 included (PATH_MAX on
// Linux): a longer one fails with ENAMETOOLONG whoever opens it.
constexpr std::size_t kPathRoom = 4096;

OpenedFile openFile(std::string_view path, bool forWriting) {
  if (path.empty()) return {File{}, ENOENT};
  if (!isFileName(path)) return {File{}, EINVAL};
  if (path.size() >= kPathRoom) return {File{}, ENAMETOOLONG};
  // The name is built on the stack: opening the output must not need memory.
  std::array<char, kPathRoom> name;
  std::memcpy(name.data(), path.data(), path.size());
  name[path.size()] = '\0';
  IoError error = 0;
  const int fd = openDescriptor(name.data(), forWriting, error);
  if (fd >= 0) return {File{fd}, 0};
  if (error == ENOMEM) throw std::bad_alloc();
  return {File{}, error};
}

}  // namespace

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
  return openFile(path, false);
}

OpenedFile openForWriting(std::string_view path) {
  return openFile(path, true);
}

IoError closeFile(File& file) {
  const int fd = file.descriptor;
  file.descriptor = -1;
  return fd < 0 ? EBADF : closeDescriptor(fd);
}

}  // namespace dictsift
