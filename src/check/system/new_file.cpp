#include "check/system/new_file.h"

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
      pendingSlot(std::exchange(other.pendingSlot, -1)) {
  other.temporary.clear();
  other.reserved.clear();
}

NewFile::~NewFile() {
  dropNewFile(*this);
}

NewFileError writeNewFile(NewFile& made, std::string_view bytes) {
  std::size_t written = 0;
  if (const IoError error = writeAll(made.file, bytes, {}, written)) {
    return {NewFileStep::Write, error};
  }
  return {};
}

}  // namespace dictsift
