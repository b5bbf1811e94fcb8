#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check/folder/folder.h"
#include "io/file.h"

// The only way dictsift-check writes a file: made under a name of its own (none at all where
// the system allows it), written whole, synced, and only then given its final name, so that
// no file is ever replaced unawares and nothing cut short stands under a name the run reads.
// Every name is taken from one folder held open from the start, whatever becomes of the path
// that led there.
namespace dictsift {

// The working folder, held open: on POSIX by a descriptor that every call takes its names from;
// on Windows, where names are taken from the working folder itself, by nothing.
struct WorkFolder {
  int descriptor = -1;
  IoError error = 0;  // why the folder could not be opened

  WorkFolder() = default;
  WorkFolder(WorkFolder&& other) noexcept;
  WorkFolder& operator=(WorkFolder&&) = delete;
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;
  ~WorkFolder();  // NOLINT(performance-trivially-destructible): not so on POSIX
};

// Opens the working folder.
WorkFolder openWorkFolder();

// The step of making a file at which it failed.
enum class NewFileStep {
  Create,  // no file could be made in the folder, or the final name is taken already
  Write,
  Sync,
  Name,  // the final name: taken meanwhile, or the file there is no longer the one expected
};

// Why a file could not be made: the step and the system's error number (EEXIST where the final
// name is taken). error 0 for none.
struct NewFileError {
  NewFileStep step = NewFileStep::Create;
  IoError error = 0;
  explicit operator bool() const { return error != 0; }
};

// Which of the system's ways a new file may take to its name, in order, each a fallback for the
// one before where the file system refuses it (some FUSE and FAT file systems):
//   1. unnamed: a file with no name (O_TMPFILE) linked in whole, so that even SIGKILL or a power
//      loss leaves nothing behind;
//   2. noReplaceRename: a hidden temporary renamed without replacing (RENAME_NOREPLACE), which
//      SIGKILL can leave behind under its hidden name;
//   3. hardLink: the temporary linked at the final name, which fails where the name is taken,
//      then unlinked;
//   4. where none of those is left: the final name reserved empty first (O_EXCL), then the
//      temporary renamed over the reservation once both are checked to be still the ones made;
//      SIGKILL between the two leaves the empty name beside the temporary that records it, which
//      the next --fix removes (removeLeftovers).
// On Windows, the temporary moved without replacing. All of them normally; tests turn them off,
// one way at a time.
struct NewFileWays {
  bool unnamed = true;
  bool noReplaceRename = true;
  bool hardLink = true;
  bool replaces = false;  // the file is to take the place of the one there (replaceWithNewFile)
};

// A file being made. Moved, never copied; what is unfinished when it goes is removed.
struct NewFile {
  File file;
  int folder = -1;
  std::string name;         // the final name, in the folder
  std::string temporary{};  // its own name while it is made; empty for a file with no name
  std::string reserved{};   // the final name where it is reserved empty, until it is taken
  NewFileWays ways{};
  int pendingSlot = -1;  // where the names to remove on a signal are kept
  // Names of its own that the folder would not let it remove (a folder that takes new names but
  // lets none go): they stay, for the user to be told.
  std::vector<std::string> leftBehind{};

  NewFile() = default;
  NewFile(NewFile&& other) noexcept;
  NewFile& operator=(NewFile&&) = delete;
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;
  ~NewFile();
};

// Whose a file is, and who may do what with it: its owner, its group, its mode's permission bits.
struct Ownership {
  unsigned user = 0;
  unsigned group = 0;
  unsigned permissions = 0644;  // where they cannot be told
  bool known = false;           // the owner and group are told; never on Windows
};

// The ownership of an open file.
Ownership ownershipOf(const File& file);

// Gives a file being made the owner and group of `from` where the process may (root may give
// any; a user only a group of their own), and where `allPermissions` holds, its permission bits
// as they stand, whatever the file-creation mask; otherwise it keeps no more than startNewFile
// gave it. What the system refuses is passed over: the file stays the process's own. Nothing on
// Windows, where a new file takes what its folder gives.
void takeOwnership(NewFile& made, const Ownership& from, bool allPermissions);

// Starts a file that is to take `name` in folder (a name in the folder itself, no path), with
// no more permissions than `permissions` (as the system's file-creation mask leaves them);
// fails with EEXIST where the name is taken already, a link that leads nowhere included.
NewFileError startNewFile(const WorkFolder& folder, std::string_view name, unsigned permissions,
                          NewFile& made, NewFileWays ways = {});

// Appends bytes to the file.
NewFileError writeNewFile(NewFile& made, std::string_view bytes);

// Syncs the file and gives it its final name, which must still be free: whatever stands there
// now is left as it is, and the file is removed (EEXIST at Name).
NewFileError finishNewFile(NewFile& made);

// The identity of what name in folder is, not following a link; none (false) when nothing is.
bool identityAt(const WorkFolder& folder, std::string_view name, FileId& identity);

// The identity of an open file; none (false) where the system cannot tell it.
bool identityOf(const File& file, FileId& identity);

// The file that was read, which a new file is to take the place of: its identity, and every byte
// it held.
struct ReplacedFile {
  FileId identity;
  std::string_view bytes;
};

// Syncs the file and puts it in place of the file at its final name (started with
// NewFileWays::replaces), which must still be the file that was read and hold the very bytes
// that were read, as found right before the rename: otherwise nothing is replaced (EEXIST at
// Name). What is written into it between that look and the rename is the one change it cannot
// see. For a file that takes the place of one the user keeps elsewhere (config.dat, kept beside
// it first).
NewFileError replaceWithNewFile(NewFile& made, const ReplacedFile& expected);

// Whether the file, read from where it stands to its end, holds exactly these bytes.
bool holdsBytes(const File& file, std::string_view bytes);

// Removes name from folder where it is still the file of that identity: a file made and then
// not wanted, which nothing else has taken the place of. False where it is there still, the
// folder refusing to let it go.
bool removeIfStill(const WorkFolder& folder, std::string_view name, const FileId& identity);

// Removes what was made of an unfinished file; what the folder will not let go is noted in
// leftBehind.
void dropNewFile(NewFile& made);

// Makes `link` in folder a symbolic link that leads to target: fails with EEXIST where the name
// is taken, and replaces nothing. On Windows, a hard link.
IoError makeLink(const WorkFolder& folder, std::string_view target, std::string_view link);

// Gives the file `from` in folder the name `to`, which must be free: replaces nothing.
IoError renameWithoutReplacing(const WorkFolder& folder, std::string_view from,
                               std::string_view to);

// Removes what a --fix that was ended unawares (SIGKILL, a power loss) left in the folder: each
// regular file of a temporary's name whose process no longer runs, and where it records the name
// it was for and an empty regular file stands at that name, that file too: the name that a file
// system without links had reserved for it. Nothing else: no name of another form, no link, no
// file of a process that runs. The names removed, in the order found.
std::vector<std::string> removeLeftovers(const WorkFolder& folder);

// Makes SIGINT, SIGTERM and SIGHUP (on Windows Ctrl-C, Ctrl-Break and the console closing)
// remove each unfinished file first, then end the process as the signal would; a signal that is
// ignored stays ignored. To be called once, before the first file is started.
void removeUnfinishedFilesOnSignals();

}  // namespace dictsift
