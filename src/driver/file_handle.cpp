#include "driver/file_handle.h"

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
  if (std::fwrite(line.data(), 1, line.size(), file) != line.size()) return false;
  if (std::fwrite("\r\n", 1, 2, file) != 2) return false;
  return std::fflush(file) == 0;
}

bool closeFile(FileHandle& file) {
  std::FILE* raw = file.release();
  return raw != nullptr && std::fclose(raw) == 0;
}

}  // namespace dictsift
