#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include "index/selection_rules.h"
#include "io/file.h"
#include "parse/byte_string.h"
#include "parse/entry_line_parser.h"

namespace dictsift {

// The settings of one run, read from "config.dat", with the field and the rule that their
// numbers name (driver/setting_values.h), worked out once as they are read.
struct RunConfig {
  ByteString inputPath;
  ByteString outputPath;
  std::int32_t keyField = 0;
  std::int32_t selectMode = 0;
  ByteString glossPattern;  // read only when the select mode names SelectGlossContains
  KeyField key = KeyField::Headword;
  SelectionRule rule = SelectionRule::SelectAll;

  friend bool operator==(const RunConfig&, const RunConfig&) = default;
};

inline constexpr std::string_view kConfigFileName = "config.dat";

// The values that a number of config.dat may take: 32 signed bits.
inline constexpr std::int32_t kLowestNumber = std::numeric_limits<std::int32_t>::min();
inline constexpr std::int32_t kHighestNumber = std::numeric_limits<std::int32_t>::max();

// The settings of config.dat, in the order in which they are read.
enum class Setting { InputPath, OutputPath, KeyField, SelectMode, GlossPattern };

// How the run reads the token that stands for a setting.
enum class TokenLook {
  Word,        // a word: a path or the pattern
  Number,      // a number that white space or the end of the text ends
  CutShort,    // a number followed by a byte that is no white space, where the next token begins
  OutOfRange,  // a number past 32 signed bits: the read fails
  NotNumber,   // no digit where a number belongs: the read fails
  Missing,     // the text ends before the token: the read fails
  Unread,      // an earlier read failed, so the run reads nothing here
};

// Where a run of bytes stands in a text.
struct TextSpan {
  std::size_t offset = 0;
  std::size_t length = 0;
};

// One setting's token and how it reads. Its bytes are those the run takes (for CutShort the
// number's alone), or, where no value is taken, the word that stands there: none at the end of
// the text.
struct SettingsToken {
  Setting setting = Setting::InputPath;
  TokenLook look = TokenLook::Missing;
  TextSpan span;
};

// The settings that a text holds, and how each of their tokens reads.
struct TokenizedSettings {
  RunConfig config;
  std::vector<SettingsToken> tokens;  // one per setting: four, and the pattern for rule 100
  bool needsMore = false;             // bytes after the text could change what the run reads
};

// Splits the text of config.dat into the settings:
//  1. Tokens are separated by any run of ASCII white space; line ends are white space too.
//  2. In order: inputPath (word), outputPath (word), keyField (integer), selectMode (integer),
//     and glossPattern (word) only when selectMode names SelectGlossContains.
//  3. A word is a maximal run of bytes that are not white space; it has no quoting or escape.
//  4. An integer is an optional '+' or '-' and one or more digits, ending before the first byte
//     that is not a digit (which begins the next token); it must fit in 32 signed bits.
//  5. A read that finds nothing, or a malformed or out-of-range integer, fails, and so does
//     every later read: a failed word is empty and a failed integer is 0.
// textEnded false says that more bytes may follow the text; needsMore then tells whether the
// run needs them.
TokenizedSettings tokenizeSettings(std::string_view text, bool textEnded = true);

// How word reads where a number belongs: a Number, CutShort (bytes glued to it), OutOfRange or
// NotNumber; Missing for the empty word.
TokenLook numberLook(std::string_view word);

// The word (a maximal run of bytes that are no white space) at or after offset; of length 0 at
// the end of the text.
TextSpan wordAt(std::string_view text, std::size_t offset);

// The settings as one line of config.dat that reads back as the same settings: the tokens as
// they are, with a space between them, and the pattern only after the rule that takes one. Tokens
// hold no white space, as config.dat knows no quoting.
ByteString settingsLine(const RunConfig& config);

// The bytes of text that span covers.
inline std::string_view spanOf(std::string_view text, TextSpan span) {
  return text.substr(span.offset, span.length);
}

// config.dat as the run reads it.
struct SettingsFile {
  ByteString text;  // the bytes read, ending before a 0x1A
  RunConfig config;
  std::vector<SettingsToken> tokens;
  IoError error = 0;  // why the file could not be read: then the settings are no more than a guess
};

// Reads the settings from an open config.dat. A byte 0x1A ends its text, and it is read no
// further than the tokens need, so that a pipe that stays open behind them does not hold the
// run up.
SettingsFile readRunConfig(Source& source);

inline SettingsFile readRunConfig(const File& file) {
  Source source{&file};
  return readRunConfig(source);
}

}  // namespace dictsift
