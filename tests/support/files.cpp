#include "support/files.h"

#include <sys/mman.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace dictsift::support {

void writeFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::optional<std::string> readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

File fileHolding(std::string_view bytes) {
  File file{memfd_create("test-file", MFD_CLOEXEC)};
  if (!file) throw std::runtime_error("memfd_create failed");
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t wrote = ::write(file.descriptor, bytes.data() + done, bytes.size() - done);
    if (wrote <= 0) throw std::runtime_error("cannot fill the memory file");
    done += static_cast<std::size_t>(wrote);
  }
  if (::lseek(file.descriptor, 0, SEEK_SET) != 0) throw std::runtime_error("lseek failed");
  return file;
}

}  // namespace dictsift::support
