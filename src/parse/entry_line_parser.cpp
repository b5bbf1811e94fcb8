#include "parse/entry_line_parser.h"

#include <cstddef>

#include "parse/euc_char.h"

namespace dictsift {
namespace {

enum class ParserState { InHeadword, AfterHeadword, InReading, AfterReading, InGloss, Done };

constexpr EucChar kCommentMark{{0x23, 0x00}, 1};

// The walk over one line: the current unit and the position just after it. Units appended to a
// field one after another are bytes that follow each other in the line, so they are collected as
// a run and copied at once when the run ends.
struct Cursor {
  std::string_view line;
  std::size_t position = 0;
  EucChar unit;
  ByteString* runField = nullptr;
  std::size_t runStart = 0;
  std::size_t runEnd = 0;

  // Whether every byte of the current unit is a byte of the line. The (0x00) taken at the end
  // and a lead byte left alone as the last byte both stand for the end of the line.
  bool unitInsideLine() const { return position <= line.size(); }

  // Moves to the next unit; a corner bracket past the first unit of the line is dropped, which
  // leaves the empty unit in its place.
  void advance() {
    unit = takeEucChar(line, position);
    if (unit == kLeftCornerBracket || unit == kRightCornerBracket) unit = EucChar{};
  }

  // Appends the current unit, which lies inside the line, to field.
  void appendTo(ByteString& field) {
    if (unit.length == 0) return;
    const std::size_t start = position - unit.length;
    if (&field == runField && start == runEnd) {
      runEnd = position;
      return;
    }
    flush();
    runField = &field;
    runStart = start;
    runEnd = position;
  }

  // Copies the collected run into its field; due before a field is read or moved.
  void flush() {
    if (runField == nullptr) return;
    const std::string_view run = line.substr(runStart, runEnd - runStart);
    // A field's first run is its whole text as a rule: allocated at its exact size, where an
    // append past the small-string buffer would round the capacity up to twice that buffer.
    if (runField->empty()) {
      *runField = ByteString(run, runField->get_allocator());
    } else {
      runField->append(run);
    }
    runField = nullptr;
  }
};

// Each state handler takes units until its state changes, and returns the next state.

ParserState inHeadword(Cursor& cursor, DictionaryEntry& entry) {
  // The end of the line ends the headword as space does, so a line without any space unit
  // still comes to an end.
  while (!isSpaceChar(cursor.unit) && cursor.unitInsideLine()) {
    cursor.appendTo(entry.headword);
    cursor.advance();
  }
  return ParserState::AfterHeadword;
}

ParserState afterHeadword(Cursor& cursor, DictionaryEntry& entry) {
  while (isSpaceChar(cursor.unit)) cursor.advance();
  if (cursor.unit == kLeftLenticularBracket) {
    cursor.advance();
    return ParserState::InReading;
  }
  // No reading in brackets: the first field is the reading of a kana-only entry.
  cursor.flush();
  entry.reading.swap(entry.headword);
  return ParserState::InGloss;
}

ParserState inReading(Cursor& cursor, DictionaryEntry& entry) {
  for (;;) {
    // A reading never closed ends with the line, and the gloss stays empty.
    if (!cursor.unitInsideLine()) return ParserState::Done;
    // The unit right after the opening bracket is taken before any test, even a closing bracket.
    cursor.appendTo(entry.reading);
    cursor.advance();
    if (cursor.unit == kRightLenticularBracket) {
      cursor.advance();
      return ParserState::AfterReading;
    }
  }
}

ParserState afterReading(Cursor& cursor) {
  while (isSpaceChar(cursor.unit)) cursor.advance();
  return ParserState::InGloss;
}

ParserState inGloss(Cursor& cursor, DictionaryEntry& entry) {
  while (cursor.unitInsideLine()) {
    cursor.appendTo(entry.gloss);
    cursor.advance();
  }
  return ParserState::Done;
}

ByteString keyFor(const DictionaryEntry& entry, std::int32_t keyField,
                  const ByteAllocator& allocator) {
  switch (keyField) {
    case 0:
      return ByteString(entry.headword, allocator);
    case 1:
      return ByteString(entry.reading, allocator);
    case 2:
      return ByteString(entry.gloss, allocator);
    default:
      return ByteString(allocator);
  }
}

}  // namespace

KeyedEntry parseEntryLine(std::string_view line, std::int32_t keyField,
                          const ByteAllocator& allocator) {
  KeyedEntry result{ByteString(allocator),
                    {ByteString(line, allocator), ByteString(allocator), ByteString(allocator),
                     ByteString(allocator)}};

  Cursor cursor{line, 0, {}, nullptr, 0, 0};
  // The first unit is taken as it is: a corner bracket that begins the line is kept.
  cursor.unit = takeEucChar(line, cursor.position);
  if (cursor.unit == kCommentMark) return result;

  ParserState state = ParserState::InHeadword;
  while (state != ParserState::Done) {
    switch (state) {
      case ParserState::InHeadword:
        state = inHeadword(cursor, result.entry);
        break;
      case ParserState::AfterHeadword:
        state = afterHeadword(cursor, result.entry);
        break;
      case ParserState::InReading:
        state = inReading(cursor, result.entry);
        break;
      case ParserState::AfterReading:
        state = afterReading(cursor);
        break;
      case ParserState::InGloss:
        state = inGloss(cursor, result.entry);
        break;
      case ParserState::Done:
        break;
    }
  }
  cursor.flush();
  result.key = keyFor(result.entry, keyField, allocator);
  return result;
}

}  // namespace dictsift
