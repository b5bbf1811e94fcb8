#include "driver/file_handle.h"

#include <cerrno>
#include <new>

namespace dictsift {
namespace {

FileHandle openFile(const ByteString& path, const char* mode) {
  if (path.find('\0') != ByteString::npos) return {};
  errno = 0;
  FileHandle file{std::fopen(path.c_str(), mode)};
  if (!file && errno == ENOMEM) throw std::bad_alloc();
  return file;
}

}  // namespace

FileHandle openForReading(const ByteString& path) {
  return openFile(path, "rb");
}

FileHandle openForWriting(const ByteString& path) {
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

std::optional<ByteString> readWholeFile(std::FILE* file) {
  ByteString content;
  char chunk[4096];
  std::size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) content.append(chunk, got);
  if (std::ferror(file)) return std::nullopt;
  return content;
}

}  // namespace dictsift
