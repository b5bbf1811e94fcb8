// Arbitrary bytes as the text of "config.dat".
//  - Tokenizing never faults; every setting has one token, inside the text, in order; a value
//    the run takes is the bytes of its token (a word, or a signed decimal number), and once a
//    read fails every later one does.
//  - A text that may go on reads the same as the whole text as soon as the tokenizer says it
//    needs no more bytes, and it never asks for more after that: this is what lets a pipe that
//    stays open after the settings not hold the run up.
//  - readRunConfig over a file holding the bytes, and over a pipe that holds them and stays
//    open, gives the settings of the text up to the first 0x1A, and waits on the pipe only when
//    the tokens need more bytes.
//  - The settings, written back as plain tokens, read the same.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "driver/run_config.h"
#include "fuzz_check.h"
#include "index/selection_rules.h"
#include "parse/byte_string.h"
#include "support/files.h"
#include "support/held_file.h"

namespace {

// What the numbers name, written out here apart from the program's own table.
constexpr std::int32_t kPatternMode = 100;  // the select mode after which a pattern is read

dictsift::SelectionRule ruleNamed(std::int32_t selectMode) {
  switch (selectMode) {
    case 1:
      return dictsift::SelectionRule::SelectVerbs;
    case 2:
      return dictsift::SelectionRule::SelectAdjectives;
    case kPatternMode:
      return dictsift::SelectionRule::SelectGlossContains;
    default:
      return dictsift::SelectionRule::SelectAll;
  }
}

dictsift::KeyField keyNamed(std::int32_t keyField) {
  switch (keyField) {
    case 0:
      return dictsift::KeyField::Headword;
    case 1:
      return dictsift::KeyField::Reading;
    case 2:
      return dictsift::KeyField::Gloss;
    default:
      return dictsift::KeyField::None;
  }
}

using dictsift::Setting;
using dictsift::SettingsToken;
using dictsift::TextSpan;
using dictsift::TokenizedSettings;
using dictsift::TokenLook;

bool isWhite(std::string_view text, std::size_t at) {
  return at < text.size() && dictsift::isAsciiWhiteSpace(dictsift::byteAt(text, at));
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

bool failed(TokenLook look) {
  return look == TokenLook::OutOfRange || look == TokenLook::NotNumber ||
         look == TokenLook::Missing;
}

bool takesValue(TokenLook look) {
  return look == TokenLook::Word || look == TokenLook::Number || look == TokenLook::CutShort;
}

bool sameSpan(TextSpan a, TextSpan b) {
  return a.offset == b.offset && a.length == b.length;
}

bool sameTokens(const std::vector<SettingsToken>& a, const std::vector<SettingsToken>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const SettingsToken& x = a[i];
    const SettingsToken& y = b[i];
    if (x.setting != y.setting || x.look != y.look || !sameSpan(x.span, y.span)) return false;
  }
  return true;
}

// A word of the text: bytes that are no white space, up to white space or the end, beginning
// after white space, at the start, or right where the token before ended (a number cut short).
bool isWordOf(std::string_view text, TextSpan span, std::size_t after) {
  if (span.length == 0) return false;
  for (std::size_t i = span.offset; i < span.offset + span.length; ++i) {
    if (isWhite(text, i)) return false;
  }
  const std::size_t end = span.offset + span.length;
  const bool starts = span.offset == 0 || span.offset == after || isWhite(text, span.offset - 1);
  return starts && (end == text.size() || isWhite(text, end));
}

// The value of a sign and digits, held to a little past the 32-bit range so that it cannot
// overflow; false when the bytes are not a sign and at least one digit.
bool numberValue(std::string_view bytes, std::int64_t& value) {
  const bool negative = !bytes.empty() && bytes.front() == '-';
  if (!bytes.empty() && (bytes.front() == '-' || bytes.front() == '+')) bytes.remove_prefix(1);
  if (bytes.empty()) return false;
  std::int64_t magnitude = 0;
  for (const char c : bytes) {
    if (!isDigit(c)) return false;
    magnitude = std::min<std::int64_t>(magnitude * 10 + (c - '0'), std::int64_t{1} << 40);
  }
  value = negative ? -magnitude : magnitude;
  return true;
}

// The sign and digits that begin bytes.
std::string_view leadingNumber(std::string_view bytes) {
  std::size_t end = !bytes.empty() && (bytes.front() == '-' || bytes.front() == '+') ? 1 : 0;
  while (end < bytes.size() && isDigit(bytes[end])) ++end;
  return bytes.substr(0, end);
}

bool fitsInt32(std::int64_t value) {
  return value >= std::numeric_limits<std::int32_t>::min() &&
         value <= std::numeric_limits<std::int32_t>::max();
}

// One setting's token against the value that the run took for it.
// after is where the token before ended.
void checkToken(std::string_view text, std::size_t after, const SettingsToken& token,
                std::string_view word, const std::int32_t* number) {
  const std::string_view bytes = dictsift::spanOf(text, token.span);
  const TextSpan end = token.span;
  std::int64_t value = 0;
  switch (token.look) {
    case TokenLook::Word:
      FUZZ_CHECK(number == nullptr);
      FUZZ_CHECK(isWordOf(text, token.span, after) && bytes == word);
      break;
    case TokenLook::Number:
    case TokenLook::CutShort:
      FUZZ_CHECK(number != nullptr);
      FUZZ_CHECK(numberValue(bytes, value) && value == *number);
      // A number ends at white space or the end of the text; one cut short, where a byte that is
      // no white space (and no digit) begins the next token.
      FUZZ_CHECK((token.look == TokenLook::Number) == (end.offset + end.length == text.size() ||
                                                       isWhite(text, end.offset + end.length)));
      FUZZ_CHECK(end.offset + end.length == text.size() || !isDigit(text[end.offset + end.length]));
      break;
    case TokenLook::OutOfRange:
      FUZZ_CHECK(number != nullptr && *number == 0);
      FUZZ_CHECK(isWordOf(text, token.span, after));
      FUZZ_CHECK(numberValue(leadingNumber(bytes), value) && !fitsInt32(value));
      break;
    case TokenLook::NotNumber:
      FUZZ_CHECK(number != nullptr && *number == 0);
      FUZZ_CHECK(isWordOf(text, token.span, after));
      FUZZ_CHECK(!numberValue(leadingNumber(bytes), value));
      break;
    case TokenLook::Missing:
      // Nothing but white space after the token before; none at the end of the text.
      FUZZ_CHECK(number != nullptr ? *number == 0 : word.empty());
      FUZZ_CHECK(end.offset == text.size() && end.length == 0);
      for (std::size_t i = after; i < text.size(); ++i) FUZZ_CHECK(isWhite(text, i));
      break;
    case TokenLook::Unread:
      FUZZ_CHECK(number != nullptr ? *number == 0 : word.empty());
      FUZZ_CHECK(end.length == 0 ? end.offset == text.size() : isWordOf(text, token.span, after));
      break;
  }
}

// The tokens of a tokenized text: one per setting, in order, inside the text, each the bytes of
// the value taken, and every token after a failed read unread.
void checkTokens(std::string_view text, const TokenizedSettings& settings) {
  const dictsift::RunConfig& config = settings.config;
  const bool patternDue = config.selectMode == kPatternMode;
  FUZZ_CHECK(config.rule == ruleNamed(config.selectMode));
  FUZZ_CHECK(config.key == keyNamed(config.keyField));
  FUZZ_CHECK(settings.tokens.size() == (patternDue ? 5U : 4U));
  bool readFailed = false;
  std::size_t after = 0;  // the end of the token before
  for (std::size_t i = 0; i < settings.tokens.size(); ++i) {
    const SettingsToken& token = settings.tokens[i];
    FUZZ_CHECK(token.setting == static_cast<Setting>(i));
    FUZZ_CHECK(token.span.offset <= text.size() &&
               token.span.length <= text.size() - token.span.offset);
    FUZZ_CHECK(token.span.offset >= after);
    FUZZ_CHECK((token.look == TokenLook::Unread) == readFailed);
    readFailed = readFailed || failed(token.look);
    switch (token.setting) {
      case Setting::InputPath:
        checkToken(text, after, token, config.inputPath, nullptr);
        break;
      case Setting::OutputPath:
        checkToken(text, after, token, config.outputPath, nullptr);
        break;
      case Setting::KeyField:
        checkToken(text, after, token, {}, &config.keyField);
        break;
      case Setting::SelectMode:
        checkToken(text, after, token, {}, &config.selectMode);
        break;
      case Setting::GlossPattern:
        checkToken(text, after, token, config.glossPattern, nullptr);
        break;
    }
    after = token.span.offset + token.span.length;
  }
  if (!patternDue) FUZZ_CHECK(config.glossPattern.empty());
}

// Every prefix of text that may go on: while it needs more, the run waits; once it needs no
// more, every longer one needs none either, and it reads as the whole text does, the values
// taken from the same bytes. Prefixes are tried up to a little past the first that needs no
// more, and then the whole text, so that a long input costs no more than its tokens.
void checkPrefixes(std::string_view text, const TokenizedSettings& whole) {
  constexpr std::size_t kPastDecided = 16;
  std::size_t decided = text.size() + 1;  // the first prefix that needs no more bytes
  for (std::size_t cut = 0; cut <= text.size(); ++cut) {
    if (cut > decided + kPastDecided) cut = text.size();
    const std::string_view prefix = text.substr(0, cut);
    const TokenizedSettings early = dictsift::tokenizeSettings(prefix, false);
    if (early.needsMore) {
      FUZZ_CHECK(decided > text.size());
      continue;
    }
    if (decided > text.size()) decided = cut;
    FUZZ_CHECK(early.config == whole.config);
    FUZZ_CHECK(early.tokens.size() == whole.tokens.size());
    for (std::size_t i = 0; i < early.tokens.size(); ++i) {
      const SettingsToken& token = early.tokens[i];
      FUZZ_CHECK(token.look == whole.tokens[i].look);
      FUZZ_CHECK(token.span.offset + token.span.length <= cut);
      // A value is taken from the same bytes; a failed read fails at the same place.
      if (takesValue(token.look)) FUZZ_CHECK(sameSpan(token.span, whole.tokens[i].span));
      if (failed(token.look)) FUZZ_CHECK(token.span.offset == whole.tokens[i].span.offset);
    }
  }
}

// readRunConfig over an open pipe that holds the bytes and stays open. The pipe reads without
// waiting, so that a read the run would wait on fails with EAGAIN instead.
void checkOpenPipe(std::string_view bytes, std::string_view upToMark, bool marked,
                   const TokenizedSettings& settings) {
  int ends[2];
  FUZZ_CHECK(pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0);
  const dictsift::File readEnd{ends[0]};
  const dictsift::File writeEnd{ends[1]};
  // The pipe must hold every byte: skip the check when it cannot be made large enough.
  const int room = fcntl(writeEnd.descriptor, F_GETPIPE_SZ);
  FUZZ_CHECK(room > 0);
  if (bytes.size() > static_cast<std::size_t>(room) &&
      (bytes.size() > std::numeric_limits<int>::max() ||
       fcntl(writeEnd.descriptor, F_SETPIPE_SZ, static_cast<int>(bytes.size())) < 0)) {
    return;
  }
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t done = write(writeEnd.descriptor, bytes.data() + written, bytes.size() - written);
    FUZZ_CHECK(done > 0);
    written += static_cast<std::size_t>(done);
  }
  const dictsift::SettingsFile file = dictsift::readRunConfig(readEnd);
  const bool waits = !marked && dictsift::tokenizeSettings(upToMark, false).needsMore;
  FUZZ_CHECK(file.error == (waits ? EAGAIN : 0));
  FUZZ_CHECK(upToMark.starts_with(file.text));
  FUZZ_CHECK(file.config == settings.config);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes{reinterpret_cast<const char*>(data), size};

  // The tokenizer alone, on every byte: 0x1A is a byte like any other to it.
  const TokenizedSettings whole = dictsift::tokenizeSettings(bytes);
  FUZZ_CHECK(!whole.needsMore);
  checkTokens(bytes, whole);
  checkPrefixes(bytes, whole);

  // The file as the run reads it: up to its first 0x1A, and no further than the tokens need.
  const std::size_t mark = bytes.find('\x1A');
  const std::string_view upToMark = bytes.substr(0, mark);
  const TokenizedSettings settings = dictsift::tokenizeSettings(upToMark);
  const dictsift::SettingsFile file =
      dictsift::readRunConfig(dictsift::support::fileHolding(bytes));
  FUZZ_CHECK(file.error == 0);
  FUZZ_CHECK(file.config == settings.config);
  FUZZ_CHECK(upToMark.starts_with(file.text));
  if (file.text.size() < upToMark.size()) {
    FUZZ_CHECK(!dictsift::tokenizeSettings(file.text, false).needsMore);
  }
  // Its tokens are those of the text it read.
  FUZZ_CHECK(sameTokens(file.tokens, dictsift::tokenizeSettings(file.text).tokens));
  checkOpenPipe(bytes, upToMark, mark != std::string_view::npos, settings);

  // When every read succeeded, the settings written back as plain tokens read the same.
  const dictsift::RunConfig& config = settings.config;
  bool allRead = true;
  for (const SettingsToken& token : settings.tokens) allRead = allRead && takesValue(token.look);
  if (allRead) {
    std::string written = config.inputPath + "\r\n" + config.outputPath + "\t" +
                          std::to_string(config.keyField) + " " + std::to_string(config.selectMode);
    if (config.selectMode == kPatternMode) {
      written += "\n" + config.glossPattern;
    }
    const TokenizedSettings again = dictsift::tokenizeSettings(written);
    FUZZ_CHECK(again.config == config);
    for (const SettingsToken& token : again.tokens) {
      FUZZ_CHECK(token.look == TokenLook::Word || token.look == TokenLook::Number);
    }
  }
  return 0;
}
