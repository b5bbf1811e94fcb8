// Arbitrary bytes as a dictionary file, read through the line reader and split by the parser:
//  - under every window size, from one byte to the run's own, the reader gives exactly the
//    lines of the file, each a view of its window, and its window grows no larger than the
//    longest line calls for;
//  - a line is blank exactly when the reference says so;
//  - every line that is not blank gives one entry whose sourceLine is the line, whose fields are
//    made of the line's own character units, in order, with none lost but separators, each a
//    run of the line or held in the caller's `built`, and whose key is the very field that
//    keyField names; keyField changes the key alone, and the parser reads no byte outside the
//    line.
//
// Input: the file's bytes.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "driver/dictionary_reader.h"
#include "fuzz_check.h"
#include "index/selection_rules.h"
#include "parse/entry_line_parser.h"
#include "parse/euc_char.h"
#include "support/euc_bytes.h"
#include "support/files.h"
#include "support/held_file.h"
#include "support/reference_lines.h"

namespace {

// Whether text lies within the bytes [begin, begin + size), in the same memory.
bool liesIn(std::string_view text, const char* begin, std::size_t size) {
  const std::less_equal<const char*> notAfter;
  return notAfter(begin, text.data()) && notAfter(text.data() + text.size(), begin + size);
}

// The longest line of the file as it stands in the bytes, before its end is cut at a 0x00 or
// its carriage return dropped: what the window must hold at once.
std::size_t longestRawLine(std::string_view bytes) {
  bytes = bytes.substr(0, bytes.find('\x1A'));
  std::size_t longest = 0;
  while (!bytes.empty()) {
    const std::size_t lineFeed = std::min(bytes.find('\n'), bytes.size());
    longest = std::max(longest, lineFeed);
    bytes.remove_prefix(std::min(lineFeed + 1, bytes.size()));
  }
  return longest;
}

// Reads the whole file through a window of windowSize bytes and compares each line, while it is
// valid, with the reference's.
void checkReader(const dictsift::File& file, std::size_t windowSize,
                 const std::vector<std::string_view>& expected, std::size_t longest) {
  FUZZ_CHECK(lseek(file.descriptor, 0, SEEK_SET) == 0);
  dictsift::Source source{&file};
  dictsift::DictionaryReader reader = dictsift::makeDictionaryReader(source, windowSize);
  const std::size_t firstCapacity = reader.capacity;
  FUZZ_CHECK(firstCapacity >= 1 && firstCapacity <= windowSize);
  std::size_t count = 0;
  std::string_view line;
  dictsift::ReadStatus status;
  while ((status = dictsift::readDictionaryLine(reader, line)) == dictsift::ReadStatus::Line) {
    FUZZ_CHECK(count < expected.size() && line == expected[count]);
    FUZZ_CHECK(liesIn(line, reader.window.get(), reader.capacity));
    ++count;
  }
  FUZZ_CHECK(status == dictsift::ReadStatus::EndOfFile && count == expected.size());
  FUZZ_CHECK(dictsift::readDictionaryLine(reader, line) == dictsift::ReadStatus::EndOfFile);
  // The window doubles only when a line being read fills it.
  FUZZ_CHECK(reader.capacity <= std::max(firstCapacity, 2 * longest));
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

// Lists of unit codes, and copies of the fields, kept from line to line so that their memory
// is taken once.
struct UnitLists {
  std::vector<std::uint32_t> line;             // every unit of the line
  std::vector<std::uint32_t> lineKept;         // the line's units that are not separators
  std::vector<std::uint32_t> fieldsKept;       // the fields' units that are not separators
  std::array<dictsift::ByteString, 3> fields;  // as the first keyField gave them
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

// The field that the key names, as the very same view: the key is never a copy of its own.
std::string_view namedField(const dictsift::DictionaryEntry& entry, dictsift::KeyField key) {
  switch (key) {
    case dictsift::KeyField::Headword:
      return entry.headword;
    case dictsift::KeyField::Reading:
      return entry.reading;
    case dictsift::KeyField::Gloss:
      return entry.gloss;
    case dictsift::KeyField::None:
      break;
  }
  return {};
}

bool sameView(std::string_view a, std::string_view b) {
  return a.size() == b.size() && (a.empty() || a.data() == b.data());
}

// Parses the line under every key field, from a copy in a block of exactly its size, so that a
// read past the line's end faults. `built` is kept from line to line, as the run keeps it.
void checkEntry(std::string_view sourceLine, dictsift::ByteString& built, UnitLists& lists) {
  const std::unique_ptr<char[]> copy = std::make_unique_for_overwrite<char[]>(sourceLine.size());
  if (!sourceLine.empty()) std::memcpy(copy.get(), sourceLine.data(), sourceLine.size());
  const std::string_view line{copy.get(), sourceLine.size()};

  // The three fields, and none.
  constexpr std::array<dictsift::KeyField, 4> kKeyFields{
      dictsift::KeyField::Headword, dictsift::KeyField::Reading, dictsift::KeyField::Gloss,
      dictsift::KeyField::None};
  for (const dictsift::KeyField keyField : kKeyFields) {
    const dictsift::ParsedEntry parsed = dictsift::parseEntryLine(line, keyField, built);
    const dictsift::DictionaryEntry& entry = parsed.entry;
    FUZZ_CHECK(sameView(entry.sourceLine, line));
    const std::array<std::string_view, 3> fields{entry.headword, entry.reading, entry.gloss};
    // Each field is a run of the line, or, with a corner bracket dropped inside it, built.
    for (const std::string_view field : fields) {
      FUZZ_CHECK(field.empty() || liesIn(field, line.data(), line.size()) ||
                 liesIn(field, built.data(), built.size()));
    }
    FUZZ_CHECK(sameView(parsed.key, namedField(entry, keyField)));
    if (keyField != kKeyFields.front()) {
      // keyField picks the key and nothing else: the fields are the same bytes.
      FUZZ_CHECK(std::ranges::equal(fields, lists.fields));
      continue;
    }
    if (line.front() == '#') {
      FUZZ_CHECK(entry.headword.empty() && entry.reading.empty() && entry.gloss.empty());
    } else {
      checkFields(line, entry, lists);
    }
    // The quick test of the line turns away no line that a rule keeps; a piece of the gloss as
    // the pattern is kept whenever the gloss is not empty.
    // `own` is not `built`, which may hold the gloss that the piece is a view of.
    const std::string_view piece = entry.gloss.substr(entry.gloss.size() / 2, 3);
    dictsift::ByteString own;
    for (const dictsift::SelectionRule rule :
         {dictsift::SelectionRule::SelectVerbs, dictsift::SelectionRule::SelectAdjectives,
          dictsift::SelectionRule::SelectGlossContains}) {
      FUZZ_CHECK(!dictsift::judgeEntry(rule, piece, entry).kept ||
                 dictsift::mayKeep(rule, piece, line, own));
    }
    FUZZ_CHECK(dictsift::parseHeadword(line, own) == entry.headword);
    for (std::size_t i = 0; i < fields.size(); ++i) lists.fields[i].assign(fields[i]);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes{reinterpret_cast<const char*>(data), size};
  const std::vector<std::string_view> lines =
      dictsift::reference::fileLines<std::string_view>(bytes);
  const std::size_t longest = longestRawLine(bytes);

  const dictsift::File file = dictsift::support::fileHolding(bytes);
  constexpr std::array<std::size_t, 7> kWindowSizes{
      1, 2, 3, 5, 16, 4096, dictsift::kDictionaryWindow};
  for (const std::size_t windowSize : kWindowSizes) checkReader(file, windowSize, lines, longest);

  dictsift::ByteString built;
  UnitLists lists;
  for (const std::string_view line : lines) {
    const bool blank = dictsift::isBlankLine(line);
    FUZZ_CHECK(blank == dictsift::reference::isBlank(line));
    if (!blank) checkEntry(line, built, lists);
  }
  return 0;
}
