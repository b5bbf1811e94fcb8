#include "check/command/cards.h"

#include "check/text/text_code.h"
#include "parse/entry_line_parser.h"
#include "parse/euc_char.h"

namespace dictsift {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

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

// A field as a column: a tab or CR is a space, so that the columns and lines stay as they are,
// and every other control byte U+FFFD, so that none reaches a terminal or a card raw (ESC would
// begin a terminal's command).
void appendColumn(std::string_view field, std::string& out) {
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

}  // namespace

void appendCard(std::string_view line, CardMaker& maker, std::string& out) {
  if (line.ends_with('\r')) line.remove_suffix(1);
  if (isCommentLine(line) || isBlankLine(line)) return;
  const DictionaryEntry entry = parseEntryLine(line, KeyField::None, maker.built).entry;
  const bool headword = !entry.headword.empty();
  appendColumn(headword ? entry.headword : entry.reading, out);
  out += '\t';
  if (headword) appendColumn(entry.reading, out);
  out += '\t';
  std::string_view gloss = entry.gloss;
  if (gloss.starts_with('/')) gloss.remove_prefix(1);
  if (gloss.ends_with('/')) gloss.remove_suffix(1);
  for (std::size_t start = 0;;) {
    const std::size_t slash = gloss.find('/', start);
    appendColumn(gloss.substr(start, slash - start), out);
    if (slash == std::string_view::npos) break;
    out += "; ";
    start = slash + 1;
  }
  out += '\n';
}

}  // namespace dictsift
