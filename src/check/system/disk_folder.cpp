#include "check/system/disk_folder.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <type_traits>

// What every system's folder shares: the links followed, and which paths name one place; what a
// path is and what a write to it would do are in disk_folder_posix.cpp and disk_folder_windows.cpp.
namespace dictsift {
namespace {

// Where a file created at path would be: the folder it would be made in, by its identity, and
// its name there, past every link that leads nowhere yet. Found from the path as given, never
// made whole, so that it holds in a folder deeper than a whole path can name. Nothing when that
// cannot be told.
struct Place {
  FileId folder;
  std::string name;
  std::string folderPath;  // the folder as the path gives it, relative where the path is
};

std::optional<Place> placeToCreate(const DiskFolder& disk, std::string_view path) {
  const std::string place = linkWalk(path).back();
  const std::string_view name = nameIn(place);
  if (name.empty() || name == "." || name == "..") return std::nullopt;
  const PathFacts folder = disk.factsOf(folderOf(place));
  if (folder.kind == PathKind::None) return std::nullopt;
  return Place{folder.id, std::string(name), folderOf(place)};
}

// The most entries of a folder looked up in other case to tell whether it ignores case, and the
// most read to know how they are spelled.
constexpr int kEntriesLooked = 64;
constexpr std::size_t kEntriesRead = 100000;

// Whether name, an entry of folder, looked up with the case of each ASCII letter changed, finds
// a file that no entry of the folder is spelled as: the folder folds case, whatever numbers the
// file system gives the two names (exFAT through FUSE gives each its own). None when that cannot
// be told: name holds no ASCII letter, or the other spelling is an entry of its own, which a
// folder that keeps case may hold too, and then tells nothing.
std::optional<bool> foundInOtherCase(const std::string& folder, const std::string& name,
                                     const std::set<std::string>& entries) {
  std::string swapped = name;
  for (char& byte : swapped) {
    if (isAsciiLetter(byte)) byte = static_cast<char>(byte ^ 0x20);  // 'a' and 'A' differ so
  }
  if (swapped == name) return std::nullopt;
  if (entries.contains(swapped)) return false;
  std::error_code error;
  const bool found = std::filesystem::symlink_status(folder + "/" + swapped, error).type() !=
                     std::filesystem::file_type::not_found;
  return !error && found;
}

// An entry's name as bytes when it is ASCII, which reads the same on every system.
std::optional<std::string> asciiName(const std::filesystem::path& name) {
  std::string bytes;
  for (const auto unit : name.native()) {
    using Unit = std::make_unsigned_t<std::filesystem::path::value_type>;
    if (static_cast<Unit>(unit) >= 0x80) return std::nullopt;
    bytes += static_cast<char>(unit);
  }
  return bytes;
}

// The ASCII names of a folder's entries, all of them, to tell a name found in other case from an
// entry spelled so; false when they cannot all be read.
bool asciiEntries(const std::filesystem::path& folder, std::set<std::string>& names) {
  std::error_code error;
  std::filesystem::directory_iterator entry(folder, error);
  std::size_t read = 0;
  for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
    if (++read > kEntriesRead) return false;
    if (const std::optional<std::string> name = asciiName(entry->path().filename())) {
      names.insert(*name);
    }
  }
  return !error;
}

// Whether the names in folder that differ only in the case of ASCII letters name one file, as
// they do on Windows and in a folder set to fold case elsewhere. It is told by an entry of the
// folder looked up in the other case; failing that, by the folder's own name in its parent;
// failing both, by what the system does by default.
bool ignoresCase(const std::filesystem::path& folder) {
  std::set<std::string> names;
  if (asciiEntries(folder, names)) {
    int looked = 0;
    for (const std::string& name : names) {
      if (++looked > kEntriesLooked) break;
      if (const std::optional<bool> found = foundInOtherCase(folder.string(), name, names)) {
        return *found;
      }
    }
  }
  std::set<std::string> siblings;
  const std::optional<std::string> own = asciiName(folder.filename());
  if (own && asciiEntries(folder.parent_path(), siblings)) {
    if (const std::optional<bool> found =
            foundInOtherCase(folder.parent_path().string(), *own, siblings)) {
      return *found;
    }
  }
  return foldersIgnoreCaseByDefault();
}

}  // namespace

std::vector<std::string> linkWalk(std::string_view path) {
  std::vector<std::string> places{std::string(path)};
  for (int links = 0; links < kMaxLinks; ++links) {
    std::optional<std::string> target = linkTargetOf(places.back());
    if (!target) break;
    places.push_back(std::move(*target));
  }
  return places;
}

IoError enterFolder(std::string_view folder) {
  const std::filesystem::path path{std::string(folder)};
  std::error_code error;
  if (std::filesystem::exists(path, error) && !std::filesystem::is_directory(path, error)) {
    return ENOTDIR;
  }
  std::filesystem::current_path(path, error);
  return error ? error.default_error_condition().value() : 0;
}

OpenedFile DiskFolder::openToRead(std::string_view path) const {
  return openForReadingUnlessSpecial(path);
}

std::string DiskFolder::workingPath() const {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::current_path(error);
  return error ? "." : folder.string();
}

std::vector<std::string> DiskFolder::namesIn(std::string_view path) const {
  std::vector<std::string> names;
  std::error_code error;
  std::filesystem::directory_iterator entries(path.empty() ? "." : std::string(path), error);
  for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
    try {
      names.push_back(entries->path().filename().string());
    } catch (const std::system_error&) {
      // A name that the system's narrow encoding cannot hold names nothing config.dat could.
    }
  }
  return names;
}

bool DiskFolder::sameFile(std::string_view a, std::string_view b) const {
  if (!isFileName(a) || !isFileName(b)) return false;
  const PathFacts factsA = factsOf(a);
  const PathFacts factsB = factsOf(b);
  const bool thereA = factsA.kind != PathKind::None;
  const bool thereB = factsB.kind != PathKind::None;
  if (thereA && thereB && factsA.id == factsB.id) return true;
  // One there and the other not: in a folder that folds case both would be there.
  if (thereA != thereB) return false;
  const std::optional<Place> placeA = placeToCreate(*this, a);
  const std::optional<Place> placeB = placeToCreate(*this, b);
  if (!placeA || !placeB || !(placeA->folder == placeB->folder)) return false;
  if (placeA->name == placeB->name) return !thereA;
  // Names that differ only in case, to be created in one folder that ignores case: the names
  // first, which asks the system nothing.
  return sameIgnoringAsciiCase(placeA->name, placeB->name) && ignoresCase(placeA->folderPath);
}

}  // namespace dictsift
