/*
 * Reads the settings text piece by piece and splits it into typed settings plus a record of how
 * each token looked. The reading loop hands all bytes held so far to the tokenizer, which starts
 * afresh each time and reports whether later bytes could still alter the result. The token readers
 * share one cursor holding the position, the lasting failure flag and that report, so they must
 * run in the order of the settings. The reverse step, turning settings back into one line, is here
 * too.
 */
#include "driver/run_config.h"

#include <algorithm>
#include <string>

#include "driver/setting_values.h"

namespace dictsift {
namespace {

// Written without a library number parser, so that no locale and no base prefix can change
// what a token means.
constexpr std::int64_t kLowest = kLowestNumber;
// Both limits are held in 64 bits so that -kLowest, 2147483648, can be formed; negating it in 32
// signed bits would overflow.
constexpr std::int64_t kHighest = kHighestNumber;

// The walk over the text: once a read fails, every later one fails without taking anything.
struct Scan {
  std::string_view text;
  bool textEnded = true;
  std::size_t p = 0;
  bool failed = false;
  bool needsMore = false;

  bool atEnd() const { return p == text.size(); }
  bool isWhite(std::size_t at) const {
    return at < text.size() && isAsciiWhiteSpace(byteAt(text, at));
  }
  bool isDigit(std::size_t at) const {
    return at < text.size() && text[at] >= '0' && text[at] <= '9';
  }

  void skipWhiteSpace() {
    while (isWhite(p)) ++p;
  }
  // The run needs to know what follows the end of the text.
  void needFollowing() {
    // When the text is known to be complete, its end settles the token and nothing more is asked
    // for.
    if (!textEnded) needsMore = true;
  }
  // The span covers the whole word from start, not just the part examined: for "+x9" it holds all
  // three bytes.
  SettingsToken fail(Setting setting, TokenLook look, std::size_t start) {
    failed = true;
    return {setting, look, wordAt(text, start)};
  }
};

// After a failure: the word that stands where the setting would be, which the run never reads.
SettingsToken unread(Scan& scan, Setting setting, std::size_t& lookAhead) {
  const TextSpan word = wordAt(scan.text, lookAhead);
  lookAhead = word.offset + word.length;
  return {setting, TokenLook::Unread, word};
}

SettingsToken readWord(Scan& scan, Setting setting, ByteString& target) {
  scan.skipWhiteSpace();
  if (scan.atEnd()) {
    scan.needFollowing();
    return scan.fail(setting, TokenLook::Missing, scan.p);
  }
  const TextSpan word = wordAt(scan.text, scan.p);
  scan.p = word.offset + word.length;
  // A word that touches the end may go on in the next bytes: "dict" could still become "dict.txt".
  if (scan.atEnd()) scan.needFollowing();
  target.assign(spanOf(scan.text, word));
  return {setting, TokenLook::Word, word};
}

SettingsToken readInteger(Scan& scan, Setting setting, std::int32_t& target) {
  scan.skipWhiteSpace();
  const std::size_t start = scan.p;
  if (scan.atEnd()) {
    scan.needFollowing();
    return scan.fail(setting, TokenLook::Missing, start);
  }
  const bool negative = scan.text[scan.p] == '-';
  if (negative || scan.text[scan.p] == '+') ++scan.p;
  if (!scan.isDigit(scan.p)) {
    if (scan.atEnd()) scan.needFollowing();  // a sign alone, so far
    return scan.fail(setting, TokenLook::NotNumber, start);
  }
  std::int64_t magnitude = 0;
  for (; scan.isDigit(scan.p); ++scan.p) {
    magnitude = magnitude * 10 + (scan.text[scan.p] - '0');
    // Past any valid value: stop before it can overflow.
    if (magnitude > -kLowest) return scan.fail(setting, TokenLook::OutOfRange, start);
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  // Only an unsigned or plus-signed 2147483648 fails here: the loop lets that magnitude through
  // because with a minus sign it is the lowest valid value.
  if (value > kHighest) return scan.fail(setting, TokenLook::OutOfRange, start);
  if (scan.atEnd()) scan.needFollowing();
  target = static_cast<std::int32_t>(value);
  // For "1abc" the value is 1 and the position stays at the 'a', so the next reader starts with
  // "abc".
  const TokenLook look =
      scan.atEnd() || scan.isWhite(scan.p) ? TokenLook::Number : TokenLook::CutShort;
  return {setting, look, {start, scan.p - start}};
}

}  // namespace

ByteString settingsLine(const RunConfig& config) {
  ByteString line = config.inputPath + " " + config.outputPath + " " +
                    std::to_string(config.keyField) + " " + std::to_string(config.selectMode);
  if (config.rule == SelectionRule::SelectGlossContains) line += " " + config.glossPattern;
  return line;
}

TokenLook numberLook(std::string_view word) {
  // The word counts as complete, since textEnded defaults to true; the value itself is dropped and
  // only the look is used.
  Scan scan{word};
  std::int32_t value = 0;
  return readInteger(scan, Setting::KeyField, value).look;
}

TextSpan wordAt(std::string_view text, std::size_t offset) {
  // An offset past the end is clamped, which gives an empty span at the end of the text.
  std::size_t start = std::min(offset, text.size());
  while (start < text.size() && isAsciiWhiteSpace(byteAt(text, start))) ++start;
  std::size_t end = start;
  while (end < text.size() && !isAsciiWhiteSpace(byteAt(text, end))) ++end;
  return {start, end - start};
}

TokenizedSettings tokenizeSettings(std::string_view text, bool textEnded) {
  TokenizedSettings result;
  RunConfig& config = result.config;
  Scan scan{text, textEnded};
  std::size_t lookAhead = 0;
  // After the first failure no reader runs: targets keep their defaults, and lookAhead moves on by
  // whole words. With "in out abc 5", keyField is NotNumber at "abc" and selectMode is Unread at
  // "5", its value still 0.
  const auto read = [&](Setting setting, auto& target, auto reader) {
    if (scan.failed) {
      result.tokens.push_back(unread(scan, setting, lookAhead));
      return;
    }
    result.tokens.push_back(reader(scan, setting, target));
    if (scan.failed)
      lookAhead = result.tokens.back().span.offset + result.tokens.back().span.length;
  };
  read(Setting::InputPath, config.inputPath, readWord);
  read(Setting::OutputPath, config.outputPath, readWord);
  read(Setting::KeyField, config.keyField, readInteger);
  read(Setting::SelectMode, config.selectMode, readInteger);
  // Worked out even after a failed read: a number left at 0 gives Headword or SelectAll, so a
  // failure before the pattern leads to four tokens, not five.
  config.key = keyFieldOf(config.keyField);
  config.rule = ruleOf(config.selectMode);
  if (config.rule == SelectionRule::SelectGlossContains) {
    read(Setting::GlossPattern, config.glossPattern, readWord);
  }
  result.needsMore = scan.needsMore;
  return result;
}

SettingsFile readRunConfig(Source& source) {
  constexpr std::size_t kFirstRead = 4096;
  SettingsFile result;
  // Full reads ask for 4096, 4096, 8192, then 16384 bytes.
  std::size_t room = kFirstRead;
  for (;;) {
    const std::size_t before = result.text.size();
    result.text.resize(before + room);
    const ReadResult got = readSome(source, result.text.data() + before, room);
    const std::size_t kept = bytesBeforeEndMark(result.text.data() + before, got.count);
    // A count below room is not taken for the end, since a pipe may deliver its bytes in pieces.
    const bool ended = got.error != 0 || got.count == 0 || kept < got.count;
    result.text.resize(before + kept);
    result.error = got.error;
    // The whole text is split again on each pass, because a token may straddle two reads; the new
    // result replaces the earlier one.
    TokenizedSettings settings = tokenizeSettings(result.text, ended);
    result.config = std::move(settings.config);
    result.tokens = std::move(settings.tokens);
    if (ended || !settings.needsMore) return result;
    // Each read as large as what is held, so that a long text costs no more than twice its size.
    room = std::max(room, result.text.size());
  }
}

}  // namespace dictsift
