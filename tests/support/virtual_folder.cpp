/*
 * Keeps a made-up file tree in a map from normalized path keys to entries, and answers questions
 * about it with the kinds, ids and errno values that a disk would give. The builder calls fill the
 * map through add, and the queries turn a path into a key with keyOf, follow links with resolved,
 * then judge the entry found there. Nothing touches the disk. Set foldsCase before adding names
 * with capitals, since keys are folded when stored and again when looked up.
 */
#include "support/virtual_folder.h"

#include <algorithm>
#include <cerrno>
#include <vector>

namespace dictsift::support {
namespace {

constexpr int kMaxLinks = 40;

std::string folded(std::string key) {
  for (char& c : key) {
    // Setting bit 0x20 turns 'A' (0x41) into 'a' (0x61); without the letter test it would also
    // turn '[' into '{'.
    if (isAsciiLetter(c)) c = static_cast<char>(c | 0x20);
  }
  return key;
}

}  // namespace

VirtualFolder::VirtualFolder() {
  for (const std::string_view device :
       {"/dev/null", "/dev/full", "/dev/stdin", "/dev/stdout", "/dev/stderr", "/dev/tty"}) {
    // The loop variable hides the method of the same name, hence this->.
    this->device(device);
  }
}

// Works on the text alone, before links are looked at: "a/./b//../c" gives "a/c", and a ".." with
// nothing before it is dropped, so "../x" gives "x". The folder itself, "." or "", has the empty
// key.
std::string VirtualFolder::keyOf(std::string_view path) const {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.emplace_back(part);
    }
    start = end + 1;
  }
  std::string key = path.starts_with('/') ? "/" : "";
  for (const std::string& part : parts) key += (key.empty() || key == "/" ? "" : "/") + part;
  return foldsCase ? folded(key) : key;
}

std::vector<std::string> VirtualFolder::namesIn(std::string_view path) const {
  const std::optional<std::string> folder = resolved(path.empty() ? "." : path);
  std::vector<std::string> names;
  if (!folder) return names;
  const std::string prefix = folder->empty() || *folder == "/" ? *folder : *folder + "/";
  for (const auto& [key, entry] : entries_) {
    // Direct children only: a further '/' means a deeper entry. With the empty prefix this also
    // leaves out absolute keys such as "/dev/null".
    if (key.size() > prefix.size() && key.starts_with(prefix) &&
        key.find('/', prefix.size()) == std::string::npos) {
      names.push_back(key.substr(prefix.size()));
    }
  }
  return names;
}

const VirtualFolder::Entry* VirtualFolder::entryAt(const std::string& key) const {
  const auto found = entries_.find(key);
  return found == entries_.end() ? nullptr : &found->second;
}

std::optional<std::string> VirtualFolder::resolved(std::string_view path) const {
  std::string key = keyOf(path);
  // A chain of 40 links still resolves, as the last round only looks up where the 40th led; a 41st
  // gives nothing, which callers report as ELOOP.
  for (int links = 0; links <= kMaxLinks; ++links) {
    const Entry* entry = entryAt(key);
    if (entry == nullptr || entry->linkTarget.empty()) return key;
    std::string target = entry->linkTarget;
    // The link's folder goes in front before keyOf runs, so that a ".." in the target takes off
    // that folder: "sub/l" leading to "../x" becomes "sub/../x", then "x".
    if (const std::string folder = folderOf(key); !target.starts_with('/') && folder != ".") {
      target.insert(0, folder + "/");
    }
    key = keyOf(target);
  }
  return std::nullopt;
}

VirtualFolder& VirtualFolder::add(std::string_view path, Entry entry) {
  // Zero means not numbered yet. An entry copied by hardLink keeps its number, which is how two
  // names count as one file.
  if (entry.inode == 0) entry.inode = nextInode_++;
  entries_[keyOf(path)] = std::move(entry);
  return *this;
}

VirtualFolder& VirtualFolder::file(std::string_view path, std::string_view bytes) {
  return add(path, {.bytes = std::string(bytes)});
}

VirtualFolder& VirtualFolder::folder(std::string_view path) {
  return add(path, {.kind = PathKind::Folder});
}

VirtualFolder& VirtualFolder::pipe(std::string_view path) {
  return add(path, {.kind = PathKind::NamedPipe});
}

VirtualFolder& VirtualFolder::device(std::string_view path) {
  return add(path, {.kind = PathKind::Device});
}

VirtualFolder& VirtualFolder::link(std::string_view path, std::string_view target) {
  return add(path, {.kind = PathKind::Other, .linkTarget = std::string(target)});
}

VirtualFolder& VirtualFolder::hardLink(std::string_view path, std::string_view existing) {
  // The entry is copied, bytes and flags included, so a later change to one name does not show
  // under the other. at throws when nothing is stored under existing.
  return add(path, entries_.at(keyOf(existing)));
}

VirtualFolder& VirtualFolder::readOnly(std::string_view path) {
  // Call this after adding path, because add replaces the whole entry and its flags. A link is not
  // followed here, while judgeWrite reads the flag where the link leads.
  entries_[keyOf(path)].writable = false;
  return *this;
}

VirtualFolder& VirtualFolder::sharedWrite(std::string_view path) {
  entries_[keyOf(path)].othersMayWrite = true;
  return *this;
}

PathFacts VirtualFolder::factsOf(std::string_view path) const {
  PathFacts facts;
  if (!isFileName(path)) return facts;
  const Entry* named = entryAt(keyOf(path));
  const std::optional<std::string> key = resolved(path);
  const Entry* entry = key ? entryAt(*key) : nullptr;
  const auto names = [&](const Entry& of) {
    return std::count_if(entries_.begin(), entries_.end(),
                         [&](const auto& other) { return other.second.inode == of.inode; });
  };
  // Judged on the name itself, so a link that leads nowhere is still reported as linked; the count
  // includes the entry's own name.
  facts.linked = named != nullptr && (!named->linkTarget.empty() || names(*named) > 1);
  if (entry == nullptr) return facts;
  facts.kind = entry->kind;
  facts.id = {1, entry->inode};
  facts.size = entry->kind == PathKind::File ? entry->bytes.size() : 0;
  facts.othersMayWrite = entry->othersMayWrite;
  return facts;
}

WriteJudgement VirtualFolder::judgeWrite(std::string_view path) const {
  const auto fails = [](IoError error) {
    return WriteJudgement{.target = WriteTarget::Fails, .error = error};
  };
  if (const IoError error = fileNameError(path)) return fails(error);
  const std::optional<std::string> key = resolved(path);
  if (!key) return fails(ELOOP);
  // The process's own descriptors: its standard streams, and none other to make a file in.
  if (*key == "/dev/stdin" || *key == "/dev/fd/0") return {.target = WriteTarget::StandardInput};
  if (*key == "/dev/stdout" || *key == "/dev/stderr" || *key == "/dev/fd/1" ||
      *key == "/dev/fd/2") {
    return {.target = WriteTarget::StandardStream};
  }
  if (key->starts_with("/dev/fd/")) return fails(ENOENT);
  // Compared as keys, so that "./a" is not taken for a link to "a".
  const std::string through = *key == keyOf(path) ? "" : *key;
  const Entry* entry = entryAt(*key);
  if (entry != nullptr) {
    switch (entry->kind) {
      case PathKind::Folder:
        return fails(EISDIR);
      case PathKind::NamedPipe:
        return {.target = WriteTarget::NamedPipe};
      case PathKind::Device:
        return {.target = WriteTarget::Device, .refusesWrites = *key == "/dev/full"};
      default:
        break;
    }
    if (!entry->writable) return fails(EACCES);
    return {.target = WriteTarget::Emptied, .linkTarget = through, .sizeLimit = sizeLimit};
  }
  // keyOf drops the trailing slash, so only the path as given still shows that a folder was meant.
  if (path.ends_with('/')) return fails(EISDIR);
  const std::string folder = folderOf(*key);
  const Entry* holder = entryAt(keyOf(folder));
  // The top folder needs no entry of its own; readOnly(".") stores one under the empty key, and
  // the check below then refuses new files.
  if (folder != "." && (holder == nullptr || holder->kind != PathKind::Folder)) {
    return fails(holder == nullptr ? ENOENT : ENOTDIR);
  }
  if (holder != nullptr && !holder->writable) return fails(EACCES);
  return {.target = WriteTarget::Created, .linkTarget = through, .sizeLimit = sizeLimit};
}

bool VirtualFolder::sameFile(std::string_view a, std::string_view b) const {
  if (!isFileName(a) || !isFileName(b)) return false;
  const std::optional<std::string> keyA = resolved(a);
  const std::optional<std::string> keyB = resolved(b);
  if (!keyA || !keyB) return false;
  const Entry* entryA = entryAt(*keyA);
  const Entry* entryB = entryAt(*keyB);
  if (entryA != nullptr && entryB != nullptr) return entryA->inode == entryB->inode;
  // Two names with nothing there yet are the same file when writing would create it at one key.
  return entryA == nullptr && entryB == nullptr && *keyA == *keyB;
}

OpenedFile VirtualFolder::openToRead(std::string_view path) const {
  if (const IoError error = fileNameError(path)) return {.error = error};
  const std::optional<std::string> key = resolved(path);
  if (!key) return {.error = ELOOP};
  const Entry* entry = entryAt(*key);
  if (entry == nullptr) return {.error = ENOENT};
  switch (entry->kind) {
    case PathKind::NamedPipe:
      return {.special = SpecialFile::NamedPipe};
    case PathKind::Device:
      return {.special = SpecialFile::Device};
    case PathKind::Folder:
      // As on POSIX, a folder opens for reading and it is the read that fails.
      return {.held = std::string_view(), .heldFails = EISDIR};
    default:
      break;
  }
  // The view points into entries_, so the entry must stay unchanged while it is read.
  return {.held = std::string_view(entry->bytes)};
}

std::string VirtualFolder::workingPath() const {
  return "/virtual";
}

std::string VirtualFolder::bytesOf(std::string_view path) const {
  const std::optional<std::string> key = resolved(path);
  const Entry* entry = key ? entryAt(*key) : nullptr;
  // A missing file and an empty one both give an empty string.
  return entry != nullptr ? entry->bytes : std::string();
}

}  // namespace dictsift::support
