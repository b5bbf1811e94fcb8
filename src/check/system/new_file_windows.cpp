/*
 * Makes a file in the working folder so that its final name appears only after its bytes are
 * flushed. startNewFile creates a temporary, the caller writes to its descriptor, and
 * finishNewFile or replaceWithNewFile commits, closes and moves it; a failed commit or move ends
 * in dropNewFile, which also undoes an abandoned file. Meanwhile the temporary's name sits in a
 * slot of pendingNames, if one is free, shared through atomic flags with the console handler's
 * thread once removeUnfinishedFilesOnSignals has installed it. removeLeftovers deletes temporaries
 * whose process is gone.
 */
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <string>
#include <utility>

#include "check/system/file_id.h"
#include "check/system/new_file.h"
#include "check/system/pending_slots.h"
#include "check/system/temporary_names.h"

// Windows names files from the working folder; a file is made under a temporary name, opened so
// that it can be deleted while open, and moved to its final name without replacing (MoveFileExW
// without MOVEFILE_REPLACE_EXISTING).
namespace dictsift {
namespace {

// A name's bytes, read in the system's code page as every narrow name is, as the wide text the
// system holds.
std::wstring wideName(std::string_view name) {
  // MultiByteToWideChar fails on a length of zero, so an empty name is answered here.
  if (name.empty()) return {};
  const int size = static_cast<int>(name.size());
  // The first call only measures. As the length is passed explicitly, no terminator is counted or
  // written; the wstring keeps its own.
  const int length = ::MultiByteToWideChar(CP_ACP, 0, name.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
  if (length > 0) ::MultiByteToWideChar(CP_ACP, 0, name.data(), size, wide.data(), length);
  return wide;
}

// Folds system errors into errno values, several to one where callers need no difference; one that
// is not listed becomes EIO. Both "exists" codes must give EEXIST, which is how a move or link
// that found its name taken is reported.
IoError errorOf(DWORD error) {
  switch (error) {
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
      return EEXIST;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
      return EACCES;
    case ERROR_WRITE_PROTECT:
      return EROFS;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BUFFER_OVERFLOW:
      return ENAMETOOLONG;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return ENOENT;
    case ERROR_INVALID_NAME:
      return EINVAL;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
    default:
      return EIO;
  }
}

// The temporaries that the console's handler must delete: it runs on a thread of its own.
constexpr std::size_t kPendingSlots = 4;
// The name is a fixed array, so the handler reads it without allocating, and armed says whether it
// may be read.
struct PendingName {
  std::atomic<int> armed{0};
  std::array<wchar_t, MAX_PATH> name{};
};
std::array<PendingName, kPendingSlots> pendingNames;

// With every slot taken the file is still made, but the handler will not know of it. A slot kept
// from an earlier call is set to held before its name changes, so the handler never reads a
// half-written name; arming comes last for the same reason.
void notePending(NewFile& made) {
  if (made.pendingSlot < 0) made.pendingSlot = claimSlot(pendingNames);
  if (made.pendingSlot < 0) return;
  PendingName& pending = pendingNames[static_cast<std::size_t>(made.pendingSlot)];
  pending.armed.store(kSlotHeld);
  const std::wstring wide = wideName(made.temporary);
  // One place is kept for the terminator: at most 259 characters of the 260 are copied.
  const std::size_t size = std::min(wide.size(), pending.name.size() - 1);
  wide.copy(pending.name.data(), size);
  pending.name[size] = L'\0';
  pending.armed.store(kSlotArmed);
}

void clearPending(NewFile& made) {
  if (made.pendingSlot < 0) return;
  pendingNames[static_cast<std::size_t>(made.pendingSlot)].armed.store(kSlotIdle);
  made.pendingSlot = -1;
}

// Runs on the console's own thread while a file may still be open; sharing for deletion in
// startNewFile is what lets DeleteFileW work then.
BOOL WINAPI deletePendingFiles(DWORD event) {
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT || event == CTRL_CLOSE_EVENT) {
    for (PendingName& pending : pendingNames) {
      if (pending.armed.load() == kSlotArmed) ::DeleteFileW(pending.name.data());
    }
  }
  return FALSE;  // the next handler, in the end the system's, ends the process
}

std::string temporaryName(const NewFile& made, unsigned attempt) {
  // Counts across the whole process, so two files started at once by different threads get
  // different names even on the same attempt.
  static std::atomic<unsigned> serial{0};
  return temporaryNameFor("", ::GetCurrentProcessId(), serial.fetch_add(1), attempt,
                          made.ways.replaces ? std::string() : made.name);
}

// Folders count as taken too. The answer may be outdated at once, so it only saves work; the move
// without replacing decides.
bool isTaken(const std::string& name) {
  return ::GetFileAttributesW(wideName(name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

NewFileError failed(NewFileStep step, IoError error) {
  return {step, error};
}

}  // namespace

WorkFolder::~WorkFolder() = default;

WorkFolder openWorkFolder() {
  return {};
}

Ownership ownershipOf(const File& file) {
  struct _stat64 status {};
  if (::_fstat64(file.descriptor, &status) != 0) return {};
  // Windows keeps just a read-only mark, so a writable file reads as 0644 and another as 0444.
  return {.permissions = (status.st_mode & _S_IWRITE) != 0 ? 0644U : 0444U};
}

void takeOwnership(NewFile& /*made*/, const Ownership& /*from*/, bool /*allPermissions*/) {}

NewFileError startNewFile(const WorkFolder& /*folder*/, std::string_view name, unsigned permissions,
                          NewFile& made, NewFileWays ways) {
  // Whatever made still holds from an earlier start is closed and deleted before its fields are
  // overwritten.
  dropNewFile(made);
  if (const IoError error = fileNameError(name)) return failed(NewFileStep::Create, error);
  // Separators and a colon could lead out of the working folder, or to a drive or a stream of
  // another file.
  if (name.find_first_of("/\\:") != std::string_view::npos || name == "." || name == "..") {
    return failed(NewFileStep::Create, EINVAL);
  }
  made.name = std::string(name);
  made.ways = ways;
  if (!ways.replaces && isTaken(made.name)) return failed(NewFileStep::Create, EEXIST);
  // Just the owner's write bit counts: 0644 gives a normal file, 0444 a read-only one.
  const DWORD attributes =
      (permissions & 0200) != 0 ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_READONLY;
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    made.temporary = temporaryName(made, attempt);
    // Shared for deleting, so that the console's handler can remove it while it is open.
    HANDLE handle = ::CreateFileW(wideName(made.temporary).c_str(), GENERIC_WRITE,
                                  FILE_SHARE_DELETE, nullptr, CREATE_NEW, attributes, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      const DWORD error = ::GetLastError();
      // CREATE_NEW never opens an existing file, so a taken name means trying the next; another
      // error would only repeat.
      if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) continue;
      made.temporary.clear();
      return failed(NewFileStep::Create, errorOf(error));
    }
    // On success the descriptor owns the handle, and closing it closes both; on failure the handle
    // is still ours to close.
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
    if (fd < 0) {
      ::CloseHandle(handle);
      ::DeleteFileW(wideName(made.temporary).c_str());
      made.temporary.clear();
      return failed(NewFileStep::Create, EMFILE);
    }
    made.file = File{fd};
    // Noted only once the file is ours: noted earlier, the name could be another's file, which the
    // handler would delete.
    notePending(made);
    return {};
  }
  // The last name tried belongs to someone else's file; left here, it would be deleted by the next
  // dropNewFile.
  made.temporary.clear();
  return failed(NewFileStep::Create, EEXIST);
}

namespace {

NewFileError syncAndClose(NewFile& made) {
  if (::_commit(made.file.descriptor) != 0) {
    // Saved first, since the calls in dropNewFile may change errno.
    const IoError error = errno;
    dropNewFile(made);
    return failed(NewFileStep::Sync, error);
  }
  closeFile(made.file);
  return {};
}

// On success the temporary name is forgotten, so a later dropNewFile deletes nothing; on failure
// the temporary is dropped and the final name stays as it was.
NewFileError moveTemporary(NewFile& made, DWORD flags) {
  if (!::MoveFileExW(wideName(made.temporary).c_str(), wideName(made.name).c_str(),
                     flags | MOVEFILE_WRITE_THROUGH)) {
    const IoError error = errorOf(::GetLastError());
    dropNewFile(made);
    return failed(NewFileStep::Name, error);
  }
  made.temporary.clear();
  clearPending(made);
  return {};
}

}  // namespace

// Without the replacing flag, a file that took the name since startNewFile makes the move fail
// with EEXIST at the Name step.
NewFileError finishNewFile(NewFile& made) {
  if (const NewFileError error = syncAndClose(made)) return error;
  return moveTemporary(made, 0);
}

bool identityAt(const WorkFolder& /*folder*/, std::string_view name, FileId& identity) {
  if (!isFileName(name)) return false;
  // Access 0 asks for the file's information alone, and FILE_FLAG_BACKUP_SEMANTICS lets a folder
  // be opened as well.
  HANDLE handle = ::CreateFileW(wideName(name).c_str(), 0,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION information{};
  const BOOL known = ::GetFileInformationByHandle(handle, &information);
  ::CloseHandle(handle);
  if (!known) return false;
  identity = fileIdOf(information);
  return true;
}

// The handle stays the descriptor's, so it is not closed here.
bool identityOf(const File& file, FileId& identity) {
  // The C runtime gives the descriptor's handle as an integer.
  const auto handle = reinterpret_cast<HANDLE>(  // NOLINT(performance-no-int-to-ptr)
      ::_get_osfhandle(file.descriptor));
  BY_HANDLE_FILE_INFORMATION information{};
  if (handle == INVALID_HANDLE_VALUE || !::GetFileInformationByHandle(handle, &information)) {
    return false;
  }
  identity = fileIdOf(information);
  return true;
}

NewFileError replaceWithNewFile(NewFile& made, const ReplacedFile& expected) {
  if (const NewFileError error = syncAndClose(made)) return error;
  OpenedFile now = openForReading(made.name);
  FileId identity;
  // The identity is compared before the bytes, so a different file is not read. A file that is
  // gone also counts as changed and gives EEXIST.
  const bool same = now.file && identityOf(now.file, identity) && identity == expected.identity &&
                    holdsBytes(now.file, expected.bytes);
  // Closed first: Windows replaces no file that is open.
  if (now.file) closeFile(now.file);
  if (!same) {
    dropNewFile(made);
    return failed(NewFileStep::Name, EEXIST);
  }
  return moveTemporary(made, MOVEFILE_REPLACE_EXISTING);
}

// True means that the file with this identity is no longer under name, so a name that now leads to
// another file is left alone and still gives true.
bool removeIfStill(const WorkFolder& folder, std::string_view name, const FileId& identity) {
  FileId now;
  if (!identityAt(folder, name, now) || now != identity) return true;
  return ::DeleteFileW(wideName(name).c_str()) || ::GetLastError() == ERROR_FILE_NOT_FOUND;
}

// May be called again or on a file never started: each part is skipped when empty. Closing comes
// first, as a deleted file keeps its name until its last handle closes. A temporary that cannot be
// deleted is recorded in leftBehind before its name is cleared.
void dropNewFile(NewFile& made) {
  if (made.file) closeFile(made.file);
  if (!made.temporary.empty() && !::DeleteFileW(wideName(made.temporary).c_str()) &&
      ::GetLastError() != ERROR_FILE_NOT_FOUND) {
    made.leftBehind.push_back(made.temporary);
  }
  made.temporary.clear();
  made.reserved.clear();
  clearPending(made);
}

// CreateHardLinkW does not replace, so an existing link name gives EEXIST.
IoError makeLink(const WorkFolder& /*folder*/, std::string_view target, std::string_view link) {
  if (!isFileName(target) || !isFileName(link)) return EINVAL;
  if (!::CreateHardLinkW(wideName(link).c_str(), wideName(target).c_str(), nullptr)) {
    return errorOf(::GetLastError());
  }
  return 0;
}

IoError renameWithoutReplacing(const WorkFolder& /*folder*/, std::string_view from,
                               std::string_view to) {
  if (!isFileName(from) || !isFileName(to)) return EINVAL;
  if (!::MoveFileExW(wideName(from).c_str(), wideName(to).c_str(), MOVEFILE_WRITE_THROUGH)) {
    return errorOf(::GetLastError());
  }
  return 0;
}

// Names are gathered before any is deleted, so the search does not run over a folder that is
// changing under it. The pattern is a coarse filter; temporaryOf decides, which is why its result
// can be dereferenced in the second loop.
std::vector<std::string> removeLeftovers(const WorkFolder& /*folder*/) {
  std::vector<std::string> removed;
  WIN32_FIND_DATAA found{};
  HANDLE search = ::FindFirstFileA("dictsift-*.part", &found);
  if (search == INVALID_HANDLE_VALUE) return removed;
  std::vector<std::string> names;
  do {
    if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0 &&
        temporaryOf("", found.cFileName)) {
      names.emplace_back(found.cFileName);
    }
  } while (::FindNextFileA(search, &found));
  ::FindClose(search);
  for (const std::string& name : names) {
    const auto process = static_cast<DWORD>(temporaryOf("", name)->process);
    // A process that runs, or that this one may not look at, may still be making it.
    HANDLE running = ::OpenProcess(SYNCHRONIZE, FALSE, process);
    // OpenProcess gives this error for an id that no process has. Access denied means the process
    // exists, so its file is kept; so is one whose id has since been given to another process.
    const bool gone = running == nullptr && ::GetLastError() == ERROR_INVALID_PARAMETER;
    if (running != nullptr) ::CloseHandle(running);
    if (gone && process != ::GetCurrentProcessId() && ::DeleteFileA(name.c_str())) {
      removed.push_back(name);
    }
  }
  return removed;
}

void removeUnfinishedFilesOnSignals() {
  ::SetConsoleCtrlHandler(deletePendingFiles, TRUE);
}

}  // namespace dictsift
