#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "index/selection_rules.h"
#include "parse/entry_line_parser.h"

namespace dictsift {

// What a key field of config.dat means: its number, the field it names, that field's name, and
// the words a person may write for it in the number's place.
struct KeyFieldValue {
  std::int32_t value;
  KeyField field;
  std::string_view name;
  std::span<const std::string_view> words;
};

// What a select mode means. For the rule that takes a pattern, the name is what goes before it
// ("glosses holding"). The list is what a file of the lines it keeps is called ("verbs" for
// verbs.euc).
struct SelectModeValue {
  std::int32_t value;
  SelectionRule rule;
  std::string_view name;
  std::span<const std::string_view> words;
  std::string_view list;
};

// The key fields that name a field: 0 headword, 1 reading, 2 gloss. Every other value names none.
std::span<const KeyFieldValue> keyFieldValues();

// The select modes: 1 verbs, 2 i-adjectives, 100 glosses holding a pattern, and 0 everything,
// which every value that names no other rule means too.
std::span<const SelectModeValue> selectModeValues();

// The row of a key field's value; null for a value that names no field.
const KeyFieldValue* keyFieldValue(std::int32_t keyField);

// The row of a select mode's value: the everything row for a value that names no other rule,
// negative ones included.
const SelectModeValue& selectModeValue(std::int32_t selectMode);

// The row of a rule.
const SelectModeValue& selectModeValueOf(SelectionRule rule);

// The field that a key field names; KeyField::None for a value that names none.
KeyField keyFieldOf(std::int32_t keyField);

// The rule that a select mode names; SelectAll for a value that names no other.
SelectionRule ruleOf(std::int32_t selectMode);

}  // namespace dictsift
