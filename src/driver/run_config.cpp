#include "driver/run_config.h"

#include "driver/file_handle.h"

namespace dictsift {
namespace {

// Consumes tokens from the front of the text. Once a read has failed, every later read fails
// without consuming anything.
struct TokenReader {
  std::string_view rest;
  bool failed = false;

  void skipWhiteSpace() {
    std::size_t i = 0;
    while (i < rest.size() && isAsciiWhiteSpace(byteAt(rest, i))) ++i;
    rest.remove_prefix(i);
  }

  ByteString readWord() {
    if (failed) return {};
    skipWhiteSpace();
    if (rest.empty()) {
      failed = true;
      return {};
    }
    std::size_t length = 0;
    while (length < rest.size() && !isAsciiWhiteSpace(byteAt(rest, length))) ++length;
    ByteString word{rest.substr(0, length)};
    rest.remove_prefix(length);
    return word;
  }

  // Written without a library number parser so that no locale and no base prefix can change
  // what a token means.
  std::int32_t readInteger() {
    if (failed) return 0;
    skipWhiteSpace();
    bool negative = false;
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
      negative = rest.front() == '-';
      rest.remove_prefix(1);
    }
    std::int64_t magnitude = 0;
    std::size_t digits = 0;
    for (; digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9'; ++digits) {
      magnitude = magnitude * 10 + (rest[digits] - '0');
      if (magnitude > 2147483648) {  // past any valid value; stop before it can overflow
        failed = true;
        return 0;
      }
    }
    rest.remove_prefix(digits);
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (digits == 0 || value > 2147483647) {
      failed = true;
      return 0;
    }
    return static_cast<std::int32_t>(value);
  }
};

}  // namespace

RunConfig parseRunConfig(std::string_view text) {
  text = text.substr(0, text.find('\x1A'));
  TokenReader reader{text};
  RunConfig config;
  config.inputPath = reader.readWord();
  config.outputPath = reader.readWord();
  config.keyField = reader.readInteger();
  config.selectMode = reader.readInteger();
  if (config.selectMode == 100) config.glossPattern = reader.readWord();
  return config;
}

std::optional<RunConfig> readRunConfig() {
  FileHandle file = openForReading(kConfigFileName);
  if (!file) return std::nullopt;
  const std::optional<ByteString> text = readWholeFile(file.get());
  file.reset();
  if (!text) return std::nullopt;
  return parseRunConfig(*text);
}

}  // namespace dictsift
