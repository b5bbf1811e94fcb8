// The whole run, in a folder of its own, on arbitrary dictionary bytes and settings drawn from
// the input: it completes with status 0; the report's counts agree with the dictionary and the
// output file; every output line is a counted input line, each used once; the output is in key
// order, and lines with equal keys keep their input order.
//
// Input: a byte choosing keyField, a byte choosing selectMode and whether the output replaces
// the dictionary, for selectMode 100 a length byte and that many pattern bytes, then the
// dictionary's bytes.
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "driver/run.h"
#include "fuzz_check.h"
#include "parse/entry_line_parser.h"
#include "support/reference_lines.h"

namespace {

std::filesystem::path runFolder;

void removeRunFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(runFolder, ignored);
}

void writeFile(const char* name, std::string_view bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  FUZZ_CHECK(out.good());
}

std::string readFile(const char* name) {
  std::ifstream in(name, std::ios::binary);
  FUZZ_CHECK(in.good());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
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

std::string reportText(std::size_t linesIn, std::size_t linesOut) {
  return "\r\nLines In: " + std::to_string(linesIn) + "\r\nLines Out: " + std::to_string(linesOut) +
         "\r\n\r\n";
}

// Output lines in key order, each found among the counted lines with its key after the one
// used before it: a multiset of input lines with equal keys in input order.
void checkOrder(const std::vector<std::string>& counted, const std::vector<std::string>& output,
                std::int32_t keyField) {
  std::map<std::string, std::vector<std::string_view>> linesByKey;
  for (const std::string& line : counted) {
    linesByKey[std::string(dictsift::parseEntryLine(line, keyField).key)].push_back(line);
  }
  std::map<std::string, std::size_t> nextByKey;
  std::string previousKey;
  for (const std::string& line : output) {
    const std::string key(dictsift::parseEntryLine(line, keyField).key);
    FUZZ_CHECK(previousKey <= key);
    const auto found = linesByKey.find(key);
    FUZZ_CHECK(found != linesByKey.end());
    const std::vector<std::string_view>& candidates = found->second;
    std::size_t& next = nextByKey[key];
    while (next < candidates.size() && candidates[next] != line) ++next;
    FUZZ_CHECK(next < candidates.size());
    ++next;
    previousKey = key;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  std::string pattern = (std::filesystem::temp_directory_path() / "dictsift-fuzz-XXXXXX").string();
  FUZZ_CHECK(mkdtemp(pattern.data()) != nullptr);
  runFolder = pattern;
  FUZZ_CHECK(chdir(runFolder.c_str()) == 0);
  std::atexit(removeRunFolder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  std::string_view input{reinterpret_cast<const char*>(data), size};
  const Settings settings = takeSettings(input);
  const std::string dictionary{input};

  std::remove("out.euc");
  std::remove("report.euc");
  writeFile("config.dat", configText(settings));
  writeFile("dict.euc", dictionary);

  FUZZ_CHECK(dictsift::runDictsift() == dictsift::ExitStatus::Completed);

  const dictsift::reference::OutputLines output = dictsift::reference::outputLines(
      readFile(settings.replaceDictionary ? "dict.euc" : "out.euc"));
  FUZZ_CHECK(output.wellFormed);
  const std::vector<std::string> counted = dictsift::reference::countedLines(dictionary);
  FUZZ_CHECK(readFile("report.euc") == reportText(counted.size(), output.lines.size()));
  checkOrder(counted, output.lines, settings.keyField);
  const bool keepsAll = settings.selectMode == 0 || settings.selectMode == -7 ||
                        (settings.selectMode == 100 && settings.glossPattern.empty());
  if (keepsAll) FUZZ_CHECK(output.lines.size() == counted.size());
  return 0;
}
