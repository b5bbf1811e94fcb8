#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "check/folder/folder.h"

namespace dictsift::support {

// A folder that a test makes up: its files held in memory by their paths, seen through the
// interface that the check sees every folder through. Paths are taken relative to the folder;
// "." and ".." are followed as names, and links as a system follows them. The process's standard
// streams (/dev/stdin, /dev/stdout, /dev/stderr) and the devices /dev/null and /dev/full are there
// as a system has them.
class VirtualFolder final : public Folder {
 public:
  VirtualFolder();

  // A regular file holding bytes.
  VirtualFolder& file(std::string_view path, std::string_view bytes);
  // A folder, a named pipe, a device.
  VirtualFolder& folder(std::string_view path);
  VirtualFolder& pipe(std::string_view path);
  VirtualFolder& device(std::string_view path);
  // A symbolic link that leads to target (taken from the link's own folder), there or not.
  VirtualFolder& link(std::string_view path, std::string_view target);
  // A second name for the file at existing.
  VirtualFolder& hardLink(std::string_view path, std::string_view existing);
  // What is at path may not be written; a folder takes no new file.
  VirtualFolder& readOnly(std::string_view path);
  // Another user may write the file at path.
  VirtualFolder& sharedWrite(std::string_view path);

  // Whether names that differ only in the case of ASCII letters name one file.
  bool foldsCase = false;
  // What writing past this many bytes of a regular file fails with, as a file-size limit does.
  std::uint64_t sizeLimit = kNoSizeLimit;

  PathFacts factsOf(std::string_view path) const override;
  WriteJudgement judgeWrite(std::string_view path) const override;
  bool sameFile(std::string_view a, std::string_view b) const override;
  OpenedFile openToRead(std::string_view path) const override;
  std::string workingPath() const override;
  std::vector<std::string> namesIn(std::string_view path) const override;

  // The bytes of the file at path, for the test to look at.
  std::string bytesOf(std::string_view path) const;

 private:
  struct Entry {
    PathKind kind = PathKind::File;
    std::string bytes{};
    std::string linkTarget{};  // for a symbolic link
    bool writable = true;
    bool othersMayWrite = false;
    std::uint64_t inode = 0;
  };
  // The path as a key: its parts without "." and empty ones, ".." taking off the part before.
  std::string keyOf(std::string_view path) const;
  // Where path leads, its links followed; the key of what is there, or of where a file would be
  // made; links that go on for ever give nothing.
  std::optional<std::string> resolved(std::string_view path) const;
  const Entry* entryAt(const std::string& key) const;
  VirtualFolder& add(std::string_view path, Entry entry);

  std::map<std::string, Entry> entries_;
  std::uint64_t nextInode_ = 1;
};

}  // namespace dictsift::support
