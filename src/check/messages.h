#pragma once

// Every text that dictsift-check prints is worded here, but for the name and advice of each
// mistake, which stand in one table (mistakes.h).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/encoding.h"
#include "check/layout.h"
#include "check/mistakes.h"
#include "check/prediction.h"
#include "driver/run_config.h"

namespace dictsift {

// Bytes made visible: printable ASCII as it is, backslash and quote escaped, tab, carriage return
// and line feed as \t \r \n, and every other byte as \xHH; but where the terminal takes UTF-8,
// the EUC-JP characters as the characters they are.
std::string readableBytes(std::string_view bytes, char quote);

// The same, every byte from 0x80 up as \xHH whatever the terminal takes: where the bytes are the
// point.
std::string visibleBytes(std::string_view bytes, char quote);

// The bytes in hexadecimal, two digits each, separated by spaces: "ef bb bf".
std::string hexBytes(std::string_view bytes);

// A count with its thousands grouped: "19,983".
std::string groupedCount(std::uint64_t count);

// What the settings mean, as "key 1: reading" and "rule 100: glosses holding 'water'"; and a
// rule inside a sentence, as "rule 1 (verbs)".
std::string keyMeaning(std::int32_t keyField);
std::string ruleMeaning(std::int32_t selectMode, std::string_view glossPattern);
std::string ruleInWords(std::int32_t selectMode, std::string_view glossPattern);
std::string keyInWords(std::int32_t keyField);

// 【】 where the terminal takes UTF-8, and their name and bytes elsewhere.
std::string lenticularBrackets();

// The encodings a text file may come in, as the check converts them.
enum class SourceEncoding { EucJp, Utf8, Utf16 };

// A converted copy of a file: where it goes, and whether the file begins with the UTF-8 byte
// order mark, which the copy leaves out.
struct ConvertedCopy {
  std::string name;
  bool dropMark = false;
};

// A command for a POSIX shell, in any locale, that writes a converted copy of `source` at
// `copy.name`: into EUC-JP from `from`, and with each reading written as [READING] after the
// first field turned into 【READING】 when `brackets` holds. When a character has no EUC-JP form,
// the command fails with iconv's message and leaves no file at the copy's name.
std::string conversionCommand(std::string_view source, const ConvertedCopy& copy,
                              SourceEncoding from, bool brackets);

// The names a converted copy of the dictionary at path may take, beside it, the first one
// preferred: attempt 0 is "edict.euc" for "edict" ("dict.converted.euc" for "dict.euc"),
// attempt 1 "edict-2.euc", and so on.
std::string convertedName(std::string_view path, unsigned attempt = 0);

// bytes as one word of a POSIX shell: as they are when that is safe, in quotes otherwise.
std::string shellWord(std::string_view bytes);

// The texts of the cases at hand, one for each kind of Mistake; the table adds its advice.
Finding settingsByteOrderMark();
Finding settingsUtf16(bool marked);
Finding commentInSettings(Setting setting, std::string_view word);
Finding quotedToken(Setting setting, std::string_view word);
Finding pathWithSpace(Setting setting, std::string_view path, std::string_view next,
                      std::string_view joined);
struct WordInPlace {
  Setting setting;
  std::string_view word;
  std::optional<int> numberMeant;
};
Finding wordsForNumbers(const std::vector<WordInPlace>& words);
Finding numberCutShort(Setting setting, std::string_view word, std::size_t numberLength);
Finding numberOutOfRange(Setting setting, std::string_view word);
Finding missingSetting(Setting firstMissing);
std::string pathLikeNumberClue(Setting setting, std::string_view path);
std::string numberLikePathClue(Setting setting, std::string_view word);
Finding tokensOutOfOrder(const std::vector<std::string>& clues);
Finding ignoredToken(std::string_view word, std::int32_t selectMode, std::string_view glossPattern);
Finding emptyPattern();
Finding patternUtf8(std::string_view pattern);
Finding patternNotEucJp(std::string_view pattern);
Finding outputIsDash();
Finding outputIsDictionary(std::string_view path);
Finding outputIsReport();
Finding outputIsSettings();
Finding reportIsInput(std::string_view path);
Finding dictionaryMark(std::string_view path, EncodingMark mark, const ConvertedCopy& copy);
Finding dictionaryUtf8(std::string_view path, const EncodingTally& tally, bool brackets,
                       const ConvertedCopy& copy);
Finding dictionaryNotEucJp(std::string_view path, const EncodingTally& tally);
Finding publishedLayout(std::string_view path, const LayoutTally& layout, bool utf8,
                        const RunConfig& config, const ConvertedCopy& copy);
Finding noLinesOut(std::uint64_t linesIn, std::int32_t selectMode, std::string_view glossPattern);
Finding everyLineOut(std::uint64_t linesIn, std::int32_t selectMode, std::string_view glossPattern);

// A finding as the check prints it: its text and the table's advice, wrapped under "  - ", the
// command on a line of its own, then what to do after it.
std::string findingText(const Finding& finding);

// What happens to a file of the run, in words: "read, 40 lines checked", "created, then 16 lines
// written", "cannot be opened: No such file or directory".
std::string fateText(const FilePlan& plan, const Prediction& prediction);

// The whole answer for a folder: the settings, each file and its fate, the report's counts, the
// mistakes, and the exit status that dictsift would end with.
std::string predictionText(const Prediction& prediction, std::string_view folder);

// The end of the answer: the status that dictsift would end with, and why.
std::string outcomeText(const Prediction& prediction);

// The command line: the usage line, the help, the version, and a wrong argument.
std::string helpText();
std::string versionText(std::string_view version);
std::string usageErrorText(std::string_view argument);
std::string notAFolderText(std::string_view folder);
std::string folderErrorText(std::string_view folder, const std::string& reason);
std::string wordErrorText(std::string_view typed);

}  // namespace dictsift
