#include "check/setting_words.h"

#include "driver/setting_values.h"

namespace dictsift {
namespace {

// The rule's name, with the pattern after it for the rule that takes one.
std::string ruleName(std::int32_t selectMode, std::string_view glossPattern,
                     const Display& display) {
  const SelectModeValue& value = selectModeValue(selectMode);
  std::string name(value.name);
  if (value.rule == SelectionRule::SelectGlossContains) {
    name += " " + shownText(glossPattern, '\'', display);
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

std::string keyMeaning(std::int32_t keyField) {
  const std::string key = "key " + std::to_string(keyField) + ": ";
  const KeyFieldValue* value = keyFieldValue(keyField);
  if (value == nullptr) {
    return key + "no field, so every key is empty and the lines keep their input order";
  }
  return key + std::string(value->name);
}

std::string keyInWords(std::int32_t keyField) {
  const std::string meaning = keyMeaning(keyField);
  const std::size_t colon = meaning.find(": ");
  return meaning.substr(0, colon) + " (" + meaning.substr(colon + 2) + ")";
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
  std::string keys;
  const auto keyValues = keyFieldValues();
  for (std::size_t i = 0; i < keyValues.size(); ++i) {
    if (i > 0) keys += i + 1 == keyValues.size() ? " or " : ", ";
    keys += std::to_string(keyValues[i].value) + " " + std::string(keyValues[i].name);
  }
  std::string rules;
  for (const SelectModeValue& value : selectModeValues()) {
    if (!rules.empty()) rules += ", ";
    if (value.rule == SelectionRule::SelectAll) {
      rules += "anything else " + std::string(value.name);
    } else {
      rules += std::to_string(value.value) + " " + std::string(value.name);
      if (value.rule == SelectionRule::SelectGlossContains) rules += " a pattern";
    }
  }
  return "The key field is " + keys + "; the select mode is " + rules + ".";
}

std::string lenticularBrackets(const Display& display) {
  return display.utf8 ? "\u3010\u3011" : "lenticular brackets (a1 da, a1 db)";
}

}  // namespace dictsift
