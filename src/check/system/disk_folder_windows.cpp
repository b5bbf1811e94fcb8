#include <windows.h>

#include <cerrno>
#include <optional>
#include <string>

#include "check/system/disk_folder.h"
#include "check/system/file_id.h"

// Windows names a file by its volume and its index on it; it has no links to follow that a
// dictionary would use, and its devices are reached by reserved names such as NUL and CON.
namespace dictsift {
namespace {

WriteJudgement fails(int error) {
  return {.target = WriteTarget::Fails, .error = error};
}

// The file at name, opened for nothing but its information; nothing when it cannot be.
std::optional<BY_HANDLE_FILE_INFORMATION> informationOf(const std::string& name) {
  const HANDLE handle =
      ::CreateFileA(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION information{};
  const BOOL known = ::GetFileInformationByHandle(handle, &information);
  ::CloseHandle(handle);
  if (!known) return std::nullopt;
  return information;
}

}  // namespace

std::optional<std::string> linkTargetOf(std::string_view /*path*/) {
  return std::nullopt;
}

PathFacts DiskFolder::factsOf(std::string_view path) const {
  PathFacts facts;
  if (!isFileName(path)) return facts;
  if (specialFileNamed(path) != SpecialFile::None) {
    facts.kind = PathKind::Device;
    return facts;
  }
  const std::string name(path);
  const DWORD attributes = ::GetFileAttributesA(name.c_str());
  const std::optional<BY_HANDLE_FILE_INFORMATION> information = informationOf(name);
  if (attributes == INVALID_FILE_ATTRIBUTES || !information) return facts;
  facts.kind = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? PathKind::Folder : PathKind::File;
  facts.id = fileIdOf(*information);
  if (facts.kind == PathKind::File) {
    facts.size = (std::uint64_t{information->nFileSizeHigh} << 32) | information->nFileSizeLow;
  }
  facts.linked =
      (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 || information->nNumberOfLinks > 1;
  return facts;
}

WriteJudgement DiskFolder::judgeWrite(std::string_view path) const {
  if (const IoError error = fileNameError(path)) return fails(error);
  if (specialFileNamed(path) == SpecialFile::Device) return {.target = WriteTarget::Device};
  const std::string name(path);
  const DWORD attributes = ::GetFileAttributesA(name.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return fails(EACCES);
    // Creating over a file denies a read-only one, and a hidden or system one too.
    constexpr DWORD kRefused =
        FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    if ((attributes & kRefused) != 0) return fails(EACCES);
    return {.target = WriteTarget::Emptied};
  }
  const DWORD folder = ::GetFileAttributesA(folderOf(name).c_str());
  if (folder == INVALID_FILE_ATTRIBUTES || (folder & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    return fails(ENOENT);
  }
  return {.target = WriteTarget::Created};
}

// Windows looks names up without their case, unless a folder is set otherwise.
bool foldersIgnoreCaseByDefault() {
  return true;
}

std::optional<FileId> fileIdOfStream(OutputStream stream) {
  const HANDLE handle =
      ::GetStdHandle(stream == OutputStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr ||
      ::GetFileType(handle) != FILE_TYPE_DISK) {
    return std::nullopt;
  }
  BY_HANDLE_FILE_INFORMATION information{};
  if (!::GetFileInformationByHandle(handle, &information)) return std::nullopt;
  return fileIdOf(information);
}

}  // namespace dictsift
