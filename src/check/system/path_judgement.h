#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "io/file.h"

namespace dictsift {

// As many links as the system follows in one path before it gives up with ELOOP.
inline constexpr int kMaxLinks = 40;

// Which file a path names: two paths name the same file when their ids are equal.
struct FileId {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  friend bool operator==(const FileId&, const FileId&) = default;
};

// The file that path names, following links; empty when there is none.
std::optional<FileId> fileIdOf(std::string_view path);

// The process's standard output and standard error.
enum class OutputStream { Output, Error };

// The file that a standard stream writes into, where it is a file on a disk, which may be read
// as it grows; empty for a terminal, a pipe, a device, or a stream that is closed.
std::optional<FileId> fileIdOfStream(OutputStream stream);

// True when the two paths name the same place, whether or not a file is there yet: the same
// existing file, or the same place to create one once links that lead nowhere yet and "." and
// ".." are resolved, its name compared without the case of ASCII letters where its folder
// ignores case (there, two spellings of one file are one file, whatever numbers the file system
// gives them).
bool sameFile(std::string_view a, std::string_view b);

// Whether c is an ASCII letter, whatever the locale says.
constexpr bool isAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Whether two names are the same but for the case of ASCII letters, as a folder that ignores case
// compares them; every other byte compares as itself, whatever the locale.
bool sameIgnoringAsciiCase(std::string_view a, std::string_view b);

// Whether a folder ignores case when none of its files tells: true on Windows.
bool foldersIgnoreCaseByDefault();

// What opening path for writing, created if missing and emptied if present, would do.
enum class WriteTarget {
  Created,         // no file is there: one is created
  Emptied,         // a regular file is there: it is emptied
  Device,          // a device: written to as it is, nothing is created or emptied
  StandardStream,  // the process's own standard output or error
  StandardInput,   // the process's own standard input: whatever it reads from is written over
  NamedPipe,       // a named pipe: the open waits until a reader opens it
  Fails,           // the open fails
};

inline constexpr std::uint64_t kNoSizeLimit = UINT64_MAX;

struct WriteJudgement {
  WriteTarget target = WriteTarget::Fails;
  int error = 0;               // why the open fails: an errno value
  bool refusesWrites = false;  // a device that fails every write (/dev/full)
  std::string linkTarget{};    // for a file reached through a link: where the link leads
  // For Created and Emptied: the size past which a write fails, the process's file-size limit.
  std::uint64_t sizeLimit = kNoSizeLimit;
};

// Whether path is a symbolic link, or a file with more than one name (a hard link): a file that
// something else leads to as well, which replacing it would part from them.
bool isLinked(std::string_view path);

// Judges path as a file to be opened for writing, without opening it: whether it is there and
// what it is, and whether its folder lets a file be created. A path that is no file name fails
// with its fileNameError.
WriteJudgement judgeWrite(std::string_view path);

}  // namespace dictsift
