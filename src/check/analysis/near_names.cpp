/*
 * Looks through a folder's names for a file to suggest as the dictionary, either by spelling or by
 * size. Both searches sort the names first and change their choice only for a strictly better one,
 * so the folder's listing order does not matter and a tie goes to the first in byte order. Names
 * that config.dat could not hold as one plain token are passed over.
 */
#include "check/analysis/near_names.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <numeric>

namespace dictsift {
namespace {

char folded(char c) {
  return isAsciiLetter(c) ? static_cast<char>(c | 0x20) : c;
}

// How many bytes are wrong, missing, added, or swapped with the next, from a to b, letters taken
// without their case: the edit distance with transpositions.
std::size_t distance(std::string_view a, std::string_view b) {
  const std::size_t columns = b.size() + 1;
  std::vector<std::size_t> rows(3 * columns);
  std::size_t* beforeLast = rows.data();
  std::size_t* last = beforeLast + columns;
  std::size_t* row = last + columns;
  std::iota(last, last + columns, std::size_t{0});
  for (std::size_t i = 1; i <= a.size(); ++i) {
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const bool same = folded(a[i - 1]) == folded(b[j - 1]);
      row[j] = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + (same ? 0 : 1)});
      // Two neighbours swapped cost one step from two rows back: "form" and "from" are 1 apart,
      // not 2, which would be too far for a name of four bytes.
      if (i > 1 && j > 1 && folded(a[i - 1]) == folded(b[j - 2]) &&
          folded(a[i - 2]) == folded(b[j - 1])) {
        row[j] = std::min(row[j], beforeLast[j - 2] + 1);
      }
    }
    // Moves the finished row into last and the former last into beforeLast; the pointers stay put,
    // and the oldest row is overwritten next. The result is therefore read from last, not row.
    std::rotate(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(columns), rows.end());
  }
  return last[b.size()];
}

// Whether config.dat can name the file as a token that reads as it shows: printable ASCII, no
// space (white space ends a token), nothing of another encoding.
bool isPlainToken(std::string_view name) {
  return !name.empty() &&
         std::all_of(name.begin(), name.end(), [](char c) { return c > ' ' && c < '\x7F'; });
}

}  // namespace

std::optional<std::string> nearlyNamed(const Folder& folder, std::string_view path,
                                       const std::vector<std::string_view>& others) {
  std::size_t cut = path.size();
  while (cut > 0 && !isFolderSeparator(path[cut - 1])) --cut;
  const std::string_view place = path.substr(0, cut);
  const std::string_view name = path.substr(cut);
  if (name.empty()) return std::nullopt;
  const std::size_t most = name.size() <= 4 ? 1 : 2;
  std::vector<std::string> names = folder.namesIn(place);
  std::sort(names.begin(), names.end());
  std::optional<std::string> nearest;
  // One past the limit, so that the test against best also turns away names that are too far.
  std::size_t best = most + 1;
  for (const std::string& candidate : names) {
    const std::string at = std::string(place) + candidate;
    // The folder part is tested too: a space in it rules out every candidate there.
    if (candidate == name || !isPlainToken(at)) continue;
    const std::size_t apart = distance(name, candidate);
    if (apart >= best || folder.factsOf(at).kind != PathKind::File ||
        std::any_of(others.begin(), others.end(),
                    [&](std::string_view other) { return folder.sameFile(at, other); })) {
      continue;
    }
    best = apart;
    nearest = at;
  }
  return nearest;
}

std::optional<std::string> likelyDictionary(const Folder& folder) {
  std::vector<std::string> names = folder.namesIn("");
  std::sort(names.begin(), names.end());
  std::optional<std::string> likely;
  std::uint64_t largest = 0;
  for (const std::string& name : names) {
    if (name == "config.dat" || name == "report.euc" || !isPlainToken(name) ||
        (name.starts_with("config-old") && name.ends_with(".dat"))) {
      continue;
    }
    const PathFacts facts = folder.factsOf(name);
    // As largest starts at 0, this skips empty files too.
    if (facts.kind != PathKind::File || facts.size <= largest) continue;
    largest = facts.size;
    likely = name;
  }
  return likely;
}

}  // namespace dictsift
