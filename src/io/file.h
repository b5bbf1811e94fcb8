#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace dictsift {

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

// True when path can name a file: it is not empty and holds no 0x00 byte. Cutting a name short
// at its 0x00 would name another file.
bool isFileName(std::string_view path);

// Opens path for reading bytes. An invalid File when it cannot be opened, and always for a path
// that holds a 0x00 byte or is empty: such a name is no file name, and cutting it short would
// open another file. Throws std::bad_alloc when the open fails for lack of memory.
File openForReading(std::string_view path);

// Creates path, or empties it if present, for writing bytes; invalid as openForReading is.
File openForWriting(std::string_view path);

// Reads up to size bytes, retrying a read interrupted by a signal. Returns the count read, 0 at
// the end of the file, or -1 when the file cannot be read (a folder, an I/O error).
ssize_t readSome(const File& file, char* buffer, std::size_t size);

// Reads up to size bytes from offset on, without moving the file's position, retrying a read
// interrupted by a signal. The count read, 0 past the end, or -1 when the file cannot be read
// there (a pipe or a device has no offsets).
ssize_t readSomeAt(const File& file, char* buffer, std::size_t size, std::uint64_t offset);

// Hands first and then second to the system, retrying short and interrupted writes until every
// byte is written. False on an error; how many bytes went out before it is in `written`.
bool writeAll(const File& file, std::string_view first, std::string_view second,
              std::size_t& written);

// Cuts a regular file back to its first `size` bytes; anything else (a pipe, a device) is left
// as it is. False when the cut failed.
bool cutRegularFile(const File& file, std::uint64_t size);

// The size of the file when it is a regular file; 0 for anything else (a pipe, a device).
std::size_t regularFileSize(const File& file);

// Closes the file and invalidates the handle; false when the close failed.
bool closeFile(File& file);

}  // namespace dictsift
