#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/folder/folder.h"

// The folder as the system has it: every answer of the Folder interface asked of the system itself.
namespace dictsift {

// As many links as the system follows in one path before it gives up with ELOOP.
inline constexpr int kMaxLinks = 40;

class DiskFolder final : public Folder {
 public:
  PathFacts factsOf(std::string_view path) const override;
  WriteJudgement judgeWrite(std::string_view path) const override;
  bool sameFile(std::string_view a, std::string_view b) const override;
  OpenedFile openToRead(std::string_view path) const override;
  std::string workingPath() const override;
  std::vector<std::string> namesIn(std::string_view path) const override;
};

// The places that path leads to, one link at a time, each link's target taken from the link's own
// folder: the path itself first, then each target, the last one no link (or the kMaxLinks-th).
std::vector<std::string> linkWalk(std::string_view path);

// Where the link at path leads, taken from its own folder; nothing when path is no link.
std::optional<std::string> linkTargetOf(std::string_view path);

// Whether a folder ignores case when none of its files tells: true on Windows.
bool foldersIgnoreCaseByDefault();

// Makes folder the working one: 0, ENOTDIR for a file, or why it cannot be entered.
IoError enterFolder(std::string_view folder);

// The process's standard output and standard error.
enum class OutputStream { Output, Error };

// The file that a standard stream writes into, where it is a file on a disk, which may be read
// as it grows; nothing for a terminal, a pipe, a device, or a stream that is closed.
std::optional<FileId> fileIdOfStream(OutputStream stream);

}  // namespace dictsift
