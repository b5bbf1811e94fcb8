#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "check/system/file_id.h"
#include "check/system/new_file.h"
#include "check/system/pending_slots.h"
#include "check/system/temporary_names.h"

namespace dictsift {
namespace {

// The names that a signal must remove: a temporary and a reserved final name for each file being
// made. A signal handler can reach nothing else, so these few slots are the one piece of state
// the process shares; a slot is written whole before it is armed, and disarmed before it changes.
constexpr std::size_t kNameRoom = 256;  // NAME_MAX and its 0x00
struct PendingNames {
  std::atomic<int> armed{0};
  int folder = -1;
  std::array<char, kNameRoom> temporary{};
  std::array<char, kNameRoom> reserved{};
};
constexpr std::size_t kPendingSlots = 4;
std::array<PendingNames, kPendingSlots> pendingNames;

void copyName(std::array<char, kNameRoom>& to, const std::string& name) {
  const std::size_t size = std::min(name.size(), kNameRoom - 1);
  std::memcpy(to.data(), name.data(), size);
  to[size] = '\0';
}

// The signals whose handler removes what is unfinished, held back for as long as it lives: a
// name is made and noted for the handler with none of them between the two, so that none can
// find a name made but not yet noted, or a name noted that is already the finished file's.
struct HeldSignals {
  sigset_t before{};
  HeldSignals() {
    sigset_t held;
    sigemptyset(&held);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&held, signal);
    ::sigprocmask(SIG_BLOCK, &held, &before);
  }
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;
  ~HeldSignals() { ::sigprocmask(SIG_SETMASK, &before, nullptr); }
};

// Records the names that a signal must remove for this file, as they are now.
void notePending(NewFile& made) {
  const HeldSignals held;  // else the handler would pass over the slot while it changes
  if (made.pendingSlot < 0) made.pendingSlot = claimSlot(pendingNames);
  if (made.pendingSlot < 0) return;
  PendingNames& pending = pendingNames[static_cast<std::size_t>(made.pendingSlot)];
  pending.armed.store(kSlotHeld);  // the handler passes it over while it changes
  pending.folder = made.folder;
  copyName(pending.temporary, made.temporary);
  copyName(pending.reserved, made.reserved);
  pending.armed.store(kSlotArmed);
}

void clearPending(NewFile& made) {
  if (made.pendingSlot < 0) return;
  pendingNames[static_cast<std::size_t>(made.pendingSlot)].armed.store(kSlotIdle);
  made.pendingSlot = -1;
}

extern "C" void removePendingAndEnd(int signal) {
  for (PendingNames& pending : pendingNames) {
    if (pending.armed.load() != kSlotArmed) continue;
    if (pending.temporary[0] != '\0') ::unlinkat(pending.folder, pending.temporary.data(), 0);
    if (pending.reserved[0] != '\0') ::unlinkat(pending.folder, pending.reserved.data(), 0);
  }
  // The handler was reset to the default as it was entered, and the signal is not held back
  // within it: raised again, it ends the process as it would have.
  ::raise(signal);
}

// Removes a name of the file's own; one the folder will not let go is noted.
void removeOwn(NewFile& made, const std::string& name) {
  if (::unlinkat(made.folder, name.c_str(), 0) != 0 && errno != ENOENT) {
    made.leftBehind.push_back(name);
  }
}

// A name of the file's own in the folder while it is made: hidden, and no name a run uses. It
// records the name it is to take, which may be reserved for it, but not that of a file it
// replaces, which is never reserved: a later --fix then never takes that file for a reservation.
std::string temporaryName(const NewFile& made, unsigned attempt) {
  static std::atomic<unsigned> serial{0};
  return temporaryNameFor(".", static_cast<unsigned long>(::getpid()), serial.fetch_add(1), attempt,
                          made.ways.replaces ? std::string() : made.name);
}

// What name in folder is, not following a link; false when nothing is there.
bool identityIn(int folder, const std::string& name, FileId& identity) {
  struct stat status {};
  if (::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) return false;
  identity = fileIdOf(status);
  return true;
}

bool isTaken(int folder, const std::string& name) {
  FileId ignored;
  return identityIn(folder, name, ignored);
}

// Whether name in folder is still the open file.
bool sameFileAs(int folder, const std::string& name, const File& file) {
  FileId atName;
  FileId opened;
  return identityIn(folder, name, atName) && identityOf(file, opened) && atName == opened;
}

NewFileError failed(NewFileStep step, IoError error) {
  return {step, error};
}

// Whether the file system refuses a way of naming a file, rather than the call failing.
bool isRefusedWay(int error) {
  return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP || error == EPERM ||
         error == EXDEV || error == EMLINK;
}

// A file with no name in the folder, where the system makes one.
int openUnnamed(int folder, unsigned permissions, IoError& error) {
  for (;;) {
    const int fd = ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, permissions);
    if (fd >= 0) return fd;
    if (errno != EINTR) {
      error = errno;
      return -1;
    }
  }
}

// A temporary of its own name, created anew.
int openNamed(const NewFile& made, unsigned permissions, std::string& name, IoError& error) {
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    name = temporaryName(made, attempt);
    const int fd =
        ::openat(made.folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, permissions);
    if (fd >= 0) return fd;
    if (errno == EINTR || errno == EEXIST) continue;
    error = errno;
    name.clear();
    return -1;
  }
  error = EEXIST;
  name.clear();
  return -1;
}

// Links a file with no name in at name: never over a file.
IoError linkUnnamed(const NewFile& made, const std::string& name) {
  if (::linkat(made.file.descriptor, "", made.folder, name.c_str(), AT_EMPTY_PATH) == 0) return 0;
  // Without the right to link a descriptor, its entry in /proc does the same.
  char path[64];
  std::snprintf(path, sizeof path, "/proc/self/fd/%d", made.file.descriptor);
  if (::linkat(AT_FDCWD, path, made.folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
  return errno;
}

// The final name reserved empty, then the temporary renamed over the reservation once both are
// checked to be still the ones made: for file systems that neither rename without replacing nor
// link.
IoError nameThroughReservation(NewFile& made) {
  const HeldSignals held;
  const int reservation =
      ::openat(made.folder, made.name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (reservation < 0) return errno;
  File reserved{reservation};
  made.reserved = made.name;
  notePending(made);
  // A reservation that something put another file in place of is that file's now: it is never
  // removed as ours, nor is the temporary renamed over it.
  if (!sameFileAs(made.folder, made.name, reserved)) {
    made.reserved.clear();
    notePending(made);
    return EEXIST;
  }
  // Likewise a temporary put in place of ours is left as it is; the reservation is removed.
  if (!sameFileAs(made.folder, made.temporary, made.file)) {
    made.temporary.clear();
    notePending(made);
    return EEXIST;
  }
  if (::renameat(made.folder, made.temporary.c_str(), made.folder, made.name.c_str()) != 0) {
    return errno;
  }
  made.temporary.clear();
  made.reserved.clear();
  notePending(made);
  return 0;
}

// renameat2 with RENAME_NOREPLACE where the system has it; where it has not (the browser's), a way
// refused, as some file systems refuse it.
int renameNoReplace(int fromFolder, const char* from, int toFolder, const char* to) {
#if defined(RENAME_NOREPLACE)
  return ::renameat2(fromFolder, from, toFolder, to, RENAME_NOREPLACE);
#else
  (void)fromFolder, (void)from, (void)toFolder, (void)to;
  errno = EINVAL;
  return -1;
#endif
}

// Gives the temporary its final name without replacing what may be there.
IoError nameTemporary(NewFile& made) {
  if (made.ways.noReplaceRename) {
    if (renameNoReplace(made.folder, made.temporary.c_str(), made.folder, made.name.c_str()) == 0) {
      made.temporary.clear();
      return 0;
    }
    if (!isRefusedWay(errno)) return errno;
  }
  if (made.ways.hardLink) {
    if (::linkat(made.folder, made.temporary.c_str(), made.folder, made.name.c_str(), 0) == 0) {
      removeOwn(made, made.temporary);
      made.temporary.clear();
      return 0;
    }
    if (!isRefusedWay(errno)) return errno;
  }
  return nameThroughReservation(made);
}

NewFileError syncFile(NewFile& made) {
  while (::fsync(made.file.descriptor) != 0) {
    if (errno != EINTR) return failed(NewFileStep::Sync, errno);
  }
  return {};
}

// The folder's entries reach the disk too, so that the name stands after a power loss.
void syncFolder(int folder) {
  ::fsync(folder);
}

// The file given a name of its own in the folder, where it has none yet.
IoError nameUnnamed(NewFile& made) {
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    const std::string name = temporaryName(made, attempt);
    const HeldSignals held;
    const IoError error = linkUnnamed(made, name);
    if (error == 0) {
      made.temporary = name;
      notePending(made);
      return 0;
    }
    if (error != EEXIST) return error;
  }
  return EEXIST;
}

// The end of naming a file: dropped when naming failed, otherwise its folder synced and the file
// closed, with nothing left for a signal to remove.
NewFileError settled(NewFile& made, IoError error) {
  if (error != 0) {
    dropNewFile(made);
    return failed(NewFileStep::Name, error);
  }
  syncFolder(made.folder);
  clearPending(made);
  closeFile(made.file);
  return {};
}

}  // namespace

WorkFolder::~WorkFolder() {
  if (descriptor >= 0) ::close(descriptor);
}

WorkFolder openWorkFolder() {
  WorkFolder folder;
  folder.descriptor = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder.descriptor < 0) folder.error = errno;
  return folder;
}

Ownership ownershipOf(const File& file) {
  struct stat status {};
  if (::fstat(file.descriptor, &status) != 0) return {};
  return {status.st_uid, status.st_gid, status.st_mode & 0777, true};
}

void takeOwnership(NewFile& made, const Ownership& from, bool allPermissions) {
  if (!from.known || !made.file) return;
  const Ownership now = ownershipOf(made.file);
  if (now.known && (now.user != from.user || now.group != from.group)) {
    // A user who may not give the file away may still give it a group of their own.
    if (::fchown(made.file.descriptor, from.user, from.group) != 0) {
      ::fchown(made.file.descriptor, static_cast<uid_t>(-1), from.group);
    }
  }
  // After the owner, which may clear bits as it changes.
  if (allPermissions) ::fchmod(made.file.descriptor, from.permissions);
}

NewFileError startNewFile(const WorkFolder& folder, std::string_view name, unsigned permissions,
                          NewFile& made, NewFileWays ways) {
  dropNewFile(made);
  if (const IoError error = fileNameError(name)) return failed(NewFileStep::Create, error);
  if (name.find('/') != std::string_view::npos || name == "." || name == "..") {
    return failed(NewFileStep::Create, EINVAL);
  }
  if (name.size() >= kNameRoom) return failed(NewFileStep::Create, ENAMETOOLONG);
  if (folder.descriptor < 0)
    return failed(NewFileStep::Create, folder.error ? folder.error : EBADF);
  made.folder = folder.descriptor;
  made.name = std::string(name);
  made.ways = ways;
  if (!ways.replaces && isTaken(made.folder, made.name)) return failed(NewFileStep::Create, EEXIST);
  permissions &= 0666;
  IoError error = 0;
  int fd = -1;
  if (ways.unnamed) {
    fd = openUnnamed(made.folder, permissions, error);
    if (fd < 0 && error != EOPNOTSUPP && error != EISDIR && error != EINVAL) {
      return failed(NewFileStep::Create, error);
    }
  }
  if (fd < 0) {
    error = 0;
    const HeldSignals held;
    fd = openNamed(made, permissions, made.temporary, error);
    if (fd < 0) return failed(NewFileStep::Create, error);
    notePending(made);
  }
  made.file = File{fd};
  return {};
}

NewFileError finishNewFile(NewFile& made) {
  if (const NewFileError error = syncFile(made)) return error;
  IoError error = 0;
  if (made.temporary.empty()) {
    error = linkUnnamed(made, made.name);
    // Where the system makes unnamed files but will not link this one in, through a name.
    if (error != 0 && error != EEXIST && isRefusedWay(error)) {
      error = nameUnnamed(made);
      if (error == 0) error = nameTemporary(made);
    }
  } else {
    error = nameTemporary(made);
  }
  return settled(made, error);
}

bool identityAt(const WorkFolder& folder, std::string_view name, FileId& identity) {
  return isFileName(name) && identityIn(folder.descriptor, std::string(name), identity);
}

bool identityOf(const File& file, FileId& identity) {
  struct stat status {};
  if (::fstat(file.descriptor, &status) != 0) return false;
  identity = fileIdOf(status);
  return true;
}

namespace {

// Whether name in folder is still the file that was read, holding the bytes that were read; a
// link or a pipe put there is not opened as one.
bool stillHolds(int folder, const std::string& name, const ReplacedFile& expected) {
  const int fd = ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  const File file{fd};
  FileId now;
  return identityOf(file, now) && now == expected.identity && holdsBytes(file, expected.bytes);
}

}  // namespace

NewFileError replaceWithNewFile(NewFile& made, const ReplacedFile& expected) {
  if (const NewFileError error = syncFile(made)) return error;
  IoError error = made.temporary.empty() ? nameUnnamed(made) : 0;
  if (error == 0) {
    if (!stillHolds(made.folder, made.name, expected)) {
      error = EEXIST;
    } else if (::renameat(made.folder, made.temporary.c_str(), made.folder, made.name.c_str()) !=
               0) {
      error = errno;
    } else {
      made.temporary.clear();
    }
  }
  return settled(made, error);
}

bool removeIfStill(const WorkFolder& folder, std::string_view name, const FileId& identity) {
  FileId now;
  if (!identityAt(folder, name, now) || now != identity) return true;
  return ::unlinkat(folder.descriptor, std::string(name).c_str(), 0) == 0 || errno == ENOENT;
}

void dropNewFile(NewFile& made) {
  if (!made.temporary.empty()) removeOwn(made, made.temporary);
  if (!made.reserved.empty()) removeOwn(made, made.reserved);
  made.temporary.clear();
  made.reserved.clear();
  clearPending(made);
  if (made.file) closeFile(made.file);
}

IoError makeLink(const WorkFolder& folder, std::string_view target, std::string_view link) {
  if (!isFileName(target) || !isFileName(link)) return EINVAL;
  return ::symlinkat(std::string(target).c_str(), folder.descriptor, std::string(link).c_str()) == 0
             ? 0
             : errno;
}

IoError renameWithoutReplacing(const WorkFolder& folder, std::string_view from,
                               std::string_view to) {
  if (!isFileName(from) || !isFileName(to)) return EINVAL;
  const std::string source(from);
  const std::string target(to);
  if (renameNoReplace(folder.descriptor, source.c_str(), folder.descriptor, target.c_str()) == 0) {
    return 0;
  }
  if (!isRefusedWay(errno)) return errno;
  if (::linkat(folder.descriptor, source.c_str(), folder.descriptor, target.c_str(), 0) != 0) {
    return errno;
  }
  ::unlinkat(folder.descriptor, source.c_str(), 0);
  return 0;
}

std::vector<std::string> removeLeftovers(const WorkFolder& folder) {
  std::vector<std::string> removed;
  if (folder.descriptor < 0) return removed;
  // The folder's names first, then what to remove: a folder is not changed while it is listed.
  std::vector<std::string> names;
  const int listing = ::openat(folder.descriptor, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing < 0) return removed;
  DIR* entries = ::fdopendir(listing);
  if (entries == nullptr) {
    ::close(listing);
    return removed;
  }
  while (const dirent* entry = ::readdir(entries)) {
    if (temporaryOf(".", entry->d_name)) names.emplace_back(entry->d_name);
  }
  ::closedir(entries);
  const auto regular = [&](const std::string& name, bool empty) {
    struct stat status {};
    return ::fstatat(folder.descriptor, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISREG(status.st_mode) && (!empty || status.st_size == 0);
  };
  for (const std::string& name : names) {
    const std::optional<TemporaryOf> of = temporaryOf(".", name);
    const auto process = static_cast<pid_t>(of->process);
    // A process that runs, or that this one may not signal, is one that may still be making it.
    const bool running = process == ::getpid() || ::kill(process, 0) == 0 || errno != ESRCH;
    if (running || !regular(name, false)) continue;
    if (!of->name.empty() && regular(of->name, true) &&
        ::unlinkat(folder.descriptor, of->name.c_str(), 0) == 0) {
      removed.push_back(of->name);
    }
    if (::unlinkat(folder.descriptor, name.c_str(), 0) == 0) removed.push_back(name);
  }
  return removed;
}

void removeUnfinishedFilesOnSignals() {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction old {};
    if (::sigaction(signal, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = removePendingAndEnd;
    sigemptyset(&action.sa_mask);
    action.sa_flags = static_cast<int>(SA_RESETHAND | SA_NODEFER);
    ::sigaction(signal, &action, nullptr);
  }
}

}  // namespace dictsift
