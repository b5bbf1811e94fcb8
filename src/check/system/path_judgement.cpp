#include "check/system/path_judgement.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <type_traits>

namespace dictsift {

namespace {

// Where a file created at path would be: the folder it would be made in, by its identity, and
// its name there, past every link that leads nowhere yet, each taken from its own folder. Found
// from the path as given, never made whole, so that it holds in a folder deeper than a whole
// path can name. Nothing when that cannot be told.
struct Place {
  FileId folder;
  std::string name;
  std::string folderPath;  // the folder as the path gives it, relative where the path is
};

std::optional<Place> placeToCreate(std::string_view path) {
  std::string place(path);
  std::error_code error;
  for (int links = 0; links < kMaxLinks && std::filesystem::is_symlink(place, error); ++links) {
    const std::filesystem::path target = std::filesystem::read_symlink(place, error);
    if (error) return std::nullopt;
    const std::size_t slash = place.find_last_of('/');
    place = target.is_absolute() || slash == std::string::npos
                ? target.string()
                : place.substr(0, slash + 1) + target.string();
  }
  const std::size_t slash = place.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "."
                             : slash == 0               ? "/"
                                                        : place.substr(0, slash);
  const std::string name = slash == std::string::npos ? place : place.substr(slash + 1);
  if (name.empty() || name == "." || name == "..") return std::nullopt;
  const std::optional<FileId> id = fileIdOf(folder);
  if (!id) return std::nullopt;
  return Place{*id, name, folder};
}

// The most entries of a folder looked up in other case to tell whether it ignores case, and the
// most read to know how they are spelled.
constexpr int kEntriesLooked = 64;
constexpr std::size_t kEntriesRead = 100000;

char foldedCase(char byte) {
  return isAsciiLetter(byte) ? static_cast<char>(byte | 0x20) : byte;
}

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
  // Both spellings are entries: the folder keeps case.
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

// Whether the names in folder that differ only in the case of ASCII letters name one file, as
// they do on Windows and in a folder set to fold case elsewhere. It is told by an entry of the
// folder looked up in the other case; failing that, by the folder's own name in its parent;
// failing both, by what the system does by default.
bool ignoresCase(const std::filesystem::path& folder) {
  // The ASCII names of the folder's entries, all of them, to tell a name found in other case
  // from an entry spelled so.
  const auto asciiEntries = [](const std::filesystem::path& of, std::set<std::string>& names) {
    std::error_code error;
    std::filesystem::directory_iterator entry(of, error);
    std::size_t read = 0;
    for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
      if (++read > kEntriesRead) return false;
      if (const std::optional<std::string> name = asciiName(entry->path().filename())) {
        names.insert(*name);
      }
    }
    return !error;
  };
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

// Whether two names are the same once ASCII letters are taken without their case.
}  // namespace

bool sameIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return foldedCase(x) == foldedCase(y); });
}

bool sameFile(std::string_view a, std::string_view b) {
  if (!isFileName(a) || !isFileName(b)) return false;
  const std::optional<FileId> idA = fileIdOf(a);
  const std::optional<FileId> idB = fileIdOf(b);
  if (idA && idB && *idA == *idB) return true;
  // One there and the other not: in a folder that folds case both would be there.
  if (idA.has_value() != idB.has_value()) return false;
  const std::optional<Place> placeA = placeToCreate(a);
  const std::optional<Place> placeB = placeToCreate(b);
  if (!placeA || !placeB || !(placeA->folder == placeB->folder)) return false;
  if (placeA->name == placeB->name) return !idA;
  // Names that differ only in case, to be created in one folder that ignores case: the names
  // first, which asks the system nothing.
  return sameIgnoringAsciiCase(placeA->name, placeB->name) && ignoresCase(placeA->folderPath);
}

}  // namespace dictsift
