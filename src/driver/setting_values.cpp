/*
 * Holds two fixed tables that tie the numbers of the settings to a key field or a selection rule,
 * along with their wording. The lookups scan a table from the front and hand out rows of it, so
 * results stay valid for the whole run. The two tables treat unknown numbers differently: a key
 * field without a row has no field, while a select mode without one falls back to the last row.
 */
#include "driver/setting_values.h"

#include <algorithm>
#include <array>

namespace dictsift {
namespace {

using namespace std::string_view_literals;

constexpr std::array kHeadwordWords{"headword"sv};
constexpr std::array kReadingWords{"reading"sv};
constexpr std::array kGlossWords{"gloss"sv};
constexpr std::array<KeyFieldValue, 3> kKeyFields{{
    {0, KeyField::Headword, "headword", kHeadwordWords},
    {1, KeyField::Reading, "reading", kReadingWords},
    {2, KeyField::Gloss, "gloss", kGlossWords},
}};

constexpr std::array kVerbWords{"verbs"sv, "verb"sv};
constexpr std::array kAdjectiveWords{"adjectives"sv, "adjective"sv, "i-adjectives"sv};
// The word "gloss" also stands in kGlossWords, so it names a row only together with the table
// searched.
constexpr std::array kPatternWords{"gloss"sv};
constexpr std::array kEverythingWords{"all"sv, "everything"sv};
// Everything last: it stands for every value that names no other rule.
constexpr std::array<SelectModeValue, 4> kSelectModes{{
    {1, SelectionRule::SelectVerbs, "verbs", kVerbWords, "verbs"},
    {2, SelectionRule::SelectAdjectives, "i-adjectives", kAdjectiveWords, "i-adjectives"},
    {100, SelectionRule::SelectGlossContains, "glosses holding", kPatternWords, "glosses"},
    {0, SelectionRule::SelectAll, "everything", kEverythingWords, "everything"},
}};

}  // namespace

std::span<const KeyFieldValue> keyFieldValues() {
  return kKeyFields;
}

std::span<const SelectModeValue> selectModeValues() {
  return kSelectModes;
}

const KeyFieldValue* keyFieldValue(std::int32_t keyField) {
  const auto row = std::find_if(kKeyFields.begin(), kKeyFields.end(),
                                [&](const KeyFieldValue& v) { return v.value == keyField; });
  // Null for a number without a row, such as 3 or -1; callers must test for it.
  return row == kKeyFields.end() ? nullptr : &*row;
}

const SelectModeValue& selectModeValue(std::int32_t selectMode) {
  const auto row = std::find_if(kSelectModes.begin(), kSelectModes.end(),
                                [&](const SelectModeValue& v) { return v.value == selectMode; });
  // A mode of 7 matches no row and gets the last one, just as 0 does by its own value, so the row
  // order matters here.
  return row == kSelectModes.end() ? kSelectModes.back() : *row;
}

const SelectModeValue& selectModeValueOf(SelectionRule rule) {
  // Every rule passed in needs a row: the search result is dereferenced without a test for the
  // end.
  return *std::find_if(kSelectModes.begin(), kSelectModes.end(),
                       [&](const SelectModeValue& v) { return v.rule == rule; });
}

KeyField keyFieldOf(std::int32_t keyField) {
  const KeyFieldValue* row = keyFieldValue(keyField);
  return row == nullptr ? KeyField::None : row->field;
}

SelectionRule ruleOf(std::int32_t selectMode) {
  return selectModeValue(selectMode).rule;
}

}  // namespace dictsift
