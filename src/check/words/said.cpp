/*
 * Holds the wording of the answer as constant arrays, each built by including words/table.def with
 * one macro defined, and looks rows and facts up in them. The enums in said.h come from the same
 * entries in the same order, so an enumerator's value doubles as its array index. The with
 * overloads gather typed facts into a Said, whose row and facts can then be looked up here by
 * rowText and shownAs.
 */
#include "check/words/said.h"

#include <algorithm>
#include <iterator>

namespace dictsift {
namespace {

constexpr MistakeRow kMistakes[] = {
#define MISTAKE(id, title, advice, changesEveryLine) {title, Row::advice, changesEveryLine},
#include "check/words/table.def"
};

constexpr std::string_view kRows[] = {
#define ROW(id, text) std::string_view(text),
#include "check/words/table.def"
};

struct WindowsRow {
  Row row;
  std::string_view text;
};
// Holds just the rows whose wording differs on Windows, so it has gaps and is searched by id
// instead of indexed.
constexpr WindowsRow kWindowsRows[] = {
#define ON_WINDOWS(id, text) {Row::id, std::string_view(text)},
#include "check/words/table.def"
};

struct FactRow {
  std::string_view name;
  Shown shown;
};
// #name spells the enumerator as text, so a name in braces must match it exactly, case included.
constexpr FactRow kFacts[] = {
#define FACT(name, shown) {#name, Shown::shown},
#include "check/words/table.def"
};

}  // namespace

Said& Said::with(Fact fact, std::string_view bytes) {
  facts.push_back({fact, ByteString(bytes)});
  return *this;
}

Said& Said::with(Fact fact, std::int64_t number) {
  facts.push_back({fact, number});
  return *this;
}

// FactValue has a single number alternative, so a count is stored signed.
Said& Said::with(Fact fact, std::uint64_t count) {
  facts.push_back({fact, static_cast<std::int64_t>(count)});
  return *this;
}

Said& Said::with(Fact fact, Said said) {
  // Sayings are held as a list even when there is one; push_back lets it be moved in, where an
  // initializer list would copy it.
  std::vector<Said> one;
  one.push_back(std::move(said));
  facts.push_back({fact, std::move(one)});
  return *this;
}

Said& Said::with(Fact fact, std::vector<Said> list) {
  facts.push_back({fact, std::move(list)});
  return *this;
}

const MistakeRow& mistakeRow(Mistake mistake) {
  return kMistakes[static_cast<std::size_t>(mistake)];
}

std::vector<Mistake> everyMistake() {
  std::vector<Mistake> mistakes;
  for (std::size_t i = 0; i < std::size(kMistakes); ++i) {
    mistakes.push_back(static_cast<Mistake>(i));
  }
  return mistakes;
}

std::string_view rowText(Row row, bool windows) {
  // None comes after the last table row, so as an index it would read one past the end of kRows.
  if (row == Row::None) return {};
  if (windows) {
    const auto found = std::find_if(std::begin(kWindowsRows), std::end(kWindowsRows),
                                    [&](const WindowsRow& r) { return r.row == row; });
    if (found != std::end(kWindowsRows)) return found->text;
  }
  return kRows[static_cast<std::size_t>(row)];
}

Shown shownAs(Fact fact) {
  return kFacts[static_cast<std::size_t>(fact)].shown;
}

std::optional<Fact> factNamed(std::string_view name) {
  const auto found = std::find_if(std::begin(kFacts), std::end(kFacts),
                                  [&](const FactRow& fact) { return fact.name == name; });
  if (found == std::end(kFacts)) return std::nullopt;
  // The distance from the start is the enumerator: a match on the third entry gives 2, the third
  // Fact.
  return static_cast<Fact>(found - std::begin(kFacts));
}

}  // namespace dictsift
