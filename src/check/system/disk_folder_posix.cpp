#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "check/system/disk_folder.h"
#include "check/system/file_id.h"

namespace dictsift {
namespace {

// name without the empty and "." parts that change nothing of what it names ("/dev//./stdout"
// is /dev/stdout); ".." is kept, as it depends on where links lead.
std::string withoutEmptyParts(const std::string& name) {
  std::string shorter = name.starts_with('/') ? "/" : "";
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    const std::string_view part = std::string_view(name).substr(start, end - start);
    if (!part.empty() && part != ".") {
      if (!shorter.empty() && !shorter.ends_with('/')) shorter += '/';
      shorter += part;
    }
    start = end + 1;
  }
  return shorter;
}

// Whether name is in a folder of the process's own descriptors (/dev/fd, /proc/self/fd and the
// folders they resolve to: /proc/PID/fd, /proc/PID/task/TID/fd), where nothing but a descriptor
// the process holds can be opened, and no file created.
bool inOwnDescriptorFolder(std::string_view name) {
  if (name.find('/') == std::string_view::npos) return false;
  const std::string folder = folderOf(name);
  const std::string self = "/proc/" + std::to_string(::getpid());
  if (folder == "/dev/fd" || folder == "/proc/self/fd" || folder == "/proc/thread-self/fd" ||
      folder == self + "/fd") {
    return true;
  }
  return folder.starts_with(self + "/task/") && folder.ends_with("/fd") &&
         folder.find('/', self.size() + 6) == folder.size() - 3;
}

// Which of the process's own standard streams name reaches, by its number: /dev/stdin,
// /dev/stdout or /dev/stderr, or 0, 1 or 2 in a folder of the process's own descriptors.
std::optional<int> standardStreamOf(std::string_view name) {
  constexpr std::array<std::string_view, 3> kNamed{"/dev/stdin", "/dev/stdout", "/dev/stderr"};
  for (std::size_t number = 0; number < kNamed.size(); ++number) {
    if (name == kNamed[number]) return static_cast<int>(number);
  }
  const std::string_view last = nameIn(name);
  if (inOwnDescriptorFolder(name) && last.size() == 1 && last[0] >= '0' && last[0] <= '2') {
    return last[0] - '0';
  }
  return std::nullopt;
}

// The path with its folder as the system resolves it, every link and ".." in it followed; the
// path as it is where the folder cannot be resolved.
std::string resolvedFolderOf(const std::string& name) {
  char* resolved = ::realpath(folderOf(name).c_str(), nullptr);
  if (resolved == nullptr) return name;
  std::string path(resolved);
  std::free(resolved);  // NOLINT(cppcoreguidelines-no-malloc): realpath's own allocation
  return path + "/" + std::string(nameIn(name));
}

WriteJudgement fails(int error) {
  return {.target = WriteTarget::Fails, .error = error};
}

// A regular file to be created or emptied, with the size at which the process's file-size limit
// stops its writes.
WriteJudgement regularFile(WriteTarget target) {
  rlimit limit{};
  const bool limited = ::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
  return {.target = target, .sizeLimit = limited ? limit.rlim_cur : kNoSizeLimit};
}

// Whether the file is one that may only be added to: emptying it fails (EPERM) though writing
// to it is allowed.
bool onlyAddedTo(const std::string& name) {
#if !defined(STATX_ATTR_APPEND)
  // A system without statx (the browser's) has no such files.
  (void)name;
  return false;
#else
  struct statx status {};
  return ::statx(AT_FDCWD, name.c_str(), 0, STATX_BASIC_STATS, &status) == 0 &&
         (status.stx_attributes_mask & STATX_ATTR_APPEND) != 0 &&
         (status.stx_attributes & STATX_ATTR_APPEND) != 0;
#endif
}

// /dev/tty stands for the terminal that controls the process, and fails (ENXIO) without one.
bool isControllingTerminal(const struct stat& status) {
  return S_ISCHR(status.st_mode) && status.st_rdev == makedev(5, 0);
}

// Whether the process has a terminal that controls it; opening it reads and writes nothing.
int controllingTerminalError() {
  const int fd = ::open("/dev/tty", O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno;
  ::close(fd);
  return 0;
}

int accessError(const std::string& name, int mode) {
  return ::faccessat(AT_FDCWD, name.c_str(), mode, AT_EACCESS) == 0 ? 0 : errno;
}

WriteJudgement judgeExisting(const std::string& name, const struct stat& status) {
  if (S_ISDIR(status.st_mode)) return fails(EISDIR);
  if (S_ISSOCK(status.st_mode)) return fails(ENXIO);
  if (const int denied = accessError(name, W_OK); denied != 0) return fails(denied);
  if (S_ISREG(status.st_mode)) {
    return onlyAddedTo(name) ? fails(EPERM) : regularFile(WriteTarget::Emptied);
  }
  if (S_ISFIFO(status.st_mode)) return {.target = WriteTarget::NamedPipe};
  if (isControllingTerminal(status)) {
    if (const int error = controllingTerminalError(); error != 0) return fails(error);
  }
  const bool full = S_ISCHR(status.st_mode) && status.st_rdev == makedev(1, 7);
  return {.target = WriteTarget::Device, .refusesWrites = full};
}

// What opening the path that the walk of links began at would do.
WriteJudgement judgeWalk(const std::vector<std::string>& walk) {
  const std::string& name = walk.front();
  struct stat status {};
  if (::stat(name.c_str(), &status) == 0) {
    WriteJudgement judgement = judgeExisting(name, status);
    // A link to a file that is there: the file it leads to, at last, is the one written over.
    if (walk.size() > 1 && judgement.target == WriteTarget::Emptied) {
      judgement.linkTarget = walk.back();
    }
    return judgement;
  }
  if (errno != ENOENT) return fails(errno);
  // A link that leads nowhere: the open creates the file it leads to, unless the links go on.
  const std::string& place = walk.back();
  if (walk.size() > 1) {
    if (linkTargetOf(place)) return fails(ELOOP);
    WriteJudgement judgement = judgeWalk({place});
    if (judgement.target == WriteTarget::Created) judgement.linkTarget = place;
    return judgement;
  }
  if (name.back() == '/') return fails(EISDIR);
  if (const int denied = accessError(folderOf(name), W_OK | X_OK); denied != 0) {
    return fails(denied);
  }
  return regularFile(WriteTarget::Created);
}

PathKind kindOf(mode_t mode) {
  if (S_ISREG(mode)) return PathKind::File;
  if (S_ISDIR(mode)) return PathKind::Folder;
  if (S_ISFIFO(mode)) return PathKind::NamedPipe;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return PathKind::Device;
  return PathKind::Other;
}

}  // namespace

std::optional<std::string> linkTargetOf(std::string_view path) {
  std::error_code error;
  const std::filesystem::path target = std::filesystem::read_symlink(std::string(path), error);
  if (error) return std::nullopt;
  const std::string folder = folderOf(path);
  if (target.is_absolute() || folder == ".") return target.string();
  return (std::filesystem::path(folder) / target).string();
}

PathFacts DiskFolder::factsOf(std::string_view path) const {
  PathFacts facts;
  if (!isFileName(path)) return facts;
  const std::string name(path);
  struct stat status {};
  if (::lstat(name.c_str(), &status) != 0) return facts;
  // A folder's count of names holds the ".." of each folder in it: it is no hard link.
  facts.linked = S_ISLNK(status.st_mode) || (!S_ISDIR(status.st_mode) && status.st_nlink > 1);
  if (S_ISLNK(status.st_mode) && ::stat(name.c_str(), &status) != 0) return facts;
  facts.kind = kindOf(status.st_mode);
  facts.id = fileIdOf(status);
  facts.size = S_ISREG(status.st_mode) ? static_cast<std::uint64_t>(status.st_size) : 0;
  facts.othersMayWrite =
      status.st_uid != ::geteuid() || (status.st_mode & (S_IWGRP | S_IWOTH)) != 0;
  return facts;
}

WriteJudgement DiskFolder::judgeWrite(std::string_view path) const {
  if (const IoError error = fileNameError(path)) return fails(error);
  // The process's own standard streams, named as such or reached through links: what is there
  // belongs to the process that opens it, not to this one.
  const std::vector<std::string> walk = linkWalk(path);
  for (const std::string& name : walk) {
    // As spelled, and as the system resolves its folder (".." after a link: /dev/fd/../fd/0).
    std::optional<int> stream = standardStreamOf(withoutEmptyParts(name));
    if (!stream) stream = standardStreamOf(resolvedFolderOf(name));
    if (stream) {
      return {.target = *stream == 0 ? WriteTarget::StandardInput : WriteTarget::StandardStream};
    }
    // Another descriptor of the process (/dev/fd/7): no file is created in that folder, and
    // none of the run's own descriptors is a place for its list: judged as an open that fails.
    if (inOwnDescriptorFolder(withoutEmptyParts(name)) ||
        inOwnDescriptorFolder(resolvedFolderOf(name))) {
      return fails(ENOENT);
    }
  }
  return judgeWalk(walk);
}

// A POSIX file system keeps case, unless a folder is set to fold it.
bool foldersIgnoreCaseByDefault() {
  return false;
}

std::optional<FileId> fileIdOfStream(OutputStream stream) {
  struct stat status {};
  const int descriptor = stream == OutputStream::Output ? STDOUT_FILENO : STDERR_FILENO;
  if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return fileIdOf(status);
}

}  // namespace dictsift
