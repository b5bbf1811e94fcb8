// Arbitrary bytes as the text of "config.dat": reading them never faults, the words hold no
// white space, and written back as plain tokens the settings read the same.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "driver/run_config.h"
#include "fuzz_check.h"
#include "parse/byte_string.h"
#include "support/files.h"

namespace {

bool isWord(std::string_view word) {
  for (std::size_t i = 0; i < word.size(); ++i) {
    const unsigned char b = dictsift::byteAt(word, i);
    if (dictsift::isAsciiWhiteSpace(b) || b == 0x1A) return false;
  }
  return true;
}

// The settings read from a file holding text.
dictsift::RunConfig configFrom(std::string_view text) {
  const std::optional<dictsift::RunConfig> config =
      dictsift::readRunConfig(dictsift::support::fileHolding(text));
  FUZZ_CHECK(config.has_value());
  return *config;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text{reinterpret_cast<const char*>(data), size};
  const dictsift::RunConfig config = configFrom(text);

  FUZZ_CHECK(isWord(config.inputPath));
  FUZZ_CHECK(isWord(config.outputPath));
  FUZZ_CHECK(isWord(config.glossPattern));
  FUZZ_CHECK(config.glossPattern.empty() || config.selectMode == 100);
  FUZZ_CHECK(config.inputPath.size() + config.outputPath.size() + config.glossPattern.size() <=
             size);

  // With both paths read (and the pattern, when one is due), every token was a word or a
  // number, so the settings written back as tokens must read the same.
  const bool patternDue = config.selectMode == 100;
  if (!config.inputPath.empty() && !config.outputPath.empty() &&
      (!patternDue || !config.glossPattern.empty())) {
    std::string written = std::string(config.inputPath) + "\r\n" + std::string(config.outputPath) +
                          "\t" + std::to_string(config.keyField) + " " +
                          std::to_string(config.selectMode);
    if (patternDue) written += "\n" + std::string(config.glossPattern);
    FUZZ_CHECK(configFrom(written) == config);
  }
  return 0;
}
