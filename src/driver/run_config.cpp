#include "driver/run_config.h"

#include "driver/file_handle.h"

namespace dictsift {
namespace {

constexpr int kEndOfText = -1;
constexpr unsigned char kEndOfFileMark = 0x1A;

// The bytes of a settings text held in memory.
struct ViewSource {
  std::string_view text;
  std::size_t position = 0;

  int peek() const {
    if (position >= text.size()) return kEndOfText;
    const unsigned char b = byteAt(text, position);
    return b == kEndOfFileMark ? kEndOfText : b;
  }
  void take() { ++position; }
};

// The bytes of an open settings file, read only as far as the tokens need: what follows the last
// token is never read, so a file that goes on (a pipe, a device) cannot hold the run up.
struct FileSource {
  std::FILE* file;
  int next = kEndOfText;
  bool loaded = false;

  int peek() {
    if (!loaded) {
      const int c = std::getc(file);
      next = c == EOF || c == kEndOfFileMark ? kEndOfText : c;
      loaded = true;
    }
    return next;
  }
  // The end, once met, stays: nothing after it is read.
  void take() { loaded = next == kEndOfText; }
};

// Reads tokens from the front of a source. Once a read has failed, every later read fails
// without consuming anything.
template <typename Source>
struct TokenReader {
  Source& source;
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

template <typename Source>
RunConfig readTokens(Source& source) {
  TokenReader<Source> reader{source};
  RunConfig config;
  config.inputPath = reader.readWord();
  config.outputPath = reader.readWord();
  config.keyField = reader.readInteger();
  config.selectMode = reader.readInteger();
  if (config.selectMode == 100) config.glossPattern = reader.readWord();
  return config;
}

}  // namespace

RunConfig parseRunConfig(std::string_view text) {
  ViewSource source{text};
  return readTokens(source);
}

std::optional<RunConfig> readRunConfig() {
  FileHandle file = openForReading(kConfigFileName);
  if (!file) return std::nullopt;
  FileSource source{file.get()};
  RunConfig config = readTokens(source);
  // A file that opens but cannot be read (a folder, an I/O error) counts as one that cannot be
  // opened: running on settings cut short would be a guess.
  if (std::ferror(file.get())) return std::nullopt;
  return config;
}

}  // namespace dictsift
