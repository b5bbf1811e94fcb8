#include "driver/run_config.h"

#include <array>
#include <cstddef>

namespace dictsift {
namespace {

constexpr int kEndOfText = -1;
constexpr unsigned char kEndOfFileMark = 0x1A;

// The bytes of an open settings file, read in small pieces and only as far as the tokens need.
struct FileSource {
  const File& file;
  std::array<char, 512> buffer{};
  std::size_t position = 0;
  std::size_t filled = 0;
  bool ended = false;  // the end of the file or a 0x1A has been met
  bool readError = false;

  int peek() {
    if (position == filled && !ended) refill();
    if (position == filled) return kEndOfText;
    const auto b = static_cast<unsigned char>(buffer[position]);
    if (b == kEndOfFileMark) {
      ended = true;
      filled = position;
      return kEndOfText;
    }
    return b;
  }
  void take() { ++position; }

  void refill() {
    position = filled = 0;
    const ssize_t got = readSome(file, buffer.data(), buffer.size());
    if (got <= 0) {
      ended = true;
      readError = got < 0;
      return;
    }
    filled = static_cast<std::size_t>(got);
  }
};

// Reads tokens from the front of a source. Once a read has failed, every later read fails
// without consuming anything.
struct TokenReader {
  FileSource& source;
  bool failed = false;

  void skipWhiteSpace() {
    for (int c = source.peek(); c != kEndOfText && isAsciiWhiteSpace(static_cast<unsigned char>(c));
         c = source.peek()) {
      source.take();
    }
  }

  ByteString readWord() {
    if (failed) return {};
    skipWhiteSpace();
    if (source.peek() == kEndOfText) {
      failed = true;
      return {};
    }
    ByteString word;
    for (int c = source.peek();
         c != kEndOfText && !isAsciiWhiteSpace(static_cast<unsigned char>(c)); c = source.peek()) {
      word.push_back(static_cast<char>(c));
      source.take();
    }
    return word;
  }

  // Written without a library number parser so that no locale and no base prefix can change
  // what a token means.
  std::int32_t readInteger() {
    if (failed) return 0;
    skipWhiteSpace();
    bool negative = false;
    if (source.peek() == '+' || source.peek() == '-') {
      negative = source.peek() == '-';
      source.take();
    }
    std::int64_t magnitude = 0;
    bool anyDigit = false;
    for (int c = source.peek(); c >= '0' && c <= '9'; c = source.peek()) {
      magnitude = magnitude * 10 + (c - '0');
      anyDigit = true;
      if (magnitude > 2147483648) {  // past any valid value; stop before it can overflow
        failed = true;
        return 0;
      }
      source.take();
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (!anyDigit || value > 2147483647) {
      failed = true;
      return 0;
    }
    return static_cast<std::int32_t>(value);
  }
};

}  // namespace

std::optional<RunConfig> readRunConfig(const File& file) {
  FileSource source{file};
  TokenReader reader{source};
  RunConfig config;
  config.inputPath = reader.readWord();
  config.outputPath = reader.readWord();
  config.keyField = reader.readInteger();
  config.selectMode = reader.readInteger();
  if (config.selectMode == 100) config.glossPattern = reader.readWord();
  if (source.readError) return std::nullopt;
  return config;
}

}  // namespace dictsift
