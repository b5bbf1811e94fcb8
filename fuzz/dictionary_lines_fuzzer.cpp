// Arbitrary bytes as a dictionary file, read through the line reader and split by the parser:
// the reader gives exactly the lines of the file; every line that is not blank gives one entry
// whose sourceLine is the line, whose fields are made of the line's own character units, in
// order, with none lost but separators, and whose key is the field that keyField names.
//
// Input: one byte choosing the reader's block size and keyField, then the file's bytes.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "driver/dictionary_reader.h"
#include "fuzz_check.h"
#include "parse/entry_line_parser.h"
#include "parse/euc_char.h"
#include "support/euc_bytes.h"
#include "support/files.h"
#include "support/reference_lines.h"

namespace {

std::vector<std::string> readAllLines(std::string_view bytes, std::size_t blockSize) {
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

// A unit as a number, so that units compare and sort as integers: a byte alone as itself, two
// bytes as 0x10000 plus both.
std::uint32_t unitCode(std::string_view unit) {
  const std::uint32_t first = static_cast<unsigned char>(unit[0]);
  if (unit.size() == 1) return first;
  return 0x10000U | first << 8 | static_cast<unsigned char>(unit[1]);
}

// Units that only separate fields, and so may be dropped: space, the lenticular brackets around
// the reading, and corner brackets. code is unitCode(unit).
bool isSeparator(std::string_view unit, std::uint32_t code) {
  using namespace dictsift::support;
  return dictsift::reference::isSpaceUnit(unit) || code == unitCode(O) || code == unitCode(C) ||
         code == unitCode(LC) || code == unitCode(RC);
}

// Lists of unit codes, kept from line to line so that their memory is taken once.
struct UnitLists {
  std::vector<std::uint32_t> line;        // every unit of the line
  std::vector<std::uint32_t> lineKept;    // the line's units that are not separators
  std::vector<std::uint32_t> fieldsKept;  // the fields' units that are not separators
};

void checkFields(std::string_view line, const dictsift::DictionaryEntry& entry, UnitLists& lists) {
  std::vector<std::uint32_t>& lineUnits = lists.line;
  std::vector<std::uint32_t>& lineKept = lists.lineKept;
  std::vector<std::uint32_t>& fieldsKept = lists.fieldsKept;
  lineUnits.clear();
  lineKept.clear();
  fieldsKept.clear();
  dictsift::reference::walkUnits(line, [&](std::string_view unit) {
    const std::uint32_t code = unitCode(unit);
    lineUnits.push_back(code);
    if (!isSeparator(unit, code)) lineKept.push_back(code);
    return true;
  });
  // The fields, read in line order, embed in the line's units one after another.
  std::size_t next = 0;
  for (const std::string_view field : {entry.headword, entry.reading, entry.gloss}) {
    const bool whole = dictsift::reference::walkUnits(field, [&](std::string_view unit) {
      const std::uint32_t code = unitCode(unit);
      while (next < lineUnits.size() && lineUnits[next] != code) ++next;
      FUZZ_CHECK(next < lineUnits.size());  // a unit the line does not hold, or out of order
      ++next;
      if (!isSeparator(unit, code)) fieldsKept.push_back(code);
      return true;
    });
    FUZZ_CHECK(whole);  // a lead byte cut off: a unit that lies outside the line
  }
  // Nothing but separators is dropped: the same units that are not separators, as many times.
  std::sort(lineKept.begin(), lineKept.end());
  std::sort(fieldsKept.begin(), fieldsKept.end());
  FUZZ_CHECK(fieldsKept == lineKept);
}

void checkEntry(std::string_view line, std::int32_t keyField, UnitLists& lists) {
  const dictsift::ParsedEntry parsed = dictsift::parseEntryLine(line, keyField);
  const dictsift::DictionaryEntry& entry = parsed.entry;
  FUZZ_CHECK(entry.sourceLine == line);
  if (line.front() == '#') {
    FUZZ_CHECK(entry.headword.empty() && entry.reading.empty() && entry.gloss.empty());
    FUZZ_CHECK(parsed.key.empty());
    return;
  }
  checkFields(line, entry, lists);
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
  const std::string_view bytes{reinterpret_cast<const char*>(data + 1), size - 1};

  const std::vector<std::string> lines = readAllLines(bytes, blockSize);
  FUZZ_CHECK(std::ranges::equal(lines, dictsift::reference::fileLines<std::string_view>(bytes)));
  UnitLists lists;
  for (const std::string& line : lines) {
    const bool blank = dictsift::isBlankLine(line);
    FUZZ_CHECK(blank == dictsift::reference::isBlank(line));
    if (!blank) checkEntry(line, keyField, lists);
  }
  return 0;
}
