#include "check/settings_text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "check/encoding.h"
#include "check/messages.h"

namespace dictsift {
namespace {

// The most words that the settings can use: two paths, two numbers, a pattern, and one more to
// show what is never read.
constexpr std::size_t kWordsLooked = 6;

constexpr std::int64_t kLowest = -2147483648LL;
constexpr std::int64_t kHighest = 2147483647LL;

// The runs of bytes between white space, as far as kWordsLooked of them.
std::vector<std::string_view> wordsOf(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t p = 0;
  while (words.size() < kWordsLooked) {
    while (p < text.size() && isAsciiWhiteSpace(byteAt(text, p))) ++p;
    if (p == text.size()) break;
    const std::size_t start = p;
    while (p < text.size() && !isAsciiWhiteSpace(byteAt(text, p))) ++p;
    words.push_back(text.substr(start, p - start));
  }
  return words;
}

enum class NumberLook {
  Plain,       // a sign and digits, in range
  OutOfRange,  // a sign and digits, out of range
  CutShort,    // a number with more bytes glued to it
  Word,        // no digit where the number begins
};

struct NumberToken {
  NumberLook look = NumberLook::Word;
  std::size_t length = 0;  // of the number at the word's start
};

NumberToken lookOfNumber(std::string_view word) {
  std::size_t p = (word.starts_with('+') || word.starts_with('-')) ? 1 : 0;
  const std::size_t firstDigit = p;
  std::int64_t magnitude = 0;
  for (; p < word.size() && word[p] >= '0' && word[p] <= '9'; ++p) {
    magnitude = std::min<std::int64_t>(magnitude * 10 + (word[p] - '0'), -kLowest + 1);
  }
  if (p == firstDigit) return {NumberLook::Word, 0};
  const std::int64_t value = word.starts_with('-') ? -magnitude : magnitude;
  if (value < kLowest || value > kHighest) return {NumberLook::OutOfRange, p};
  return {p == word.size() ? NumberLook::Plain : NumberLook::CutShort, p};
}

bool looksLikeNumber(std::string_view word) {
  return lookOfNumber(word).look == NumberLook::Plain;
}

// A word with a folder separator, or a dot among letters, as in "verbs.euc".
bool looksLikePath(std::string_view word) {
  const bool letter = std::any_of(word.begin(), word.end(), [](char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
  });
  return word.find('/') != std::string_view::npos ||
         (letter && word.find('.') != std::string_view::npos);
}

bool sameWordIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

struct WordMeaning {
  std::string_view word;
  int number;
};

constexpr std::array<WordMeaning, 3> kKeyWords{{{"headword", 0}, {"reading", 1}, {"gloss", 2}}};
constexpr std::array<WordMeaning, 8> kRuleWords{{{"verbs", 1},
                                                 {"verb", 1},
                                                 {"adjectives", 2},
                                                 {"adjective", 2},
                                                 {"i-adjectives", 2},
                                                 {"gloss", 100},
                                                 {"all", 0},
                                                 {"everything", 0}}};

// The number that a word written in its place most likely means.
std::optional<int> numberMeant(Setting setting, std::string_view word) {
  const std::span<const WordMeaning> meanings = setting == Setting::KeyField
                                                    ? std::span<const WordMeaning>(kKeyWords)
                                                    : std::span<const WordMeaning>(kRuleWords);
  for (const WordMeaning& meaning : meanings) {
    if (sameWordIgnoringCase(meaning.word, word)) return meaning.number;
  }
  return std::nullopt;
}

// UTF-16 text of mostly ASCII characters: a 00 byte beside every other byte.
bool looksInterleavedWithZeros(std::string_view text) {
  const std::string_view start = text.substr(0, 64);
  const auto zeros = std::count(start.begin(), start.end(), '\0');
  return start.size() >= 4 && static_cast<std::size_t>(zeros) * 4 >= start.size();
}

void add(std::vector<Finding>& findings, Mistake mistake, std::string text) {
  findings.push_back({mistake, std::move(text)});
}

// The findings of the settings read, whatever the text shows.
void configMistakes(const RunConfig& config, std::vector<Finding>& findings) {
  if (config.selectMode == 100 && config.glossPattern.empty()) {
    add(findings, Mistake::EmptyPattern, emptyPatternText());
  }
  switch (textKind(config.glossPattern)) {
    case TextKind::Utf8:
      add(findings, Mistake::PatternUtf8, patternUtf8Text(config.glossPattern));
      break;
    case TextKind::Foreign:
      add(findings, Mistake::PatternNotEucJp, patternNotEucJpText(config.glossPattern));
      break;
    case TextKind::EucJp:
      break;
  }
}

// Looks at the two number tokens; false once a later token can no longer be told apart.
bool numberMistakes(const std::vector<std::string_view>& words, std::vector<std::string>& clues,
                    std::vector<Finding>& findings) {
  for (const Setting setting : {Setting::KeyField, Setting::SelectMode}) {
    const auto slot = static_cast<std::size_t>(setting);  // settings are numbered in file order
    if (slot >= words.size()) {
      add(findings, Mistake::MissingSetting, missingSettingText(setting));
      return false;
    }
    const std::string_view word = words[slot];
    const NumberToken number = lookOfNumber(word);
    switch (number.look) {
      case NumberLook::Plain:
        continue;
      case NumberLook::OutOfRange:
        add(findings, Mistake::NumberOutOfRange, numberOutOfRangeText(setting, word));
        return false;
      case NumberLook::CutShort:
        add(findings, Mistake::NumberCutShort, numberCutShortText(setting, word, number.length));
        return false;
      case NumberLook::Word:
        add(findings, Mistake::WordForNumber,
            wordForNumberText(setting, word, numberMeant(setting, word)));
        if (looksLikePath(word)) clues.push_back(numberLikePathClue(setting, word));
        return false;
    }
  }
  return true;
}

// How the tokens look: paths that look like numbers, and from the words of the text, when they
// agree with the settings read, what stands where the numbers belong and what is never read.
void tokenMistakes(const std::vector<std::string_view>* words, const RunConfig& config,
                   std::vector<Finding>& findings) {
  std::vector<std::string> clues;
  if (looksLikeNumber(config.inputPath)) {
    clues.push_back(pathLikeNumberClue(Setting::InputPath, config.inputPath));
  }
  if (looksLikeNumber(config.outputPath)) {
    clues.push_back(pathLikeNumberClue(Setting::OutputPath, config.outputPath));
  }
  if (words != nullptr && numberMistakes(*words, clues, findings)) {
    const std::size_t used = config.selectMode == 100 ? 5 : 4;
    if (words->size() > used) {
      add(findings, Mistake::IgnoredToken,
          ignoredTokenText((*words)[used], config.selectMode, config.glossPattern));
    }
  }
  if (!clues.empty()) add(findings, Mistake::TokensOutOfOrder, tokensOutOfOrderText(clues));
}

}  // namespace

SettingsText peekSettingsText(const File& file) {
  ByteString bytes(kSettingsTextLimit, '\0');
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    const ssize_t got = readSomeAt(file, bytes.data() + filled, bytes.size() - filled, filled);
    if (got < 0) return {};
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  bytes.resize(filled);
  bytes.resize(std::min(filled, bytes.find('\x1A')));
  return {true, std::move(bytes)};
}

std::vector<Finding> settingsMistakes(const SettingsText& text, const RunConfig& config) {
  std::vector<Finding> findings;
  const std::string_view bytes = text.bytes;
  const EncodingMark mark = encodingMark(bytes);
  if (mark == EncodingMark::Utf8ByteOrderMark) {
    add(findings, Mistake::SettingsByteOrderMark, settingsByteOrderMarkText());
  }
  if (mark == EncodingMark::Utf16ByteOrderMark || looksInterleavedWithZeros(bytes)) {
    // Nothing else is worth saying: no token means what it seems to.
    add(findings, Mistake::SettingsUtf16,
        settingsUtf16Text(mark == EncodingMark::Utf16ByteOrderMark));
    return findings;
  }
  configMistakes(config, findings);
  const std::vector<std::string_view> words = wordsOf(bytes);
  // The words tell where the tokens are only when they agree with the settings read.
  const bool agree = text.available && words.size() >= 2 && words[0] == config.inputPath &&
                     words[1] == config.outputPath;
  tokenMistakes(agree ? &words : nullptr, config, findings);
  return findings;
}

}  // namespace dictsift
