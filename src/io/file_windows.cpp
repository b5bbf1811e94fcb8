#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <climits>
#include <string>

#include "io/descriptor.h"
#include "io/file.h"

// The files of a run through the C runtime's descriptors, always in binary mode: the program
// applies its own line-end rules, and no byte may be translated on the way in or out.
namespace dictsift {
namespace {

// NUL, CON, PRN, AUX, COM1..9 and LPT1..9, in any case, with any extension: devices.
bool isDeviceName(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
  name = name.substr(0, name.find('.'));
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  constexpr std::array<std::string_view, 6> kDevices{"NUL", "CON",    "PRN",
                                                     "AUX", "CONIN$", "CONOUT$"};
  if (std::find(kDevices.begin(), kDevices.end(), name) != kDevices.end()) return true;
  return name.size() == 4 && (name.starts_with("COM") || name.starts_with("LPT")) &&
         name[3] >= '1' && name[3] <= '9';
}

}  // namespace

SpecialFile specialFileNamed(std::string_view path) {
  if (!isFileName(path)) return SpecialFile::None;
  // One spelling for the many that name the same thing: backslashes, small letters.
  std::string name(path);
  std::replace(name.begin(), name.end(), '/', '\\');
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // \\.\pipe\, \\?\pipe\ and a pipe of another machine, \\host\pipe\.
  if (name.starts_with("\\\\")) {
    const std::size_t host = name.find('\\', 2);
    if (host != std::string::npos && name.compare(host, 6, "\\pipe\\") == 0) {
      return SpecialFile::NamedPipe;
    }
    if (name.starts_with("\\\\.\\") || name.starts_with("\\\\?\\")) {
      return isDeviceName(name) ? SpecialFile::Device : SpecialFile::None;
    }
  }
  return isDeviceName(name) ? SpecialFile::Device : SpecialFile::None;
}

int openDescriptor(const char* name, OpenMode mode, IoError& error, SpecialFile& special) {
  if (mode == OpenMode::ReadUnlessSpecial) {
    special = specialFileNamed(name);
    if (special != SpecialFile::None) return -1;
  }
  // The name goes to the system as the narrow bytes it is, as the C runtime hands any narrow
  // name on.
  const int flags = mode == OpenMode::Write ? _O_WRONLY | _O_CREAT | _O_TRUNC : _O_RDONLY;
  const int fd = ::_open(name, flags | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
  if (fd < 0) {
    error = errno;
    // The C runtime refuses a folder as it refuses a file it may not open: say which it is.
    struct _stat64 status {};
    if (error == EACCES && ::_stat64(name, &status) == 0 && (status.st_mode & _S_IFDIR) != 0) {
      error = EISDIR;
    }
  }
  return fd;
}

IoError closeDescriptor(int descriptor) {
  return ::_close(descriptor) == 0 ? 0 : errno;
}

ReadResult readSome(const File& file, char* buffer, std::size_t size) {
  const auto chunk = static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX));
  const int got = ::_read(file.descriptor, buffer, chunk);
  if (got >= 0) return {static_cast<std::size_t>(got), 0};
  return {0, errno};
}

IoError writeBytes(int descriptor, const char* bytes, std::size_t size, std::size_t& written) {
  std::size_t done = 0;
  while (done < size) {
    const auto chunk = static_cast<unsigned>(std::min<std::size_t>(size - done, INT_MAX));
    const int moved = ::_write(descriptor, bytes + done, chunk);
    if (moved < 0) return errno;
    if (moved == 0) return EIO;
    done += static_cast<std::size_t>(moved);
    written += static_cast<std::size_t>(moved);
  }
  return 0;
}

// Windows has no gathering write: one piece after the other.
IoError writeParts(int descriptor, std::string_view first, std::string_view second,
                   std::size_t& written) {
  if (const IoError error = writeBytes(descriptor, first.data(), first.size(), written)) {
    return error;
  }
  return writeBytes(descriptor, second.data(), second.size(), written);
}

bool cutRegularFile(const File& file, std::uint64_t size) {
  struct _stat64 status {};
  if (::_fstat64(file.descriptor, &status) != 0) return false;
  if ((status.st_mode & _S_IFMT) != _S_IFREG) return true;
  return ::_chsize_s(file.descriptor, static_cast<long long>(size)) == 0;
}

std::size_t regularFileSize(const File& file) {
  struct _stat64 status {};
  if (::_fstat64(file.descriptor, &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG) {
    return 0;
  }
  return static_cast<std::size_t>(status.st_size);
}

// Windows ends no process for a write to a closed pipe or past a size limit: the write fails.
void failWritesInsteadOfSignals() {}

}  // namespace dictsift
