#include "check/system/new_file.h"

#include <string>
#include <utility>

// What every system's new file shares; the system calls are in new_file_posix.cpp and
// new_file_windows.cpp.
namespace dictsift {

WorkFolder::WorkFolder(WorkFolder&& other) noexcept
    : descriptor(std::exchange(other.descriptor, -1)), error(other.error) {}

NewFile::NewFile(NewFile&& other) noexcept
    : file(std::move(other.file)),
      folder(other.folder),
      name(std::move(other.name)),
      temporary(std::move(other.temporary)),
      reserved(std::move(other.reserved)),
      ways(other.ways),
      pendingSlot(std::exchange(other.pendingSlot, -1)),
      leftBehind(std::move(other.leftBehind)) {
  other.temporary.clear();
  other.reserved.clear();
}

NewFile::~NewFile() {
  dropNewFile(*this);
}

bool holdsBytes(const File& file, std::string_view bytes) {
  constexpr std::size_t kBlockBytes = 4096;
  std::string block(kBlockBytes, '\0');
  std::size_t at = 0;
  for (;;) {
    const ReadResult read = readSome(file, block.data(), block.size());
    if (read.error != 0) return false;
    if (read.count == 0) return at == bytes.size();
    if (bytes.substr(at, read.count) != std::string_view(block).substr(0, read.count)) return false;
    at += read.count;
  }
}

NewFileError writeNewFile(NewFile& made, std::string_view bytes) {
  std::size_t written = 0;
  if (const IoError error = writeAll(made.file, bytes, {}, written)) {
    return {NewFileStep::Write, error};
  }
  return {};
}

}  // namespace dictsift
