#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

#include "io/path_judgement.h"

namespace dictsift {
namespace {

// The names under which a process reaches its own standard output or error.
constexpr std::array<std::string_view, 6> kStandardStreams{
    "/dev/stdout", "/dev/stderr", "/dev/fd/1", "/dev/fd/2", "/proc/self/fd/1", "/proc/self/fd/2"};

WriteJudgement fails(int error) {
  return {WriteTarget::Fails, error, false, {}};
}

int accessError(const std::string& name, int mode) {
  return ::faccessat(AT_FDCWD, name.c_str(), mode, AT_EACCESS) == 0 ? 0 : errno;
}

// The folder in which name would be created.
std::string folderOf(const std::string& name) {
  const std::size_t slash = name.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : name.substr(0, slash);
}

WriteJudgement judgeExisting(const std::string& name, const struct stat& status) {
  if (S_ISDIR(status.st_mode)) return fails(EISDIR);
  if (S_ISSOCK(status.st_mode)) return fails(ENXIO);
  if (const int denied = accessError(name, W_OK); denied != 0) return fails(denied);
  if (S_ISREG(status.st_mode)) return {WriteTarget::Emptied, 0, false, {}};
  if (S_ISFIFO(status.st_mode)) return {WriteTarget::NamedPipe, 0, false, {}};
  const bool full = S_ISCHR(status.st_mode) && status.st_rdev == makedev(1, 7);
  return {WriteTarget::Device, 0, full, {}};
}

// Where the link at name leads, taken from the link's own folder; empty when name is no link.
std::optional<std::string> linkTarget(const std::string& name) {
  std::error_code error;
  const std::filesystem::path target = std::filesystem::read_symlink(name, error);
  if (error) return std::nullopt;
  const std::string folder = folderOf(name);
  if (target.is_absolute() || folder == ".") return target.string();
  return (std::filesystem::path(folder) / target).string();
}

WriteJudgement judgeWriteAt(const std::string& name, int linksLeft) {
  struct stat status {};
  if (::stat(name.c_str(), &status) == 0) return judgeExisting(name, status);
  if (errno != ENOENT) return fails(errno);
  // A link that leads nowhere: the open creates the file it leads to.
  if (const std::optional<std::string> target = linkTarget(name)) {
    if (linksLeft == 0) return fails(ELOOP);
    WriteJudgement judgement = judgeWriteAt(*target, linksLeft - 1);
    if (judgement.target == WriteTarget::Created && judgement.linkTarget.empty()) {
      judgement.linkTarget = *target;
    }
    return judgement;
  }
  if (name.back() == '/') return fails(EISDIR);
  if (const int denied = accessError(folderOf(name), W_OK | X_OK); denied != 0) {
    return fails(denied);
  }
  return {WriteTarget::Created, 0, false, {}};
}

}  // namespace

std::optional<FileId> fileIdOf(std::string_view path) {
  struct stat status {};
  if (!isFileName(path) || ::stat(std::string(path).c_str(), &status) != 0) return std::nullopt;
  return FileId{status.st_dev, status.st_ino};
}

// A POSIX file system keeps case, unless a folder is set to fold it.
bool foldersIgnoreCaseByDefault() {
  return false;
}

WriteJudgement judgeWrite(std::string_view path) {
  if (const IoError error = fileNameError(path)) return fails(error);
  // The process's own standard output or error, named as such or reached through links: what
  // is there belongs to the process that opens it, not to this one.
  std::string name(path);
  for (int links = 0; links <= kMaxLinks; ++links) {
    for (const std::string_view stream : kStandardStreams) {
      if (name == stream) return {WriteTarget::StandardStream, 0, false, {}};
    }
    const std::optional<std::string> target = linkTarget(name);
    if (!target) break;
    name = *target;
  }
  return judgeWriteAt(std::string(path), kMaxLinks);
}

}  // namespace dictsift
