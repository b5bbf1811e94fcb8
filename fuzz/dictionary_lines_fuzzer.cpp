// Arbitrary bytes as a dictionary file, read through the line reader and split by the parser:
// the reader gives exactly the lines of the file; every line that is not blank gives one entry
// whose sourceLine is the line, whose fields are made of the line's own character units, in
// order, with none lost but separators, and whose key is the field that keyField names.
//
// Input: one byte choosing the reader's block size and keyField, then the file's bytes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "driver/dictionary_reader.h"
#include "fuzz_check.h"
#include "parse/entry_line_parser.h"
#include "parse/euc_char.h"
#include "support/files.h"
#include "support/reference_lines.h"

namespace {

using dictsift::reference::Units;

std::vector<std::string> readAllLines(const std::string& bytes, std::size_t blockSize) {
  std::vector<std::string> lines;
  const dictsift::File file = dictsift::support::fileHolding(bytes);
  dictsift::DictionaryReader reader = dictsift::makeDictionaryReader(file, blockSize);
  std::vector<std::string_view> views;
  std::string_view line;
  dictsift::ReadStatus status;
  while ((status = dictsift::readDictionaryLine(reader, line)) == dictsift::ReadStatus::Line) {
    views.push_back(line);
    lines.emplace_back(line);
  }
  FUZZ_CHECK(status == dictsift::ReadStatus::EndOfFile);
  FUZZ_CHECK(dictsift::readDictionaryLine(reader, line) == dictsift::ReadStatus::EndOfFile);
  // Every line still holds its bytes once the whole file has been read.
  for (std::size_t i = 0; i < views.size(); ++i) FUZZ_CHECK(views[i] == lines[i]);
  return lines;
}

// Units that only separate fields, and so may be dropped: space, the lenticular brackets around
// the reading, and corner brackets.
bool isSeparator(std::string_view unit) {
  return dictsift::reference::isSpaceUnit(unit) || unit == "\xA1\xDA" || unit == "\xA1\xDB" ||
         unit == "\xA1\xD6" || unit == "\xA1\xD7";
}

void checkFields(std::string_view line, const dictsift::DictionaryEntry& entry) {
  const Units lineUnits = dictsift::reference::units(line);
  std::map<std::string_view, int> unplaced;  // non-separator units of the line not yet found
  for (const std::string_view unit : lineUnits.units) {
    if (!isSeparator(unit)) ++unplaced[unit];
  }
  // The fields, read in line order, embed in the line's units one after another.
  const std::array<std::string_view, 3> fields{entry.headword, entry.reading, entry.gloss};
  std::size_t next = 0;
  for (const std::string_view field : fields) {
    const Units fieldUnits = dictsift::reference::units(field);
    FUZZ_CHECK(!fieldUnits.cutLeadByte);  // a unit that lies outside the line
    for (const std::string_view unit : fieldUnits.units) {
      while (next < lineUnits.units.size() && lineUnits.units[next] != unit) ++next;
      FUZZ_CHECK(next < lineUnits.units.size());  // a unit the line does not hold, or out of order
      ++next;
      if (!isSeparator(unit)) --unplaced[unit];
    }
  }
  // Nothing but separators is dropped.
  for (const auto& [unit, count] : unplaced) FUZZ_CHECK(count == 0);
}

void checkEntry(std::string_view line, std::int32_t keyField) {
  const dictsift::ParsedEntry parsed = dictsift::parseEntryLine(line, keyField);
  const dictsift::DictionaryEntry& entry = parsed.entry;
  FUZZ_CHECK(entry.sourceLine == line);
  if (line.front() == '#') {
    FUZZ_CHECK(entry.headword.empty() && entry.reading.empty() && entry.gloss.empty());
    FUZZ_CHECK(parsed.key.empty());
    return;
  }
  checkFields(line, entry);
  switch (keyField) {
    case 0:
      FUZZ_CHECK(parsed.key == entry.headword);
      break;
    case 1:
      FUZZ_CHECK(parsed.key == entry.reading);
      break;
    case 2:
      FUZZ_CHECK(parsed.key == entry.gloss);
      break;
    default:
      FUZZ_CHECK(parsed.key.empty());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // 0: blocks sized by the file, as a run reads it.
  constexpr std::array<std::size_t, 8> kBlockSizes{0, 1, 2, 3, 5, 16, 64, 4096};
  const std::size_t blockSize = kBlockSizes[data[0] % kBlockSizes.size()];
  const auto keyField = static_cast<std::int32_t>(data[0] / kBlockSizes.size() % 5) - 1;
  const std::string bytes{reinterpret_cast<const char*>(data + 1), size - 1};

  const std::vector<std::string> lines = readAllLines(bytes, blockSize);
  FUZZ_CHECK(lines == dictsift::reference::fileLines(bytes));
  for (const std::string& line : lines) {
    const bool blank = dictsift::isBlankLine(line);
    FUZZ_CHECK(blank == dictsift::reference::isBlank(line));
    if (!blank) checkEntry(line, keyField);
  }
  return 0;
}
