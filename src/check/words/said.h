#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "parse/byte_string.h"

// What dictsift-check says, as data: a row of the one table (words/table.def) and the facts it
// names, typed. The analysis chooses each row and gives its facts; words/render.h alone turns
// them into text for a display.
namespace dictsift {

// The mistakes that dictsift-check names, in the order it reports them.
enum class Mistake : std::uint8_t {
#define MISTAKE(id, title, advice, changesEveryLine) id,
#include "check/words/table.def"
};

// Every sentence of the table, or part of one.
enum class Row : std::uint16_t {
#define ROW(id, text) id,
#include "check/words/table.def"
  None,  // nothing is said
};

// The facts that rows name in braces.
enum class Fact : std::uint8_t {
#define FACT(name, shown) name,
#include "check/words/table.def"
};

// How a fact is shown: bytes as a path, a token in quotes, text of the dictionary, a pattern,
// bytes by their values; a number as a count, a count of lines, a number, a system error; a
// saying of its own, or a list of them joined as a sentence joins them.
enum class Shown : std::uint8_t {
  Path,           // a path as the run would use it
  RunPath,        // the same, or one that is no file name (it holds a 00 byte) in double quotes
  Name,           // a token of config.dat, in single quotes
  QuotedName,     // the same in double quotes
  Text,           // EUC-JP text, its characters as such where the display shows them
  QuotedText,     // the same in double quotes
  Pattern,        // the pattern, in single quotes: as EUC-JP text, or UTF-8 as it is
  QuotedPattern,  // the same in double quotes
  Escaped,        // every byte past ASCII as \xHH, in single quotes
  Hex,            // each byte as two hexadecimal digits
  Character,      // a UTF-8 character by its code point, and as itself where the display shows it
  Plain,          // the program's own ASCII, as it is
  Count,          // a count, its thousands grouped
  Lines,          // "1 line", "16 lines"
  Number,         // a signed number
  Error,          // a system error number, as the system words it
  Brackets,       // the lenticular brackets: as themselves where the display shows them
  Command,        // dictsift-check with these options, for the folder that the answer is about
  Said,           // a saying of its own
  And,            // sayings: "a", "a and b", "a, b and c"
  CommaAnd,       // "a, b, and c"
  Or,             // "a, b or c"
  Comma,          // "a, b, c"
  Semicolons,     // "a; b; c"
};

struct Said;

// A fact's value: bytes, a number, or sayings.
using FactValue = std::variant<ByteString, std::int64_t, std::vector<Said>>;

struct GivenFact {
  Fact fact;
  FactValue value;
};

// Something to say: a row, and the facts it names.
struct Said {
  Row row = Row::None;
  std::vector<GivenFact> facts{};

  Said() = default;
  explicit Said(Row said) : row(said) {}

  // Gives a fact its value; each returns the saying, to be given more.
  Said& with(Fact fact, std::string_view bytes);
  Said& with(Fact fact, std::int64_t number);
  Said& with(Fact fact, std::uint64_t count);
  Said& with(Fact fact, int number) { return with(fact, std::int64_t{number}); }
  Said& with(Fact fact, Said said);
  Said& with(Fact fact, std::vector<Said> list);

  bool empty() const { return row == Row::None; }
};

// A saying of one row with one fact, the most common kind.
template <class Value>
Said say(Row row, Fact fact, Value value) {
  Said said(row);
  said.with(fact, std::move(value));
  return said;
}

// What the table holds of a mistake.
struct MistakeRow {
  std::string_view title;
  Row advice;
  bool changesEveryLine;
};
const MistakeRow& mistakeRow(Mistake mistake);

// Every mistake, in the order of Mistake.
std::vector<Mistake> everyMistake();

// A row's text, on a POSIX display or on Windows.
std::string_view rowText(Row row, bool windows);

// How a fact is shown.
Shown shownAs(Fact fact);

// The fact that a name in braces stands for; nothing for a name that is no fact.
std::optional<Fact> factNamed(std::string_view name);

}  // namespace dictsift
