#include "io/path_judgement.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace dictsift {

bool sameFile(std::string_view a, std::string_view b) {
  if (!isFileName(a) || !isFileName(b)) return false;
  const std::optional<FileId> idA = fileIdOf(a);
  const std::optional<FileId> idB = fileIdOf(b);
  if (idA || idB) return idA == idB;
  std::error_code errorA;
  std::error_code errorB;
  const auto placeA = std::filesystem::weakly_canonical(std::string(a), errorA);
  const auto placeB = std::filesystem::weakly_canonical(std::string(b), errorB);
  return !errorA && !errorB && placeA == placeB;
}

}  // namespace dictsift
