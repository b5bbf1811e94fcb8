#include "parse/entry_line_parser.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "parse/byte_string.h"
#include "parse/euc_char.h"

namespace dictsift {
namespace {

enum class ParserState { InHeadword, AfterHeadword, InReading, AfterReading, InGloss, Done };

// What a unit means to the parser. `End` stands for the end of the line: the (0x00) taken at and
// past it, and a lead byte left alone as the last byte, whose unit does not lie inside the line.
enum class UnitKind { Space, OpenReading, CloseReading, Dropped, Other, End };

UnitKind kindOfUnit(const EucChar& unit, bool insideLine) {
  if (!insideLine) return UnitKind::End;
  // Every two-byte unit that means something here lies in row 1 (lead byte A1).
  if (unit.length == 2 && unit.bytes[0] != 0xA1) return UnitKind::Other;
  if (isSpaceChar(unit)) return UnitKind::Space;
  if (unit == kLeftCornerBracket || unit == kRightCornerBracket) return UnitKind::Dropped;
  if (unit == kLeftLenticularBracket) return UnitKind::OpenReading;
  if (unit == kRightLenticularBracket) return UnitKind::CloseReading;
  return UnitKind::Other;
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

  // Takes the next unit and tells what it is: a corner bracket here is a unit to drop.
  void advance() {
    start = end;
    std::size_t position = start;
    const EucChar unit = takeEucChar(line, position);
    end = position;
    kind = kindOfUnit(unit, end <= line.size());
  }

  // Appends the current unit, which lies inside the line, to field; a dropped unit adds nothing.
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
// runs, copied one after another into `built`. Views into `built` are taken once it is whole,
// since growing it may move its bytes.
void placeFields(Fields& fields, std::string_view line, ByteString& built, ParsedEntry& result) {
  built.clear();
  std::array<std::size_t, 3> starts{};
  std::array<FieldText*, 3> all{&fields.headword, &fields.reading, &fields.gloss};
  for (std::size_t i = 0; i < all.size(); ++i) {
    starts[i] = built.size();
    if (!all[i]->split) continue;
    built.append(all[i]->built);
    built.append(lastRun(*all[i], line));
  }
  const auto place = [&](std::size_t i) -> std::string_view {
    const FieldText& field = *all[i];
    if (!field.split) return lastRun(field, line);
    const std::size_t end = i + 1 < all.size() ? starts[i + 1] : built.size();
    return std::string_view(built).substr(starts[i], end - starts[i]);
  };
  result.entry.headword = place(0);
  result.entry.reading = place(1);
  result.entry.gloss = place(2);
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

std::string_view keyFor(const DictionaryEntry& entry, KeyField key) {
  switch (key) {
    case KeyField::Headword:
      return entry.headword;
    case KeyField::Reading:
      return entry.reading;
    case KeyField::Gloss:
      return entry.gloss;
    case KeyField::None:
      break;
  }
  return {};
}

// The walk's start: the first unit is taken as it is, so a corner bracket that begins the line is
// kept.
Cursor startOf(std::string_view line) {
  Cursor cursor{line};
  cursor.advance();
  if (cursor.kind == UnitKind::Dropped) cursor.kind = UnitKind::Other;
  return cursor;
}

}  // namespace

ParsedEntry parseEntryLine(std::string_view line, KeyField key, ByteString& built) {
  ParsedEntry result{{}, {line, {}, {}, {}}};
  // A comment line is not split, whatever key is asked for.
  if (isCommentLine(line)) return result;

  Cursor cursor = startOf(line);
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
  placeFields(fields, line, built, result);
  result.key = keyFor(result.entry, key);
  return result;
}

std::string_view parseHeadword(std::string_view line, ByteString& built) {
  if (isCommentLine(line)) return {};
  Cursor cursor = startOf(line);
  Fields fields;
  inHeadword(cursor, fields);
  afterHeadword(cursor, fields);
  const FieldText& headword = fields.headword;
  if (!headword.split) return lastRun(headword, line);
  built.clear();
  built.append(headword.built);
  built.append(lastRun(headword, line));
  return built;
}

bool fieldsAreRunsOf(std::string_view line) {
  // Both corner brackets begin with the byte that every unit of row 1 begins with.
  const std::uint8_t lead = kLeftCornerBracket.bytes[0];
  for (std::size_t at = line.find(static_cast<char>(lead)); at != std::string_view::npos;
       at = line.find(static_cast<char>(lead), at + 1)) {
    if (at + 1 < line.size()) {
      const auto next = static_cast<std::uint8_t>(line[at + 1]);
      if (next == kLeftCornerBracket.bytes[1] || next == kRightCornerBracket.bytes[1]) return false;
    }
  }
  return true;
}

}  // namespace dictsift
