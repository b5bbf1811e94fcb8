#include "index/selection_rules.h"

#include <algorithm>
#include <array>

namespace dictsift {
namespace {

using namespace std::string_view_literals;

// Hiragana ru, su, ku, gu, mu, nu, bu, tsu, u: the endings of a verb's dictionary form.
constexpr std::array<std::string_view, 9> kVerbEndings{
    "\xA4\xEB"sv, "\xA4\xB9"sv, "\xA4\xAF"sv, "\xA4\xB0"sv, "\xA4\xE0"sv,
    "\xA4\xCC"sv, "\xA4\xD6"sv, "\xA4\xC4"sv, "\xA4\xA6"sv,
};
constexpr std::string_view kAdjectiveEnding = "\xA4\xA4"sv;
constexpr std::array<std::string_view, 3> kVerbGlossMarkers{"(vi)"sv, "(vt)"sv, "to "sv};

// The last two bytes of a headword of at least 4 bytes, taken without regard to character
// boundaries; shorter headwords (a single character) have no ending.
std::string_view headwordEnding(const DictionaryEntry& entry) {
  const std::string_view headword = entry.headword;
  if (headword.size() < 4) return {};
  return headword.substr(headword.size() - 2);
}

bool contains(std::string_view text, std::string_view pattern) {
  return text.find(pattern) != std::string_view::npos;
}

}  // namespace

SelectionRule ruleForMode(std::int32_t selectMode) {
  switch (selectMode) {
    case 1:
      return SelectionRule::SelectVerbs;
    case 2:
      return SelectionRule::SelectAdjectives;
    case 100:
      return SelectionRule::SelectGlossContains;
    default:
      return SelectionRule::SelectAll;
  }
}

bool isVerbEntry(const DictionaryEntry& entry) {
  const std::string_view ending = headwordEnding(entry);
  if (ending.empty()) return false;
  if (std::find(kVerbEndings.begin(), kVerbEndings.end(), ending) == kVerbEndings.end()) {
    return false;
  }
  return std::any_of(kVerbGlossMarkers.begin(), kVerbGlossMarkers.end(),
                     [&](std::string_view marker) { return contains(entry.gloss, marker); });
}

bool isAdjectiveEntry(const DictionaryEntry& entry) {
  return headwordEnding(entry) == kAdjectiveEnding;
}

bool glossContains(const DictionaryEntry& entry, std::string_view glossPattern) {
  return contains(entry.gloss, glossPattern);
}

void selectEntries(const EntryIndex& index, std::int32_t selectMode, std::string_view glossPattern,
                   Selection& selection) {
  const SelectionRule rule = ruleForMode(selectMode);
  if (rule == SelectionRule::SelectAll) {
    selection = wholeIndex(index);
    return;
  }
  startSelection(selection, index, index.size);
  for (std::size_t position = 0; position < index.size; ++position) {
    const DictionaryEntry entry = entryAt(index, position).entry;
    const bool passes = rule == SelectionRule::SelectVerbs ? isVerbEntry(entry)
                        : rule == SelectionRule::SelectAdjectives
                            ? isAdjectiveEntry(entry)
                            : glossContains(entry, glossPattern);
    if (passes) addToSelection(selection, position);
  }
  // The passing entries, tested in insertion order, take the index's order among themselves.
  putInKeyOrder(selection);
}

}  // namespace dictsift
