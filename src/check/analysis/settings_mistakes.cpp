#include "check/analysis/settings_mistakes.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "check/analysis/free_names.h"
#include "check/analysis/near_names.h"
#include "check/text/text_code.h"
#include "driver/setting_values.h"

namespace dictsift {
namespace {

bool looksLikeNumber(std::string_view word) {
  return numberLook(word) == TokenLook::Number;
}

// A word with a folder separator, or a dot among letters, as in "verbs.euc".
bool looksLikePath(std::string_view word) {
  const bool letter = std::any_of(word.begin(), word.end(), isAsciiLetter);
  return word.find('/') != std::string_view::npos ||
         (letter && word.find('.') != std::string_view::npos);
}

bool isWordFor(std::span<const std::string_view> words, std::string_view word) {
  return std::any_of(words.begin(), words.end(),
                     [&](std::string_view known) { return sameIgnoringAsciiCase(known, word); });
}

// The number that a word written in its place most likely means.
std::optional<std::int32_t> numberMeant(Setting setting, std::string_view word) {
  if (setting == Setting::KeyField) {
    for (const KeyFieldValue& value : keyFieldValues()) {
      if (isWordFor(value.words, word)) return value.value;
    }
    return std::nullopt;
  }
  for (const SelectModeValue& value : selectModeValues()) {
    if (isWordFor(value.words, word)) return value.value;
  }
  return std::nullopt;
}

Finding aboutToken(Mistake mistake, Setting setting, std::string_view word) {
  return {.mistake = mistake, .setting = setting, .word = ByteString(word)};
}

// A pattern in UTF-8: mended by the pattern in EUC-JP, where it has an EUC-JP form; whether that
// finds anything is known once the dictionary is read.
Finding patternUtf8(const SettingsFile& settings) {
  const RunConfig& config = settings.config;
  Finding finding{.mistake = Mistake::PatternUtf8,
                  .setting = Setting::GlossPattern,
                  .word = config.glossPattern};
  const std::optional<ByteString> pattern =
      convertText(config.glossPattern, TextCode::Utf8, TextCode::EucJp);
  if (!pattern) {
    finding.mend.blocked = NoMend::NoEucJpForm;
    return finding;
  }
  for (const SettingsToken& token : settings.tokens) {
    if (token.setting == Setting::GlossPattern)
      finding.mend.edits.push_back({token.span, *pattern});
  }
  return finding;
}

// The findings of the settings read, whatever the text shows.
void configMistakes(const SettingsFile& settings, std::vector<Finding>& findings) {
  const RunConfig& config = settings.config;
  if (config.rule == SelectionRule::SelectGlossContains && config.glossPattern.empty()) {
    findings.push_back({Mistake::EmptyPattern});
  }
  switch (textKind(config.glossPattern)) {
    case TextKind::Utf8:
      findings.push_back(patternUtf8(settings));
      break;
    case TextKind::Foreign:
      findings.push_back(
          aboutToken(Mistake::PatternNotEucJp, Setting::GlossPattern, config.glossPattern));
      break;
    case TextKind::EucJp:
      break;
  }
}

bool isQuote(char c) {
  return c == '"' || c == '\'';
}

// The file that a path cut at white space names with the next one or two words, and how its
// spaces were written: as they are; in quotes, which the words begin and end with; or each after
// a backslash that ends the word before it. Neither quotes nor backslashes join words here, as a
// shell's do. Nothing when no such file exists.
struct PathCut {
  ByteString joined;
  SpaceWritten written = SpaceWritten::Bare;
  std::size_t end = 0;  // the offset in config.dat just past the last word taken
};

std::optional<PathCut> pathCutAtSpaces(std::string_view text, const TextSpan& first,
                                       const Folder& folder) {
  const auto isThere = [&](std::string_view path) {
    return folder.factsOf(path).kind != PathKind::None;
  };
  const std::string_view word = spanOf(text, first);
  const bool quoted = isQuote(word.front()) && (word.size() == 1 || word.back() != word.front());
  std::string bare(word);
  std::string unquoted(quoted ? word.substr(1) : "");
  std::string unescaped(word);
  bool escaped = word.ends_with('\\');
  TextSpan next = first;
  for (int more = 0; more < 2; ++more) {
    const std::string_view before = spanOf(text, next);
    next = wordAt(text, next.offset + next.length);
    if (next.length == 0) return std::nullopt;
    const std::string_view words = spanOf(text, next);
    const std::size_t end = next.offset + next.length;
    bare += " ";
    bare += words;
    if (isThere(bare)) return PathCut{bare, SpaceWritten::Bare, end};
    if (quoted) {
      unquoted += " ";
      unquoted += words;
      if (unquoted.back() == word.front()) {
        unquoted.pop_back();
        if (isThere(unquoted)) return PathCut{unquoted, SpaceWritten::InQuotes, end};
        return std::nullopt;
      }
    }
    escaped = escaped && before.ends_with('\\');
    if (escaped) {
      unescaped.back() = ' ';
      unescaped += words;
      if (isThere(unescaped)) return PathCut{unescaped, SpaceWritten::AfterBackslash, end};
    }
  }
  return std::nullopt;
}

// The slips of a word read as a path or the pattern: a comment, quotes, and a path cut at a
// space, which the word and the next one or two name together. Gives the offset in config.dat up
// to which the words belong to that path: their quotes are named with it.
std::size_t wordMistakes(const SettingsFile& settings, const SettingsToken& token,
                         std::size_t joinedUpTo, std::vector<Finding>& findings,
                         const TakenFiles& taken) {
  const std::string_view text = settings.text;
  const std::string_view word = spanOf(text, token.span);
  if (word.starts_with('#')) {
    findings.push_back(aboutToken(Mistake::CommentInSettings, token.setting, word));
  }
  if (token.span.offset < joinedUpTo) return joinedUpTo;
  std::optional<PathCut> cut;
  if (token.setting != Setting::GlossPattern) cut = pathCutAtSpaces(text, token.span, taken.folder);
  if ((isQuote(word.front()) || isQuote(word.back())) &&
      !(cut && cut->written == SpaceWritten::InQuotes)) {
    Finding finding = aboutToken(Mistake::QuotedToken, token.setting, word);
    // A dictionary that is there by the name without its quotes is named so.
    std::string_view bare = word;
    while (!bare.empty() && isQuote(bare.front())) bare.remove_prefix(1);
    while (!bare.empty() && isQuote(bare.back())) bare.remove_suffix(1);
    if (token.setting == Setting::InputPath && !bare.empty() &&
        taken.folder.factsOf(bare).kind != PathKind::None) {
      finding.mend.edits.push_back({token.span, ByteString(bare)});
    }
    findings.push_back(std::move(finding));
  }
  if (!cut) return joinedUpTo;
  Finding finding = aboutToken(Mistake::PathWithSpace, token.setting, word);
  finding.next = spanOf(text, wordAt(text, token.span.offset + token.span.length));
  finding.joined = cut->joined;
  finding.spaceWritten = cut->written;
  // The dictionary is reached by a link at a name without a space, which config.dat then names;
  // an output path is the user's to choose.
  if (token.setting == Setting::InputPath) {
    const std::optional<FreeName> link =
        firstFreeName([&](unsigned attempt) { return linkName(cut->joined, attempt); }, taken,
                      finding.mend.blocked);
    if (link) {
      finding.mend.actions.push_back(
          {ActionKind::MakeLink, {.source = cut->joined, .copy = link->name}});
      finding.mend.edits.push_back({{token.span.offset, cut->end - token.span.offset}, link->name});
    }
  }
  findings.push_back(std::move(finding));
  return cut->end;
}

bool isNumberSetting(Setting setting) {
  return setting == Setting::KeyField || setting == Setting::SelectMode;
}

// The words where numbers belong, all of them at once, from the first one that is no number:
// that one stops the reading, and the words after it are never read. Those that look like paths
// are clues that the tokens are out of order.
void wordsWhereNumbersBelong(const SettingsFile& settings, const SettingsToken& first,
                             std::vector<TokenInPlace>& clues, std::vector<Finding>& findings) {
  Finding finding{Mistake::WordForNumber};
  for (const SettingsToken& token : settings.tokens) {
    if (!isNumberSetting(token.setting)) continue;
    const std::string_view word = spanOf(settings.text, token.span);
    if (token.span.offset < first.span.offset || word.empty()) continue;
    if (&token != &first && numberLook(word) == TokenLook::Number) continue;
    finding.tokens.push_back(
        {token.setting, ByteString(word), numberMeant(token.setting, word), token.span});
    if (looksLikePath(word)) clues.push_back({token.setting, ByteString(word)});
  }
  // Mended where every word means a number: "verbs" is 1.
  if (std::all_of(finding.tokens.begin(), finding.tokens.end(),
                  [](const TokenInPlace& t) { return t.numberMeant.has_value(); })) {
    for (const TokenInPlace& t : finding.tokens) {
      finding.mend.edits.push_back({t.span, std::to_string(*t.numberMeant)});
    }
  }
  findings.push_back(std::move(finding));
}

// Looks at the two number tokens; false once a later token can no longer be told apart.
bool numberMistakes(const SettingsFile& settings, std::vector<TokenInPlace>& clues,
                    std::vector<Finding>& findings) {
  for (const SettingsToken& token : settings.tokens) {
    if (!isNumberSetting(token.setting)) continue;
    const std::string_view word = spanOf(settings.text, wordAt(settings.text, token.span.offset));
    switch (token.look) {
      case TokenLook::Number:
        continue;
      case TokenLook::Missing:
        findings.push_back({.mistake = Mistake::MissingSetting, .setting = token.setting});
        return false;
      case TokenLook::OutOfRange:
        findings.push_back(aboutToken(Mistake::NumberOutOfRange, token.setting, word));
        return false;
      case TokenLook::CutShort: {
        // The rest is read as the next token: what that makes of it is named too.
        Finding finding = aboutToken(Mistake::NumberCutShort, token.setting, word);
        finding.numberLength = token.span.length;
        findings.push_back(std::move(finding));
        continue;
      }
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

// The four settings' words put in the one order that reads as settings, where there is one: the
// two words that are no numbers as the paths, the dictionary first (the one that names a file,
// where only one does), then the two numbers as they stand. Nothing where the words are more or
// fewer, a pattern follows a select mode that takes none, or both paths name files.
std::vector<SettingsEdit> orderedTokens(const SettingsFile& settings, const Folder& folder) {
  std::vector<TextSpan> spans;
  std::vector<std::string_view> numbers;
  std::vector<std::string_view> paths;
  for (const SettingsToken& token : settings.tokens) {
    if (token.setting == Setting::GlossPattern) continue;
    const TextSpan span = wordAt(settings.text, token.span.offset);
    if (span.length == 0) return {};
    const std::string_view word = spanOf(settings.text, span);
    (looksLikeNumber(word) ? numbers : paths).push_back(word);
    spans.push_back(span);
  }
  if (spans.size() != 4 || numbers.size() != 2 || paths.size() != 2) return {};
  // Which is the dictionary is told only where one of the two is a file: where both are, the
  // run would write over the one taken for the output, which may be the dictionary.
  const auto names = [&](std::string_view path) {
    return folder.factsOf(path).kind != PathKind::None;
  };
  if (names(paths[0]) && names(paths[1])) return {};
  if (!names(paths[0]) && names(paths[1])) std::swap(paths[0], paths[1]);
  const std::array<std::string_view, 4> ordered{paths[0], paths[1], numbers[0], numbers[1]};
  std::vector<SettingsEdit> edits;
  for (std::size_t i = 0; i < spans.size(); ++i) {
    if (spanOf(settings.text, spans[i]) != ordered[i]) {
      edits.push_back({spans[i], ByteString(ordered[i])});
    }
  }
  // In that order the run reads a pattern exactly where a word follows the four, or the order
  // reads as no settings.
  const std::optional<ByteString> text =
      rewrittenSettings(settings.text, edits, SettingsRecode::None);
  const TextSpan& last = spans.back();
  const bool patternFollows = wordAt(settings.text, last.offset + last.length).length > 0;
  if (!text || (tokenizeSettings(*text).config.rule == SelectionRule::SelectGlossContains) !=
                   patternFollows) {
    return {};
  }
  return edits;
}

// How the tokens look: slips in the words, paths that look like numbers, what stands where the
// numbers belong, and the token after the last one read, which is never read.
void tokenMistakes(const SettingsFile& settings, std::vector<Finding>& findings,
                   const TakenFiles& taken) {
  const RunConfig& config = settings.config;
  std::size_t joinedUpTo = 0;
  for (const SettingsToken& token : settings.tokens) {
    if (token.look == TokenLook::Word) {
      joinedUpTo = wordMistakes(settings, token, joinedUpTo, findings, taken);
    }
  }
  for (const SettingsToken& token : settings.tokens) {
    if (token.look == TokenLook::Missing &&
        (token.setting == Setting::InputPath || token.setting == Setting::OutputPath)) {
      Finding finding{.mistake = Mistake::MissingSetting, .setting = token.setting};
      // The line for the verbs of the dictionary named, or of the file most likely to be it.
      const std::optional<std::string> dictionary =
          config.inputPath.empty() ? likelyDictionary(taken.folder)
                                   : std::optional<std::string>(config.inputPath);
      if (dictionary) {
        const std::int32_t verbs = selectModeValueOf(SelectionRule::SelectVerbs).value;
        finding.near = *dictionary;
        RunConfig line;
        line.inputPath = *dictionary;
        line.outputPath = listName(verbs, 0);
        line.selectMode = verbs;
        line.rule = SelectionRule::SelectVerbs;
        finding.line = settingsLine(line);
      }
      findings.push_back(std::move(finding));
      return;
    }
  }
  std::vector<TokenInPlace> clues;
  for (const auto& [setting, path] : {std::pair{Setting::InputPath, &config.inputPath},
                                      std::pair{Setting::OutputPath, &config.outputPath}}) {
    if (looksLikeNumber(*path)) clues.push_back({setting, *path});
  }
  if (numberMistakes(settings, clues, findings)) {
    const TextSpan last = settings.tokens.back().span;
    const TextSpan next = wordAt(settings.text, last.offset + last.length);
    if (settings.tokens.back().look != TokenLook::Missing && next.length > 0) {
      findings.push_back(aboutToken(Mistake::IgnoredToken, settings.tokens.back().setting,
                                    spanOf(settings.text, next)));
    }
  }
  if (!clues.empty()) {
    Finding finding{.mistake = Mistake::TokensOutOfOrder, .tokens = clues};
    finding.mend.edits = orderedTokens(settings, taken.folder);
    findings.push_back(std::move(finding));
  }
}

}  // namespace

bool looksLikeUtf16(std::string_view text) {
  const std::string_view start = text.substr(0, 64);
  const auto zeros = std::count(start.begin(), start.end(), '\0');
  return start.size() >= 4 && static_cast<std::size_t>(zeros) * 4 >= start.size();
}

std::vector<Finding> settingsMistakes(const SettingsFile& settings, const TakenFiles& taken) {
  std::vector<Finding> findings;
  const std::string_view bytes = settings.text;
  const EncodingMark mark = encodingMark(bytes);
  if (mark == EncodingMark::Utf8ByteOrderMark) {
    Finding finding{Mistake::SettingsByteOrderMark};
    finding.mend.recode = SettingsRecode::DropMark;
    findings.push_back(std::move(finding));
  }
  if (mark == EncodingMark::Utf16ByteOrderMark || looksLikeUtf16(bytes)) {
    // Nothing else is worth saying: no token means what it seems to. Saved again as plain text
    // where it holds ASCII alone; another character could stand for any bytes of a file name.
    Finding finding{.mistake = Mistake::SettingsUtf16,
                    .marked = mark == EncodingMark::Utf16ByteOrderMark};
    if (rewrittenSettings(bytes, {}, SettingsRecode::FromUtf16)) {
      finding.mend.recode = SettingsRecode::FromUtf16;
    } else {
      finding.mend.blocked = NoMend::NotAscii;
    }
    findings.push_back(std::move(finding));
    return findings;
  }
  configMistakes(settings, findings);
  tokenMistakes(settings, findings, taken);
  return findings;
}

std::optional<ByteString> rewrittenSettings(std::string_view text, std::vector<SettingsEdit> edits,
                                            SettingsRecode recode) {
  if (recode == SettingsRecode::FromUtf16) {
    // Read by its byte order mark, or without one by where the 00 byte of an ASCII character is.
    const bool marked = encodingMark(text) == EncodingMark::Utf16ByteOrderMark;
    const ByteString mark = marked ? "" : text.starts_with('\0') ? "\xFE\xFF" : "\xFF\xFE";
    std::optional<ByteString> utf8 =
        convertText(mark + ByteString(text), TextCode::Utf16, TextCode::Utf8);
    if (!utf8 || !isAscii(*utf8)) return std::nullopt;
    return utf8;
  }
  std::sort(edits.begin(), edits.end(), [](const SettingsEdit& a, const SettingsEdit& b) {
    return a.span.offset < b.span.offset;
  });
  ByteString rewritten;
  std::size_t at = 0;
  for (const SettingsEdit& edit : edits) {
    // Of two edits of one token, the first stands.
    if (edit.span.offset < at || edit.span.offset + edit.span.length > text.size()) continue;
    rewritten.append(text.substr(at, edit.span.offset - at)).append(edit.bytes);
    at = edit.span.offset + edit.span.length;
  }
  rewritten.append(text.substr(at));
  if (recode == SettingsRecode::DropMark && rewritten.starts_with("\xEF\xBB\xBF")) {
    rewritten.erase(0, 3);
  }
  return rewritten;
}

}  // namespace dictsift
