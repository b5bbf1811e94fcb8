#include "check/command/cards.h"

#include <algorithm>
#include <vector>

#include "check/analysis/tags.h"
#include "check/text/text_code.h"
#include "check/words/render.h"
#include "parse/entry_line_parser.h"
#include "parse/euc_char.h"

namespace dictsift {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD
constexpr std::string_view kJoin = "; ";                   // between forms, and between glosses

// EUC-JP text in UTF-8, each run of characters converted at once and each byte or character
// that has no UTF-8 form as U+FFFD.
void appendUtf8(std::string_view text, std::string& out) {
  std::size_t run = 0;
  const auto flush = [&](std::size_t end) {
    const std::string_view characters = text.substr(run, end - run);
    if (characters.empty() || appendConverted(characters, TextCode::EucJp, TextCode::Utf8, out)) {
      return;
    }
    // A character of the right shape that has no form: each on its own.
    for (std::size_t p = 0; p < characters.size();) {
      const std::size_t length = eucJpCharLength(characters, p);
      if (!appendConverted(characters.substr(p, length), TextCode::EucJp, TextCode::Utf8, out)) {
        out += kReplacement;
      }
      p += length;
    }
  };
  for (std::size_t p = 0; p < text.size();) {
    const std::size_t length = eucJpCharLength(text, p);
    if (length != 0) {
      p += length;
      continue;
    }
    flush(p);
    out += kReplacement;
    run = ++p;
  }
  flush(text.size());
}

// A field in a column: a tab or CR is a space, so that the columns and lines stay as they are,
// and every other control byte U+FFFD, so that none reaches a terminal or a card raw (ESC would
// begin a terminal's command).
void appendField(std::string_view field, std::string& out) {
  std::string text;
  appendUtf8(field, text);
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\t' || c == '\r') {
      out += ' ';
    } else if (byte < 0x20 || byte == 0x7F) {
      out += kReplacement;
    } else {
      out += c;
    }
  }
}

// A column as the importer reads it back: one that begins with a double quote would be taken
// for a quoted one, and its text up to the next quote, past tabs and lines, for the column; a
// line that begins with '#' for a comment.
void appendColumn(std::string_view column, bool first, std::string& out) {
  if (!column.starts_with('"') && !(first && column.starts_with('#'))) {
    out += column;
    return;
  }
  out += '"';
  for (const char c : column) {
    out += c;
    if (c == '"') out += '"';
  }
  out += '"';
}

// The forms of a headword or reading field: its parts between the semicolons that no round
// bracket holds, each without the markers in round brackets at its end; none empty.
std::vector<std::string_view> formsOf(std::string_view field) {
  std::vector<std::string_view> forms;
  const auto add = [&](std::string_view form) {
    while (form.ends_with(')')) {
      const std::size_t open = form.rfind('(');
      if (open == std::string_view::npos) break;
      form.remove_suffix(form.size() - open);
    }
    if (!form.empty() && std::find(forms.begin(), forms.end(), form) == forms.end()) {
      forms.push_back(form);
    }
  };
  // ASCII bytes stand for themselves: no character of two or three bytes holds one.
  int depth = 0;
  std::size_t start = 0;
  for (std::size_t p = 0; p < field.size(); ++p) {
    if (field[p] == '(') ++depth;
    if (field[p] == ')' && depth > 0) --depth;
    if (field[p] == ';' && depth == 0) {
      add(field.substr(start, p - start));
      start = p + 1;
    }
  }
  add(field.substr(start));
  return forms;
}

// Whether a field of the gloss is the entry's sequence number: "EntL", digits, and an "X" that
// may follow.
bool isSequenceNumber(std::string_view field) {
  if (!field.starts_with("EntL")) return false;
  field.remove_prefix(4);
  if (field.ends_with('X')) field.remove_suffix(1);
  return !field.empty() &&
         std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string deckHeaders() {
  const Display display;
  return "#separator:tab\n#html:false\n#tags column:4\n#columns:" +
         rendered(Said(Row::CardWordColumn), display) + "\t" +
         rendered(Said(Row::CardFormsColumn), display) + "\t" +
         rendered(Said(Row::CardMeaningColumn), display) + "\t" +
         rendered(Said(Row::CardTagsColumn), display) + "\n";
}

bool isCommonLine(std::string_view line, ByteString& built) {
  if (line.ends_with('\r')) line.remove_suffix(1);
  return isCommonEntry(parseEntryLine(line, KeyField::None, built).entry);
}

void appendCard(std::string_view line, CardMaker& maker, std::string& out) {
  if (line.ends_with('\r')) line.remove_suffix(1);
  if (isCommentLine(line) || isBlankLine(line)) return;
  const DictionaryEntry entry = parseEntryLine(line, KeyField::None, maker.built).entry;
  const bool common = isCommonEntry(entry);
  if (maker.commonOnly && !common) return;

  std::vector<std::string_view> tags;
  anyTagCode(entry.gloss, [&](std::string_view code) {
    if (isKnownCode(code) && std::find(tags.begin(), tags.end(), code) == tags.end()) {
      tags.push_back(code);
    }
    return false;
  });
  const bool inKana = std::find(tags.begin(), tags.end(), "uk") != tags.end();

  // The word first, then the forms of the other kind, then the rest of its own.
  const std::vector<std::string_view> headwords = formsOf(entry.headword);
  const std::vector<std::string_view> readings = formsOf(entry.reading);
  const bool byReading = headwords.empty() || (inKana && !readings.empty());
  const std::vector<std::string_view>& own = byReading ? readings : headwords;
  const std::vector<std::string_view>& other = byReading ? headwords : readings;
  std::string column;
  if (!own.empty()) appendField(own.front(), column);
  appendColumn(column, true, out);
  out += '\t';
  column.clear();
  bool any = false;
  const auto addForm = [&](std::string_view form) {
    if (any) column += kJoin;
    appendField(form, column);
    any = true;
  };
  std::for_each(other.begin(), other.end(), addForm);
  if (!own.empty()) std::for_each(own.begin() + 1, own.end(), addForm);
  appendColumn(column, false, out);
  out += '\t';

  std::vector<std::string_view> fields;
  std::string_view gloss = entry.gloss;
  if (gloss.starts_with('/')) gloss.remove_prefix(1);
  if (gloss.ends_with('/')) gloss.remove_suffix(1);
  for (std::size_t start = 0;;) {
    const std::size_t slash = gloss.find('/', start);
    fields.push_back(gloss.substr(start, slash - start));
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  if (isSequenceNumber(fields.back())) fields.pop_back();
  column.clear();
  any = false;
  for (const std::string_view field : fields) {
    if (isCommonMark(field)) continue;
    if (any) column += kJoin;
    appendField(field, column);
    any = true;
  }
  appendColumn(column, false, out);
  out += '\t';

  if (common) tags.emplace_back("common");
  for (std::size_t i = 0; i < tags.size(); ++i) {
    if (i > 0) out += ' ';
    out += tags[i];
  }
  out += '\n';
}

}  // namespace dictsift
