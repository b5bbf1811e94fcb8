/*
 * Words the settings of config.dat and their numbers for messages. The names come from the tables
 * of values, through keyName and ruleName, and each is offered in two shapes: after a colon to
 * stand alone, or in brackets inside a sentence. The advice texts are built from the same tables,
 * so a value changed there changes the wording here too.
 */
#include "check/setting_words.h"

#include "driver/setting_values.h"
#include "parse/euc_char.h"

namespace dictsift {
namespace {

// The rule's name, with the pattern after it for the rule that takes one.
std::string ruleName(std::int32_t selectMode, std::string_view glossPattern,
                     const Display& display) {
  // Gives a reference, so any number has a row here; a key field is looked up by pointer instead,
  // since it may name none.
  const SelectModeValue& value = selectModeValue(selectMode);
  std::string name(value.name);
  if (value.rule == SelectionRule::SelectGlossContains) {
    name += " " + clipped(glossPattern, [&](std::string_view shown) {
              return patternText(shown, '\'', display);
            });
  }
  return name;
}

}  // namespace

std::string settingName(Setting setting) {
  switch (setting) {
    case Setting::InputPath:
      return "the input path";
    case Setting::OutputPath:
      return "the output path";
    case Setting::KeyField:
      return "the key field";
    case Setting::SelectMode:
      return "the select mode";
    case Setting::GlossPattern:
      break;
  }
  return "the pattern";
}

// The field's name, or what a key field that names none does.
std::string keyName(std::int32_t keyField) {
  const KeyFieldValue* value = keyFieldValue(keyField);
  // Written to fit both shapes: "key 7: no field, so ..." and "key 7 (no field, so ...)".
  if (value == nullptr)
    return "no field, so every key is empty and the lines keep their input order";
  return std::string(value->name);
}

std::string keyMeaning(std::int32_t keyField) {
  return "key " + std::to_string(keyField) + ": " + keyName(keyField);
}

std::string keyInWords(std::int32_t keyField) {
  return "key " + std::to_string(keyField) + " (" + keyName(keyField) + ")";
}

std::string ruleMeaning(std::int32_t selectMode, std::string_view glossPattern,
                        const Display& display) {
  return "rule " + std::to_string(selectMode) + ": " + ruleName(selectMode, glossPattern, display);
}

std::string ruleInWords(std::int32_t selectMode, std::string_view glossPattern,
                        const Display& display) {
  return "rule " + std::to_string(selectMode) + " (" + ruleName(selectMode, glossPattern, display) +
         ")";
}

std::string numbersAdvice() {
  std::vector<std::string> keyWords;
  for (const KeyFieldValue& value : keyFieldValues()) {
    keyWords.push_back(std::to_string(value.value) + " " + std::string(value.name));
  }
  // Gives "0 headword, 1 reading or 2 gloss".
  const std::string keys = listed(keyWords, " or ");
  std::string rules;
  for (const SelectModeValue& value : selectModeValues()) {
    if (!rules.empty()) rules += ", ";
    // This rule's row stands for the numbers that no other row names, so its own value is not
    // printed. The phrase reads rightly only while the row comes last in the table.
    if (value.rule == SelectionRule::SelectAll) {
      rules += "anything else " + std::string(value.name);
    } else {
      rules += std::to_string(value.value) + " " + std::string(value.name);
      // The name ends where a pattern is to follow, as in "glosses holding"; with no real pattern
      // at hand, these words complete it.
      if (value.rule == SelectionRule::SelectGlossContains) rules += " a pattern";
    }
  }
  return "The key field is " + keys + "; the select mode is " + rules + ".";
}

std::string patternMode() {
  return std::to_string(selectModeValueOf(SelectionRule::SelectGlossContains).value);
}

std::string layoutAdvice() {
  return "config.dat takes: input output keyfield selectmode, and a pattern after rule " +
         patternMode() + ".";
}

// Names the rule without its number or pattern, so it needs no config.
std::string ruleFor(SelectionRule rule) {
  return "the rule for " + std::string(selectModeValueOf(rule).name);
}

std::string lenticularBrackets(const Display& display) {
  const std::string brackets =
      std::string(kLeftLenticularBracket.view()) + std::string(kRightLenticularBracket.view());
  // A display that is not UTF-8 may be unable to show the characters, so each bracket is given by
  // its bytes in hex, left one first.
  return display.utf8 ? shownText(brackets, '\0', display)
                      : "lenticular brackets (" + hexBytes(kLeftLenticularBracket.view()) + ", " +
                            hexBytes(kRightLenticularBracket.view()) + ")";
}

}  // namespace dictsift
