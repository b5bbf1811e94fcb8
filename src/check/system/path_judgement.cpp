#include "check/system/path_judgement.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <type_traits>

namespace dictsift {

namespace {

// Where a file created at path would be: past every link that leads nowhere yet, each taken from
// its own folder, with "." and ".." resolved; empty when that cannot be told.
std::filesystem::path placeToCreate(std::string_view path) {
  std::error_code error;
  std::filesystem::path place = std::filesystem::absolute(std::string(path), error);
  if (error) return {};
  for (int links = 0; links < kMaxLinks && std::filesystem::is_symlink(place, error); ++links) {
    const std::filesystem::path target = std::filesystem::read_symlink(place, error);
    if (error) return {};
    place = target.is_absolute() ? target : place.parent_path() / target;
  }
  const std::filesystem::path resolved = std::filesystem::weakly_canonical(place, error);
  return error ? std::filesystem::path() : resolved;
}

// The most entries of a folder looked at to tell whether it ignores case.
constexpr int kEntriesLooked = 64;

bool isAsciiLetter(char byte) {
  return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z');
}

char foldedCase(char byte) {
  return isAsciiLetter(byte) ? static_cast<char>(byte | 0x20) : byte;
}

// Whether name, looked up in folder with the case of each ASCII letter changed, finds the very
// same entry. None when that cannot be told: name holds no ASCII letter, names no file, or is
// a link or one of several names of its file, which another entry may lead to as well.
std::optional<bool> foundInOtherCase(const std::string& folder, const std::string& name) {
  std::string swapped = name;
  for (char& byte : swapped) {
    if (isAsciiLetter(byte)) byte = static_cast<char>(byte ^ 0x20);  // 'a' and 'A' differ so
  }
  if (swapped == name) return std::nullopt;
  const std::string in = folder + "/";
  std::error_code error;
  if (std::filesystem::is_symlink(in + name, error)) return std::nullopt;
  const std::optional<FileId> id = fileIdOf(in + name);
  if (!id) return std::nullopt;
  // A link under the other name is an entry of its own: the folder keeps case.
  if (std::filesystem::is_symlink(in + swapped, error)) return false;
  if (fileIdOf(in + swapped) != id) return false;
  const std::uintmax_t names = std::filesystem::hard_link_count(in + name, error);
  if (error || names > 1) return std::nullopt;
  return true;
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
  const std::string folderName = folder.string();
  std::error_code error;
  std::filesystem::directory_iterator entry(folder, error);
  for (int looked = 0;
       !error && entry != std::filesystem::directory_iterator() && looked < kEntriesLooked;
       entry.increment(error), ++looked) {
    const std::optional<std::string> name = asciiName(entry->path().filename());
    if (!name) continue;
    if (const std::optional<bool> found = foundInOtherCase(folderName, *name)) return *found;
  }
  if (const std::optional<std::string> name = asciiName(folder.filename())) {
    if (const std::optional<bool> found = foundInOtherCase(folder.parent_path().string(), *name)) {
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
  if (idA || idB) return idA == idB;
  const std::filesystem::path placeA = placeToCreate(a);
  const std::filesystem::path placeB = placeToCreate(b);
  if (placeA.empty() || placeB.empty()) return false;
  if (placeA == placeB) return true;
  // Names that differ only in case, to be created in one folder that ignores case: the names
  // first, which asks the system nothing.
  if (!sameIgnoringAsciiCase(placeA.filename().string(), placeB.filename().string())) {
    return false;
  }
  const std::optional<FileId> folder = fileIdOf(placeA.parent_path().string());
  return folder && fileIdOf(placeB.parent_path().string()) == folder &&
         ignoresCase(placeA.parent_path());
}

}  // namespace dictsift
