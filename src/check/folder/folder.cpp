/*
 * Compares names without ASCII case and splits paths at their last separator, as text alone: no
 * file is looked up.
 */
#include "check/folder/folder.h"

#include <algorithm>

namespace dictsift {
namespace {

// Only letters are folded: 'A' (0x41) becomes 0x61, but '[' must not become '{'.
char foldedCase(char byte) {
  return isAsciiLetter(byte) ? static_cast<char>(byte | 0x20) : byte;
}

// Where the name begins in path: just past its last folder separator.
std::size_t nameStart(std::string_view path) {
  const auto separator = std::find_if(path.rbegin(), path.rend(), isFolderSeparator);
  // Counts the bytes up to and including the separator: 4 for "out/verbs.euc", 0 without one.
  return static_cast<std::size_t>(path.rend() - separator);
}

}  // namespace

bool sameIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return foldedCase(x) == foldedCase(y); });
}

std::string folderOf(std::string_view path) {
  const std::size_t start = nameStart(path);
  if (start == 0) return ".";
  return std::string(path.substr(0, start == 1 ? 1 : start - 1));
}

std::string_view nameIn(std::string_view path) {
  return path.substr(nameStart(path));
}

}  // namespace dictsift
