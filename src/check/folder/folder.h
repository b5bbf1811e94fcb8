#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "io/file.h"

// Everything dictsift-check learns of the folder it is asked about comes through one interface:
// what a path is, which file it names, what opening it to write would do, which paths name one
// file, and the bytes of a file. The system's own (check/system/disk_folder.h) asks the system;
// the tests' (tests/support/virtual_folder.h) answers from files held in memory, so that the
// analysis above it is tested from literals.
namespace dictsift {

// Which file a path names: two paths name one file when their ids are equal.
struct FileId {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  friend bool operator==(const FileId&, const FileId&) = default;
};

// What a path leads to, its links followed.
enum class PathKind { None, File, Folder, NamedPipe, Device, Other };

struct PathFacts {
  PathKind kind = PathKind::None;
  FileId id{};             // of the file it leads to, where there is one
  std::uint64_t size = 0;  // of a regular file
  bool linked = false;     // a symbolic link, or a file with more names than one (a hard link)
  // Someone but the user who runs the check may change the file it leads to: another user owns
  // it, or its group or everyone may write it.
  bool othersMayWrite = false;
};

// What opening a path for writing, created if missing and emptied if present, would do.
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
  IoError error = 0;           // why the open fails
  bool refusesWrites = false;  // a device that fails every write (/dev/full)
  std::string linkTarget{};    // for a file reached through a link: where the link leads
  // For Created and Emptied: the size past which a write fails, the process's file-size limit.
  std::uint64_t sizeLimit = kNoSizeLimit;
};

class Folder {
 public:
  Folder() = default;
  Folder(const Folder&) = default;
  Folder(Folder&&) = default;
  Folder& operator=(const Folder&) = default;
  Folder& operator=(Folder&&) = default;
  virtual ~Folder() = default;

  // What path leads to; kind None when nothing does, or it names no file.
  virtual PathFacts factsOf(std::string_view path) const = 0;

  // What opening path for writing would do, without opening it. A path that is no file name
  // fails with its fileNameError; a path that reaches the process's own standard streams is
  // judged as the run's.
  virtual WriteJudgement judgeWrite(std::string_view path) const = 0;

  // Whether the two paths name one place, whether or not a file is there yet: one file, or one
  // place to create one once links and "." and ".." are followed, compared without the case of
  // ASCII letters where the folder ignores case, whatever numbers the file system gives them.
  virtual bool sameFile(std::string_view a, std::string_view b) const = 0;

  // Opens path to read; a named pipe or a device is left unopened (`special` says what it is).
  virtual OpenedFile openToRead(std::string_view path) const = 0;

  // The working folder, as a person would name it.
  virtual std::string workingPath() const = 0;

  // The names of what the folder at path holds ("" for the working folder), in no order, without
  // "." and ".."; none where it cannot be read.
  virtual std::vector<std::string> namesIn(std::string_view path) const = 0;
};

// Whether c is an ASCII letter, whatever the locale says.
constexpr bool isAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Whether two names are the same but for the case of ASCII letters, as a folder that ignores case
// compares them; every other byte compares as itself.
bool sameIgnoringAsciiCase(std::string_view a, std::string_view b);

// The folder part of a path, and the name in it: "out/verbs.euc" is "out" and "verbs.euc",
// "verbs.euc" is "." and itself, "/x" is "/" and "x"; on Windows '\\' separates them too.
std::string folderOf(std::string_view path);
std::string_view nameIn(std::string_view path);

}  // namespace dictsift
