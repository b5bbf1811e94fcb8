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

bool contains(std::string_view text, std::string_view pattern) {
  return text.find(pattern) != std::string_view::npos;
}

}  // namespace

std::string_view headwordEnding(const DictionaryEntry& entry) {
  const std::string_view headword = entry.headword;
  if (headword.size() < 4) return {};
  return headword.substr(headword.size() - 2);
}

std::span<const std::string_view> verbEndings() {
  return kVerbEndings;
}

bool isVerbEnding(std::string_view ending) {
  return std::find(kVerbEndings.begin(), kVerbEndings.end(), ending) != kVerbEndings.end();
}

std::string_view verbGlossMarker(const DictionaryEntry& entry) {
  for (const std::string_view marker : kVerbGlossMarkers) {
    if (contains(entry.gloss, marker)) return marker;
  }
  return {};
}

SelectionRule ruleForMode(std::int32_t selectMode) {
  switch (selectMode) {
    case kSelectVerbsMode:
      return SelectionRule::SelectVerbs;
    case kSelectAdjectivesMode:
      return SelectionRule::SelectAdjectives;
    case kSelectGlossContainsMode:
      return SelectionRule::SelectGlossContains;
    default:
      return SelectionRule::SelectAll;
  }
}

bool isVerbEntry(const DictionaryEntry& entry) {
  return isVerbEnding(headwordEnding(entry)) && !verbGlossMarker(entry).empty();
}

bool isAdjectiveEntry(const DictionaryEntry& entry) {
  return headwordEnding(entry) == kAdjectiveEnding;
}

bool glossContains(const DictionaryEntry& entry, std::string_view glossPattern) {
  return contains(entry.gloss, glossPattern);
}

bool passesRule(SelectionRule rule, std::string_view glossPattern, const DictionaryEntry& entry) {
  switch (rule) {
    case SelectionRule::SelectVerbs:
      return isVerbEntry(entry);
    case SelectionRule::SelectAdjectives:
      return isAdjectiveEntry(entry);
    case SelectionRule::SelectGlossContains:
      return glossContains(entry, glossPattern);
    case SelectionRule::SelectAll:
      break;
  }
  return true;
}

}  // namespace dictsift
