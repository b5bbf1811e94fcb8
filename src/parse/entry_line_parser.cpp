#include "parse/entry_line_parser.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "parse/byte_string.h"
#include "parse/euc_char.h"

namespace dictsift {
namespace {

enum class ParserState { InHeadword, AfterHeadword, InReading, AfterReading, InGloss, Done };

// What a unit means to the parser. `End` stands for the end of the line: the (0x00) taken at and
// past it, and a lead byte left alone as the last byte, whose unit does not lie inside the line.
enum class UnitKind { Space, OpenReading, CloseReading, Dropped, Other, End };

UnitKind kindOfUnit(std::string_view line, std::size_t start, std::size_t end) {
  if (end > line.size()) return UnitKind::End;
  const unsigned char first = byteAt(line, start);
  if (end - start == 1) return isAsciiWhiteSpace(first) ? UnitKind::Space : UnitKind::Other;
  if (first != 0xA1) return UnitKind::Other;
  switch (byteAt(line, start + 1)) {
    case 0xA1:
      return UnitKind::Space;  // ideographic space
    case 0xD6:
    case 0xD7:
      return UnitKind::Dropped;  // corner brackets
    case 0xDA:
      return UnitKind::OpenReading;
    case 0xDB:
      return UnitKind::CloseReading;
    default:
      return UnitKind::Other;
  }
}

// A field as it is collected: the last run of line bytes appended to it and, once a dropped unit
// has split it, the runs before that one, copied.
struct FieldText {
  std::size_t runStart = 0;
  std::size_t runEnd = 0;
  bool split = false;
  ByteString built;
};

// The walk over one line: the current unit [start, end) and its kind.
struct Cursor {
  std::string_view line;
  std::size_t start = 0;
  std::size_t end = 0;
  UnitKind kind = UnitKind::End;

  // Takes the next unit. Every unit but the first of the line is tested for a corner bracket,
  // which is dropped: it leaves the empty unit in its place.
  void advance() {
    start = end;
    std::size_t position = start;
    takeEucChar(line, position);
    end = position;
    kind = kindOfUnit(line, start, end);
  }

  // Appends the current unit, which lies inside the line, to field; the empty unit adds nothing.
  void appendTo(FieldText& field) const {
    if (kind == UnitKind::Dropped) return;
    if (field.runEnd == start && field.runEnd != field.runStart) {
      field.runEnd = end;
      return;
    }
    if (field.runEnd != field.runStart) {
      field.built.append(line.substr(field.runStart, field.runEnd - field.runStart));
      field.split = true;
    }
    field.runStart = start;
    field.runEnd = end;
  }
};

struct Fields {
  FieldText headword;
  FieldText reading;
  FieldText gloss;
};

std::string_view lastRun(const FieldText& field, std::string_view line) {
  return line.substr(field.runStart, field.runEnd - field.runStart);
}

// Gives each field its view: of the line when the field is one run of it, and otherwise of its
// runs, copied one after another into the result's own block.
void placeFields(Fields& fields, std::string_view line, ParsedEntry& result) {
  std::size_t builtSize = 0;
  for (FieldText* field : {&fields.headword, &fields.reading, &fields.gloss}) {
    if (!field->split) continue;
    field->built.append(lastRun(*field, line));
    builtSize += field->built.size();
  }
  char* next = nullptr;
  if (builtSize > 0) {
    result.built = std::make_unique_for_overwrite<char[]>(builtSize);
    next = result.built.get();
  }
  const auto place = [&](FieldText& field) -> std::string_view {
    if (!field.split) return lastRun(field, line);
    std::copy_n(field.built.data(), field.built.size(), next);
    const std::string_view placed{next, field.built.size()};
    next += field.built.size();
    return placed;
  };
  result.entry.headword = place(fields.headword);
  result.entry.reading = place(fields.reading);
  result.entry.gloss = place(fields.gloss);
}

// Each state handler takes units until its state changes, and returns the next state.

ParserState inHeadword(Cursor& cursor, Fields& fields) {
  // The end of the line ends the headword as space does, so a line without any space unit
  // still comes to an end.
  while (cursor.kind != UnitKind::Space && cursor.kind != UnitKind::End) {
    cursor.appendTo(fields.headword);
    cursor.advance();
  }
  return ParserState::AfterHeadword;
}

ParserState afterHeadword(Cursor& cursor, Fields& fields) {
  while (cursor.kind == UnitKind::Space) cursor.advance();
  if (cursor.kind == UnitKind::OpenReading) {
    cursor.advance();
    return ParserState::InReading;
  }
  // No reading in brackets: the first field is the reading of a kana-only entry.
  std::swap(fields.reading, fields.headword);
  return ParserState::InGloss;
}

ParserState inReading(Cursor& cursor, Fields& fields) {
  for (;;) {
    // A reading never closed ends with the line, and the gloss stays empty.
    if (cursor.kind == UnitKind::End) return ParserState::Done;
    // The unit right after the opening bracket is taken before any test, even a closing bracket.
    cursor.appendTo(fields.reading);
    cursor.advance();
    if (cursor.kind == UnitKind::CloseReading) {
      cursor.advance();
      return ParserState::AfterReading;
    }
  }
}

ParserState afterReading(Cursor& cursor) {
  while (cursor.kind == UnitKind::Space) cursor.advance();
  return ParserState::InGloss;
}

// The gloss runs to the end of the line. Only a lead byte can start a unit that matters here (a
// corner bracket, or a lone lead byte at the end), so the bytes between lead bytes go in whole.
ParserState inGloss(Cursor& cursor, Fields& fields) {
  if (cursor.kind == UnitKind::End) return ParserState::Done;
  cursor.appendTo(fields.gloss);
  const std::string_view line = cursor.line;
  std::size_t position = cursor.end;
  for (;;) {
    while (position < line.size() && !isLeadByte(byteAt(line, position))) ++position;
    if (position > cursor.end) {
      cursor.start = cursor.end;
      cursor.end = position;
      cursor.kind = UnitKind::Other;
      cursor.appendTo(fields.gloss);
    }
    if (position >= line.size()) return ParserState::Done;
    cursor.advance();
    if (cursor.kind == UnitKind::End) return ParserState::Done;
    cursor.appendTo(fields.gloss);
    position = cursor.end;
  }
}

std::string_view keyFor(const DictionaryEntry& entry, std::int32_t keyField) {
  switch (keyField) {
    case 0:
      return entry.headword;
    case 1:
      return entry.reading;
    case 2:
      return entry.gloss;
    default:
      return {};
  }
}

}  // namespace

ParsedEntry parseEntryLine(std::string_view line, std::int32_t keyField) {
  ParsedEntry result{{}, {line, {}, {}, {}}, nullptr};
  Cursor cursor{line};
  cursor.advance();
  // A comment line is not split, whatever keyField asks for.
  if (byteAt(line, 0) == '#') return result;
  // The first unit is taken as it is: a corner bracket that begins the line is kept.
  if (cursor.kind == UnitKind::Dropped) cursor.kind = UnitKind::Other;

  Fields fields;
  ParserState state = ParserState::InHeadword;
  while (state != ParserState::Done) {
    switch (state) {
      case ParserState::InHeadword:
        state = inHeadword(cursor, fields);
        break;
      case ParserState::AfterHeadword:
        state = afterHeadword(cursor, fields);
        break;
      case ParserState::InReading:
        state = inReading(cursor, fields);
        break;
      case ParserState::AfterReading:
        state = afterReading(cursor);
        break;
      case ParserState::InGloss:
        state = inGloss(cursor, fields);
        break;
      case ParserState::Done:
        break;
    }
  }
  placeFields(fields, line, result);
  result.key = keyFor(result.entry, keyField);
  return result;
}

}  // namespace dictsift
