// The whole run, in a folder of its own, on arbitrary dictionary bytes and settings drawn from
// the input: it completes with status 0; the report's counts agree with the dictionary and the
// output file; every output line is a counted input line, each used once; the output is in key
// order, and lines with equal keys keep their input order.
//
// Input: a byte choosing keyField, a byte choosing selectMode and whether the output replaces
// the dictionary, for selectMode 100 a length byte and that many pattern bytes, then the
// dictionary's bytes.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "driver/run.h"
#include "fuzz_check.h"
#include "parse/entry_line_parser.h"
#include "support/files.h"
#include "support/reference_lines.h"
#include "support/report_text.h"

namespace {

// The folder the run works in. Each execution goes into it for the run and its files, and comes
// back before anything is checked: libFuzzer then finds the corpus, and writes what it saves,
// where it was told.
struct RunFolder {
  std::filesystem::path path;
  int descriptor = -1;       // of the run's folder
  int startDescriptor = -1;  // of the folder the process was started in
};
RunFolder folder;

void removeRunFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(folder.path, ignored);
}

struct Settings {
  std::int32_t keyField = 0;
  std::int32_t selectMode = 0;
  std::string glossPattern;
  bool replaceDictionary = false;  // outputPath names the dictionary itself
};

// Takes the settings from the front of the input and leaves the dictionary's bytes.
Settings takeSettings(std::string_view& input) {
  constexpr std::array<std::int32_t, 6> kModes{0, 1, 2, 100, 100, -7};
  Settings settings;
  settings.keyField = static_cast<std::int32_t>(static_cast<unsigned char>(input[0]) % 5) - 1;
  const auto modeByte = static_cast<unsigned char>(input[1]);
  settings.selectMode = kModes[modeByte % kModes.size()];
  settings.replaceDictionary = modeByte / kModes.size() % 4 == 0;
  input.remove_prefix(2);
  if (settings.selectMode == 100 && !input.empty()) {
    const std::size_t length =
        std::min<std::size_t>(static_cast<unsigned char>(input[0]) % 5, input.size() - 1);
    settings.glossPattern = input.substr(1, length);
    input.remove_prefix(1 + length);
    // A word holds no white space and no 0x1A; such bytes would end the settings' token.
    for (char& c : settings.glossPattern) {
      const auto b = static_cast<unsigned char>(c);
      if (b == 0x20 || (b >= 0x09 && b <= 0x0D) || b == 0x1A) c = 'o';
    }
  }
  return settings;
}

std::string configText(const Settings& settings) {
  std::string text = std::string("dict.euc ") +
                     (settings.replaceDictionary ? "dict.euc " : "out.euc ") +
                     std::to_string(settings.keyField) + " " + std::to_string(settings.selectMode);
  if (!settings.glossPattern.empty()) text += " " + settings.glossPattern;
  return text;
}

// Output lines in key order, equal keys in input order, each a counted line used once: the
// output is a subsequence of the counted lines sorted stably by key.
void checkOrder(const std::vector<std::string_view>& counted,
                const std::vector<std::string_view>& output, std::int32_t keyField) {
  struct KeyedLine {
    std::string_view key;
    std::string_view line;
  };
  std::vector<dictsift::ParsedEntry> parsed;  // holds the keys built with a corner bracket dropped
  parsed.reserve(counted.size());
  std::vector<KeyedLine> sorted;
  sorted.reserve(counted.size());
  for (const std::string_view line : counted) {
    parsed.push_back(dictsift::parseEntryLine(line, keyField));
    sorted.push_back({parsed.back().key, line});
  }
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const KeyedLine& a, const KeyedLine& b) { return a.key < b.key; });
  std::size_t next = 0;
  for (const std::string_view line : output) {
    while (next < sorted.size() && sorted[next].line != line) ++next;
    FUZZ_CHECK(next < sorted.size());
    ++next;
  }
}

}  // namespace

// The run's files live in memory when the system has a memory file system at /dev/shm, so that
// each execution costs no disk writes; in the temporary folder otherwise.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  std::string pattern = "/dev/shm/dictsift-fuzz-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) {
    pattern = (std::filesystem::temp_directory_path() / "dictsift-fuzz-XXXXXX").string();
    FUZZ_CHECK(mkdtemp(pattern.data()) != nullptr);
  }
  folder.path = pattern;
  folder.descriptor = open(pattern.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  folder.startDescriptor = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  FUZZ_CHECK(folder.descriptor >= 0 && folder.startDescriptor >= 0);
  std::atexit(removeRunFolder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  std::string_view input{reinterpret_cast<const char*>(data), size};
  const Settings settings = takeSettings(input);
  const std::string_view dictionary = input;

  FUZZ_CHECK(fchdir(folder.descriptor) == 0);
  std::remove("out.euc");
  std::remove("report.euc");
  dictsift::support::writeFile("config.dat", configText(settings));
  dictsift::support::writeFile("dict.euc", dictionary);
  const dictsift::ExitStatus status = dictsift::runDictsift();
  const std::optional<std::string> outputBytes =
      dictsift::support::readFile(settings.replaceDictionary ? "dict.euc" : "out.euc");
  const std::optional<std::string> report = dictsift::support::readFile("report.euc");
  FUZZ_CHECK(fchdir(folder.startDescriptor) == 0);

  FUZZ_CHECK(status == dictsift::ExitStatus::Completed);
  FUZZ_CHECK(outputBytes.has_value() && report.has_value());
  // Lines as views of the bytes they come from, which live to the end of the execution.
  const auto output = dictsift::reference::outputLines<std::string_view>(*outputBytes);
  FUZZ_CHECK(output.wellFormed);
  const auto counted = dictsift::reference::countedLines<std::string_view>(dictionary);
  FUZZ_CHECK(*report == dictsift::support::reportText(counted.size(), output.lines.size()));
  checkOrder(counted, output.lines, settings.keyField);
  const bool keepsAll = settings.selectMode == 0 || settings.selectMode == -7 ||
                        (settings.selectMode == 100 && settings.glossPattern.empty());
  if (keepsAll) FUZZ_CHECK(output.lines.size() == counted.size());
  return 0;
}
