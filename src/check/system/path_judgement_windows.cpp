#include <windows.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

#include "check/system/path_judgement.h"
#include "io/file.h"

// Windows names a file by its volume and its index on it; it has no links to follow that a
// dictionary would use, and its devices are reached by reserved names such as NUL and CON.
namespace dictsift {
namespace {

WriteJudgement fails(int error) {
  return {.target = WriteTarget::Fails, .error = error};
}

// Which file the information is of: its volume and its index there.
FileId idOf(const BY_HANDLE_FILE_INFORMATION& information) {
  return {information.dwVolumeSerialNumber,
          (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow};
}

// The folder in which name would be created.
std::string folderOf(const std::string& name) {
  const std::size_t slash = name.find_last_of("/\\");
  if (slash == std::string::npos) return ".";
  return slash == 0 ? name.substr(0, 1) : name.substr(0, slash);
}

}  // namespace

std::optional<FileId> fileIdOf(std::string_view path) {
  if (!isFileName(path)) return std::nullopt;
  const std::string name(path);
  HANDLE handle =
      ::CreateFileA(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION information{};
  const BOOL known = ::GetFileInformationByHandle(handle, &information);
  ::CloseHandle(handle);
  if (!known) return std::nullopt;
  return idOf(information);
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
  return idOf(information);
}

// Windows looks names up without their case, unless a folder is set otherwise.
bool foldersIgnoreCaseByDefault() {
  return true;
}

bool isLinked(std::string_view path) {
  const std::string name(path);
  const DWORD attributes = ::GetFileAttributesA(name.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    return true;
  }
  const HANDLE file =
      ::CreateFileA(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION information{};
  const bool linked =
      ::GetFileInformationByHandle(file, &information) != 0 && information.nNumberOfLinks > 1;
  ::CloseHandle(file);
  return linked;
}

WriteJudgement judgeWrite(std::string_view path) {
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

}  // namespace dictsift
