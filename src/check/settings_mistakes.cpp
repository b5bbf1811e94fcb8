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
#include "io/path_judgement.h"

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

// The findings of the settings read, whatever the text shows.
void configMistakes(const RunConfig& config, std::vector<Finding>& findings) {
  if (config.selectMode == kSelectGlossContainsMode && config.glossPattern.empty()) {
    findings.push_back(emptyPattern());
  }
  switch (textKind(config.glossPattern)) {
    case TextKind::Utf8:
      findings.push_back(patternUtf8(config.glossPattern));
      break;
    case TextKind::Foreign:
      findings.push_back(patternNotEucJp(config.glossPattern));
      break;
    case TextKind::EucJp:
      break;
  }
}

bool isQuote(char c) {
  return c == '"' || c == '\'';
}

// The slips of a word read as a path or the pattern: a comment, quotes, and a path cut at a
// space, which the word and the next one or two name together.
void wordMistakes(const SettingsFile& settings, const SettingsToken& token,
                  std::vector<Finding>& findings) {
  const std::string_view text = settings.text;
  const std::string_view word = spanOf(text, token.span);
  if (word.starts_with('#')) findings.push_back(commentInSettings(token.setting, word));
  if (isQuote(word.front()) || isQuote(word.back())) {
    findings.push_back(quotedToken(token.setting, word));
  }
  if (token.setting == Setting::GlossPattern) return;
  std::string joined(word);
  TextSpan next = token.span;
  for (int more = 0; more < 2; ++more) {
    next = wordAt(text, next.offset + next.length);
    if (next.length == 0) return;
    joined += " ";
    joined += spanOf(text, next);
    if (fileIdOf(joined)) {
      const TextSpan following = wordAt(text, token.span.offset + token.span.length);
      findings.push_back(pathWithSpace(token.setting, word, spanOf(text, following), joined));
      return;
    }
  }
}

// The words where numbers belong, all of them at once: the first one that is no number stops
// the reading, and the words after it are never read.
void wordsWhereNumbersBelong(const SettingsFile& settings, const SettingsToken& first,
                             std::vector<std::string>& clues, std::vector<Finding>& findings) {
  std::vector<WordInPlace> words;
  for (const SettingsToken& token : settings.tokens) {
    if (token.setting != Setting::KeyField && token.setting != Setting::SelectMode) continue;
    const std::string_view word = spanOf(settings.text, token.span);
    if (token.span.offset < first.span.offset || word.empty()) continue;
    if (&token != &first && numberLook(word) == TokenLook::Number) continue;
    words.push_back({token.setting, word, numberMeant(token.setting, word)});
    if (looksLikePath(word)) clues.push_back(numberLikePathClue(token.setting, word));
  }
  findings.push_back(wordsForNumbers(words));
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
        findings.push_back(missingSetting(token.setting));
        return false;
      case TokenLook::OutOfRange:
        findings.push_back(numberOutOfRange(token.setting, word));
        return false;
      case TokenLook::CutShort:
        findings.push_back(numberCutShort(token.setting, word, token.span.length));
        return false;
      case TokenLook::NotNumber:
        wordsWhereNumbersBelong(settings, token, clues, findings);
        return false;
      case TokenLook::Word:
      case TokenLook::Unread:
        return false;
    }
  }
  return true;
}

// How the tokens look: slips in the words, paths that look like numbers, what stands where the
// numbers belong, and the token after the last one read, which is never read.
void tokenMistakes(const SettingsFile& settings, std::vector<Finding>& findings) {
  const RunConfig& config = settings.config;
  for (const SettingsToken& token : settings.tokens) {
    if (token.look == TokenLook::Word) wordMistakes(settings, token, findings);
  }
  for (const SettingsToken& token : settings.tokens) {
    if (token.look == TokenLook::Missing &&
        (token.setting == Setting::InputPath || token.setting == Setting::OutputPath)) {
      findings.push_back(missingSetting(token.setting));
      return;
    }
  }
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
      findings.push_back(
          ignoredToken(spanOf(settings.text, next), config.selectMode, config.glossPattern));
    }
  }
  if (!clues.empty()) findings.push_back(tokensOutOfOrder(clues));
}

}  // namespace

std::vector<Finding> settingsMistakes(const SettingsFile& settings) {
  std::vector<Finding> findings;
  const std::string_view bytes = settings.text;
  const EncodingMark mark = encodingMark(bytes);
  if (mark == EncodingMark::Utf8ByteOrderMark) findings.push_back(settingsByteOrderMark());
  if (mark == EncodingMark::Utf16ByteOrderMark || looksInterleavedWithZeros(bytes)) {
    // Nothing else is worth saying: no token means what it seems to.
    findings.push_back(settingsUtf16(mark == EncodingMark::Utf16ByteOrderMark));
    return findings;
  }
  configMistakes(settings.config, findings);
  tokenMistakes(settings, findings);
  return findings;
}

}  // namespace dictsift
