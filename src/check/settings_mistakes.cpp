#include "check/settings_mistakes.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "check/encoding.h"
#include "check/messages.h"
#include "index/selection_rules.h"

namespace dictsift {
namespace {

// How a word would read where a number belongs, by the run's own tokenizer.
TokenLook numberLook(std::string_view word) {
  ByteString text = "a b ";
  text.append(word);
  return tokenizeSettings(text).tokens[2].look;
}

bool looksLikeNumber(std::string_view word) {
  return numberLook(word) == TokenLook::Number;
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
                                                 {"gloss", kSelectGlossContainsMode},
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
  if (config.selectMode == kSelectGlossContainsMode && config.glossPattern.empty()) {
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
bool numberMistakes(const SettingsFile& settings, std::vector<std::string>& clues,
                    std::vector<Finding>& findings) {
  for (const SettingsToken& token : settings.tokens) {
    if (token.setting != Setting::KeyField && token.setting != Setting::SelectMode) continue;
    const std::string_view word = spanOf(settings.text, wordAt(settings.text, token.span.offset));
    switch (token.look) {
      case TokenLook::Number:
        continue;
      case TokenLook::Missing:
        add(findings, Mistake::MissingSetting, missingSettingText(token.setting));
        return false;
      case TokenLook::OutOfRange:
        add(findings, Mistake::NumberOutOfRange, numberOutOfRangeText(token.setting, word));
        return false;
      case TokenLook::CutShort:
        add(findings, Mistake::NumberCutShort,
            numberCutShortText(token.setting, word, token.span.length));
        return false;
      case TokenLook::NotNumber:
        add(findings, Mistake::WordForNumber,
            wordForNumberText(token.setting, word, numberMeant(token.setting, word)));
        if (looksLikePath(word)) clues.push_back(numberLikePathClue(token.setting, word));
        return false;
      case TokenLook::Word:
      case TokenLook::Unread:
        return false;
    }
  }
  return true;
}

// How the tokens look: paths that look like numbers, what stands where the numbers belong, and
// the token after the last one read, which is never read.
void tokenMistakes(const SettingsFile& settings, std::vector<Finding>& findings) {
  const RunConfig& config = settings.config;
  std::vector<std::string> clues;
  if (looksLikeNumber(config.inputPath)) {
    clues.push_back(pathLikeNumberClue(Setting::InputPath, config.inputPath));
  }
  if (looksLikeNumber(config.outputPath)) {
    clues.push_back(pathLikeNumberClue(Setting::OutputPath, config.outputPath));
  }
  if (numberMistakes(settings, clues, findings)) {
    const TextSpan last = settings.tokens.back().span;
    const TextSpan next = wordAt(settings.text, last.offset + last.length);
    if (settings.tokens.back().look != TokenLook::Missing && next.length > 0) {
      add(findings, Mistake::IgnoredToken,
          ignoredTokenText(spanOf(settings.text, next), config.selectMode, config.glossPattern));
    }
  }
  if (!clues.empty()) add(findings, Mistake::TokensOutOfOrder, tokensOutOfOrderText(clues));
}

}  // namespace

std::vector<Finding> settingsMistakes(const SettingsFile& settings) {
  std::vector<Finding> findings;
  const std::string_view bytes = settings.text;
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
  configMistakes(settings.config, findings);
  tokenMistakes(settings, findings);
  return findings;
}

}  // namespace dictsift
