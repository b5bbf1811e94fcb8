#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "check/terminal_text.h"
#include "driver/run_config.h"

// The settings of config.dat and what their numbers mean, in words, from the table of their
// values (driver/setting_values.h).
namespace dictsift {

// "the input path", "the key field", ...
std::string settingName(Setting setting);

// "key 1: reading"; for a number that names no field, that every key is empty.
std::string keyMeaning(std::int32_t keyField);

// "key 1 (reading)", inside a sentence.
std::string keyInWords(std::int32_t keyField);

// "rule 100: glosses holding 'water'".
std::string ruleMeaning(std::int32_t selectMode, std::string_view glossPattern,
                        const Display& display);

// "rule 1 (verbs)", inside a sentence.
std::string ruleInWords(std::int32_t selectMode, std::string_view glossPattern,
                        const Display& display);

// What each number means, as advice: "The key field is 0 headword, 1 reading or 2 gloss; the
// select mode is 1 verbs, ..., anything else everything."
std::string numbersAdvice();

// The select mode after which config.dat holds a pattern: "100".
std::string patternMode();

// "config.dat takes: input output keyfield selectmode, and a pattern after rule 100."
std::string layoutAdvice();

// The rule that a rule's value names, as "the rule for verbs".
std::string ruleFor(SelectionRule rule);

// 【】 on a UTF-8 display, and their name and bytes elsewhere.
std::string lenticularBrackets(const Display& display);

}  // namespace dictsift
