#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace dictsift {

// Why an operation on a file failed: the system's error number (an errno value), 0 for none.
// It travels with the result of the call that failed, so that no later call can change it.
using IoError = int;

// An open file descriptor, closed when the handle goes. Every file of a run is reached through
// one of these and the functions below, so that there is one way to read and one to write.
struct File {
  int descriptor = -1;

  File() = default;
  explicit File(int fd) : descriptor(fd) {}
  File(File&& other) noexcept : descriptor(other.descriptor) { other.descriptor = -1; }
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File();

  explicit operator bool() const { return descriptor >= 0; }
};

// What a path to be read names, where reading it could wait or never end: a named pipe waits for
// a writer; a device (a terminal, /dev/stdin, /dev/zero) gives what it gives.
enum class SpecialFile { None, NamedPipe, Device };

// A file just opened, or why it could not be; or, for openForReadingUnlessSpecial, the special
// file that it left unopened. A file to read may also be bytes held in memory in its place (the
// files of a folder that a test makes up), which are then read as the file would be.
struct OpenedFile {
  File file{};
  IoError error = 0;
  SpecialFile special = SpecialFile::None;
  std::optional<std::string_view> held{};
  IoError heldFails = 0;  // held bytes that fail to be read so, as a folder opened to read does
};

// Whether the file is there to read: open, or held in memory.
inline bool isOpen(const OpenedFile& opened) {
  return opened.file || opened.held;
}

// Where the bytes of a file to read come from, as they are read: an open file, from where it
// stands, or bytes held in memory, from `at` on. It reads nothing of its own.
struct Source {
  const File* file = nullptr;
  std::string_view held{};
  std::size_t at = 0;
  IoError fails = 0;  // why reading held bytes fails, where it does
};

// The source of a file opened to read.
inline Source sourceOf(const OpenedFile& opened) {
  return opened.held ? Source{nullptr, *opened.held, 0, opened.heldFails} : Source{&opened.file};
}

// Why path can name no file, without asking the system: ENOENT when it is empty, EINVAL when it
// holds a 0x00 byte (cutting the name short there would name another file); 0 for a file name.
IoError fileNameError(std::string_view path);

// True when path can name a file: fileNameError finds nothing wrong with it.
inline bool isFileName(std::string_view path) {
  return fileNameError(path) == 0;
}

// Whether c separates the folders of a path: '/', and on Windows '\\' too.
constexpr bool isFolderSeparator(char c) {
#if defined(_WIN32)
  return c == '/' || c == '\\';
#else
  return c == '/';
#endif
}

// The byte that ends a text file: nothing after it is read.
inline constexpr char kEndOfFileMark = '\x1A';

// How many of the count bytes read come before an end-of-file mark: count when there is none.
std::size_t bytesBeforeEndMark(const char* bytes, std::size_t count);

// Opens path for reading bytes. A path that is no file name fails with its fileNameError
// without reaching the system. Allocates nothing; throws std::bad_alloc when the system has no
// memory for the open.
OpenedFile openForReading(std::string_view path);

#if defined(_WIN32)
// What a name names when it is a named pipe or a device, told from the name alone, as Windows
// names them (\\.\pipe\..., NUL, CON, COM1 ...); None for any other.
SpecialFile specialFileNamed(std::string_view name);
#endif

// As openForReading, but a named pipe or a device is left unopened, without waiting for it: the
// file is then empty, with no error, and `special` says what it is.
OpenedFile openForReadingUnlessSpecial(std::string_view path);

// Creates path, or empties it if present, for writing bytes; otherwise as openForReading.
OpenedFile openForWriting(std::string_view path);

// The bytes that one read moved (0 at the end of the file), or why it failed.
struct ReadResult {
  std::size_t count = 0;
  IoError error = 0;
};

// Reads up to size bytes, retrying a read interrupted by a signal. A folder, or an I/O error,
// fails.
ReadResult readSome(const File& file, char* buffer, std::size_t size);
ReadResult readSome(Source& source, char* buffer, std::size_t size);

// The block in which the check reads a file and hands on what it makes of it, a piece at a time.
inline constexpr std::size_t kBlockBytes = std::size_t{1} << 16;

// Reads the source to its end, or to `limit` bytes, in blocks of up to `block` bytes, handing each
// to take, which stops the reading by giving false: 0, or why a read failed. The one way a file is
// read in blocks.
IoError readBlocks(Source& source, std::uint64_t limit, std::size_t block,
                   const std::function<bool(std::string_view bytes)>& take);

// Hands first and then second to the system, retrying short and interrupted writes until every
// byte is written; together they take one system call when they fit in 4 KiB. 0, or why it
// failed; how many bytes went out before the failure is in `written`.
IoError writeAll(const File& file, std::string_view first, std::string_view second,
                 std::size_t& written);

// Cuts a regular file back to its first `size` bytes; anything else (a pipe, a device) is left
// as it is. False when the cut failed.
bool cutRegularFile(const File& file, std::uint64_t size);

// The size of the file when it is a regular file; 0 for anything else (a pipe, a device).
std::size_t regularFileSize(const File& file);
std::size_t regularFileSize(const Source& source);

// Closes the file and invalidates the handle: 0, or why the close failed.
IoError closeFile(File& file);

// Makes a write to a closed pipe, or past the file-size limit, fail like any other write, where
// the system would otherwise end the process by a signal; to be called once, at the start.
void failWritesInsteadOfSignals();

}  // namespace dictsift
