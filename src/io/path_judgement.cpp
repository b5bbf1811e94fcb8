#include "io/path_judgement.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace dictsift {

namespace {

// Where a file created at path would be: past every link that leads nowhere yet, each taken from
// its own folder, with "." and ".." resolved; empty when that cannot be told.
std::filesystem::path placeToCreate(std::string_view path) {
  std::filesystem::path place{std::string(path)};
  std::error_code error;
  for (int links = 0; links < kMaxLinks && std::filesystem::is_symlink(place, error); ++links) {
    const std::filesystem::path target = std::filesystem::read_symlink(place, error);
    if (error) return {};
    place = target.is_absolute() ? target : place.parent_path() / target;
  }
  const std::filesystem::path resolved = std::filesystem::weakly_canonical(place, error);
  return error ? std::filesystem::path() : resolved;
}

}  // namespace

bool sameFile(std::string_view a, std::string_view b) {
  if (!isFileName(a) || !isFileName(b)) return false;
  const std::optional<FileId> idA = fileIdOf(a);
  const std::optional<FileId> idB = fileIdOf(b);
  if (idA || idB) return idA == idB;
  const std::filesystem::path placeA = placeToCreate(a);
  return !placeA.empty() && placeA == placeToCreate(b);
}

}  // namespace dictsift
