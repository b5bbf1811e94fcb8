/*
 * Turns the gathered lines of a word into the text a person reads. For each exact match it joins
 * the line, its fields, its sort key and the verdict, which is worded from the reason the rule
 * recorded and not judged again here. The prediction supplies the run's settings, the kept entries
 * from which a line's place in the output is found, and the findings that close the answer. Bytes
 * of the dictionary and of the pattern go through the display's functions, so the same answer can
 * read differently on another terminal.
 */
#include "check/why_words.h"

#include <algorithm>

#include "check/commands.h"
#include "check/encoding.h"
#include "check/setting_words.h"
#include "parse/entry_line_parser.h"
#include "parse/euc_char.h"

namespace dictsift {
namespace {

using namespace std::string_literals;

std::string verbEndingsText(const Display& display) {
  std::string text;
  for (const std::string_view ending : verbEndings()) {
    if (!text.empty()) text += ' ';
    text += shownText(ending, '\0', display);
  }
  return text;
}

// Why a rule that looks at the headword's ending finds none.
std::string noEndingText(const WhyLine& line, const RunConfig& config, const Display& display) {
  // The cases go from the most specific cause to the general one. A comment line must be told
  // apart first: its headword is empty too, and the later tests would blame a space or missing
  // brackets.
  const std::string rule = ruleFor(config.rule) + " looks only at the headword's ending";
  const std::string_view start = line.line.shown;
  if (isCommentLine(start)) {
    return "not kept: a comment line (its first byte is #) has no headword, and " + rule;
  }
  if (line.headword.length == 0) {
    std::size_t position = 0;
    // Only the first character is taken; position is there because the call advances it, and is
    // not used afterwards.
    if (isSpaceChar(takeEucChar(start, position))) {
      return "not kept: the line begins with space, so its headword is empty, and " + rule;
    }
    return "not kept: the headword is empty, because the line holds no reading in " +
           lenticularBrackets(display) + ", and " + rule;
  }
  const std::string_view headword = line.headword.shown;
  // Two bytes are one character only when the first is a lead byte: a headword of two ASCII
  // letters is just as short but is two characters, so it gets no such remark.
  const bool oneCharacter = line.headword.length == 2 && isLeadByte(byteAt(headword, 0));
  return "not kept: the headword " + shownText(headword, '"', display) + " has fewer than " +
         std::to_string(kEndingHeadwordBytes) + " bytes, so it has no ending" +
         (oneCharacter ? ": a single character is never kept" : "");
}

// The place of a kept line in the output: "; line 12 of 19,983 of the output".
std::string outputPlace(const WhyLine& line, const Prediction& prediction) {
  const std::vector<KeptEntry>& entries = prediction.plan.selection.entries;
  const auto at = std::find_if(entries.begin(), entries.end(), [&](const KeptEntry& entry) {
    return entry.position == line.position;
  });
  if (at == entries.end()) return "";
  return "; line " + groupedCount(static_cast<std::uint64_t>(at - entries.begin()) + 1) + " of " +
         groupedCount(entries.size()) + " of the output";
}

// A field that the line shows already, by where it lies in the line; one that is no run of the
// line (a corner bracket dropped inside it) as its text; an empty one as "".
std::string boundsOf(const WhyText& field, const Display& display) {
  // An empty field has no last byte to name, so it must not reach the arithmetic below, which
  // would give a range that ends before it begins.
  if (!field.offset || field.length == 0) return textOf(field, '"', display);
  // Offsets count from 0 and the shown bytes from 1, both ends included: offset 10 with length 5
  // reads "bytes 11 to 15".
  const std::uint64_t first = *field.offset + 1;
  return "bytes " + groupedCount(first) + " to " + groupedCount(first + field.length - 1) +
         " of the line";
}

// Which field the key is: the one that the key field names, or none.
std::string keyText(const WhyLine& line, const RunConfig& config) {
  // This comes before the switch because a comment line's key is empty whichever field the run
  // sorts by.
  if (isCommentLine(line.line.shown)) return "empty, as for every comment line";
  switch (config.key) {
    case KeyField::Headword:
      return line.key.length == 0 ? "the headword, empty" : "the headword";
    case KeyField::Reading:
      return line.key.length == 0 ? "the reading, empty" : "the reading";
    case KeyField::Gloss:
      return line.key.length == 0 ? "the gloss, empty" : "the gloss";
    case KeyField::None:
      break;
  }
  return "empty, as for every line: the lines keep their order";
}

std::string lineText(const WhyLine& line, const Display& display) {
  return "  line " + groupedCount(line.number) + ": " + textOf(line.line, '\0', display) + "\n";
}

// A word that reads as UTF-8 text and not as EUC-JP, typed where the locale is not UTF-8, was
// taken as the bytes it is: how to ask again with it read as UTF-8. Empty for any other word.
std::string typedInUtf8Text(std::string_view word, const Display& display) {
  if (display.utf8 || textKind(word) != TextKind::Utf8) return "";
  std::string text = wrapped(
      "Those bytes are UTF-8 text, which no EUC-JP dictionary holds: the locale is not UTF-8, so "
      "dictsift-check takes the word as the bytes typed. To ask again with the word read as "
      "UTF-8:",
      "", "");
  if (const std::optional<std::string> command = whyInUtf8Command(word, display)) {
    text += "    " + *command + "\n";
  }
  return text;
}

// The lines of the word, or those near it, with their fields and verdicts.
std::string linesText(const WhyAnswer& answer, const Prediction& prediction,
                      std::string_view dictionary, const Display& display) {
  const RunConfig& config = prediction.plan.settings.config;
  const std::string word = shownText(answer.word, '"', display);
  // Near lines serve only as a hint when there is no exact match, so they appear with number and
  // text but without fields or verdict.
  if (answer.lines.empty()) {
    std::string text = wrapped(
        "No line of " + std::string(dictionary) + " has the headword or reading " + word + ".", "",
        "");
    if (answer.nearLines.empty()) {
      text += "No headword or reading begins with it either.\n";
    } else {
      text += "Lines whose headword or reading begins with it:\n";
      for (const WhyLine& line : answer.nearLines) text += lineText(line, display);
    }
    return text + typedInUtf8Text(answer.word, display);
  }
  std::string text =
      wrapped("The lines of " + std::string(dictionary) + " whose headword or reading is " + word +
                  ", under " + ruleInWords(config.selectMode, config.glossPattern, display) +
                  ", ordered by " + keyInWords(config.keyField) + ":",
              "", "");
  for (const WhyLine& line : answer.lines) {
    text += "\n" + lineText(line, display);
    // The line is shown whole, as the dictionary holds it; what is said of it is wrapped.
    text +=
        wrapped("headword " + textOf(line.headword, '"', display) + ", reading " +
                    textOf(line.reading, '"', display) + ", gloss " + boundsOf(line.gloss, display),
                "    ", "      ");
    text += wrapped("key: " + keyText(line, config), "    ", "      ");
    // The place is looked up for kept lines only, since the search runs through the output's
    // entries and a line left out is not among them.
    text += wrapped(
        verdictText(line, config, display) + (line.kept ? outputPlace(line, prediction) : ""s),
        "    ", "      ");
  }
  // With 23 matching lines and a limit of 20, this ends the list with "and 3 more lines."
  if (answer.moreLines > 0) {
    text += "\nand " + groupedCount(answer.moreLines) +
            (answer.moreLines == 1 ? " more line." : " more lines.") + "\n";
  }
  return text;
}

}  // namespace

std::string dictionaryMistakesText(const Prediction& prediction, std::string_view dictionary) {
  std::string titles;
  for (const Finding& finding : prediction.findings) {
    const MistakeText& text = mistakeText(finding.mistake);
    // Other findings are passed over, as they do not bear on how the lines above were read; when
    // none is left the whole paragraph is dropped, heading included.
    if (text.changesEveryLine) titles += "  - " + std::string(text.title) + "\n";
  }
  if (titles.empty()) return titles;
  return "\nWhat the check finds in " + std::string(dictionary) +
         " changes how every line reads:\n" + titles +
         "dictsift-check without options tells more, and how to mend it.\n";
}

std::string verbMarkersText() {
  std::vector<std::string> markers;
  for (const std::string_view marker : verbGlossMarkers()) {
    markers.push_back("\"" + std::string(marker) + "\"");
  }
  return listed(markers, " and ");
}

std::string textOf(const WhyText& text, char quote, const Display& display) {
  std::string shown = shownText(text.shown, quote, display);
  // The comparison uses the stored bytes, not the rendered string, whose quotes and escapes change
  // its length. A field of 500 bytes at offset 30, stored as its first 200, ends in "... (500
  // bytes from byte 31 of the line; the first 200 shown)".
  if (text.length <= text.shown.size()) return shown;
  shown += " ... (" + groupedCount(text.length) + " bytes";
  if (text.offset) shown += " from byte " + groupedCount(*text.offset + 1) + " of the line";
  return shown + "; the first " + groupedCount(text.shown.size()) + " shown)";
}

std::string verdictText(const WhyLine& line, const RunConfig& config, const Display& display) {
  const std::string ending = shownText(line.ending, '\0', display);
  // The raw pattern is cut before it is quoted and escaped, so a long one still has its closing
  // quote and no escape is split.
  const std::string pattern = clipped(config.glossPattern, [&](std::string_view shown) {
    return patternText(shown, '\'', display);
  });
  // There is no default: the last reason leaves the switch for the return below it, which words
  // the missing adjective ending.
  switch (line.reason) {
    case RuleReason::KeepsEverything:
      return "kept: " + ruleInWords(config.selectMode, config.glossPattern, display) +
             " keeps every line";
    case RuleReason::GlossHoldsPattern:
      // An empty pattern gets its own words, because quoting it would show only a pair of quotes
      // and explain nothing.
      return config.glossPattern.empty() ? "kept: the pattern is empty, and every gloss holds it"s
                                         : "kept: the gloss holds " + pattern;
    case RuleReason::GlossLacksPattern:
      return "not kept: the gloss does not hold " + pattern +
             (isCommentLine(line.line.shown) ? " (a comment line has no gloss)"s
                                             : " (the rule looks only at the gloss)"s);
    case RuleReason::NoEnding:
      return noEndingText(line, config, display);
    case RuleReason::NotVerbEnding:
      return "not kept: the headword ends in " + ending + ", which is none of the verb endings " +
             verbEndingsText(display);
    case RuleReason::NoVerbMarker:
      return "not kept: the headword ends in " + ending + ", but the gloss holds none of " +
             verbMarkersText();
    case RuleReason::VerbEndingAndMarker:
      return "kept: the headword ends in " + ending + " and the gloss holds \"" + line.marker +
             "\"";
    case RuleReason::AdjectiveEnding:
      return "kept: the headword ends in " + ending +
             " (the rule looks at nothing else, not even the gloss)";
    case RuleReason::NotAdjectiveEnding:
      break;
  }
  return "not kept: the headword ends in " + ending + ", not in " +
         shownText(adjectiveEnding(), '\0', display);
}

std::string whyText(const WhyAnswer& answer, const Prediction& prediction, const Display& display) {
  // The path is rendered once, so both parts name the dictionary alike.
  const std::string dictionary = pathText(prediction.plan.settings.config.inputPath, display);
  return linesText(answer, prediction, dictionary, display) +
         dictionaryMistakesText(prediction, dictionary);
}

}  // namespace dictsift
