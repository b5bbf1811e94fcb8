#pragma once

// Every text that dictsift-check prints is worded here.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/encoding.h"
#include "check/prediction.h"
#include "driver/run_config.h"

namespace dictsift {

// Bytes with every byte made visible: printable ASCII as it is, backslash and quote escaped,
// tab, carriage return and line feed as \t \r \n, and every other byte as \xHH.
std::string visibleBytes(std::string_view bytes, char quote);

// The bytes in hexadecimal, two digits each, separated by spaces: "ef bb bf".
std::string hexBytes(std::string_view bytes);

// What the settings mean, as "key 1: reading" and "rule 100: glosses holding 'water'".
std::string keyMeaning(std::int32_t keyField);
std::string ruleMeaning(std::int32_t selectMode, std::string_view glossPattern);

// The texts of the mistakes, one for each kind of Mistake.
std::string settingsByteOrderMarkText();
std::string settingsUtf16Text(bool marked);
std::string wordForNumberText(Setting setting, std::string_view word,
                              std::optional<int> numberMeant);
std::string numberCutShortText(Setting setting, std::string_view word, std::size_t numberLength);
std::string numberOutOfRangeText(Setting setting, std::string_view word);
std::string missingSettingText(Setting firstMissing);
std::string pathLikeNumberClue(Setting setting, std::string_view path);
std::string numberLikePathClue(Setting setting, std::string_view word);
std::string tokensOutOfOrderText(const std::vector<std::string>& clues);
std::string ignoredTokenText(std::string_view word, std::int32_t selectMode,
                             std::string_view glossPattern);
std::string emptyPatternText();
std::string patternUtf8Text(std::string_view pattern);
std::string patternNotEucJpText(std::string_view pattern);
std::string outputIsDictionaryText(std::string_view path);
std::string outputIsReportText();
std::string outputIsSettingsText();
std::string dictionaryMarkText(std::string_view path, EncodingMark mark);
std::string dictionaryUtf8Text(std::string_view path, const EncodingTally& tally);
std::string dictionaryNotEucJpText(std::string_view path, const EncodingTally& tally);
std::string noLinesOutText(std::uint64_t linesIn, std::int32_t selectMode,
                           std::string_view glossPattern);
std::string everyLineOutText(std::uint64_t linesIn, std::int32_t selectMode,
                             std::string_view glossPattern);

// The whole answer for a folder: the settings, each file and its fate, the report's counts, the
// mistakes, and the exit status that dictsift would end with.
std::string predictionText(const Prediction& prediction, std::string_view folder);

// The command line: the usage line, the help, the version, and a wrong argument.
std::string helpText();
std::string versionText(std::string_view version);
std::string usageErrorText(std::string_view argument);
std::string folderErrorText(std::string_view folder, int error);

}  // namespace dictsift
