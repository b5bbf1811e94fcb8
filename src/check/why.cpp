#include "check/why.h"

#include <algorithm>

#include "check/messages.h"
#include "index/selection_rules.h"

namespace dictsift {
namespace {

using namespace std::string_literals;

WhyLine whyLineOf(const LineSeen& seen) {
  const ParsedEntry& parsed = *seen.parsed;
  return {seen.number,
          seen.position,
          ByteString(seen.line),
          ByteString(parsed.entry.headword),
          ByteString(parsed.entry.reading),
          ByteString(parsed.entry.gloss),
          ByteString(parsed.key),
          seen.kept};
}

std::string quotedText(std::string_view bytes) {
  return readableBytes(bytes, '"');
}

std::string endingText(std::string_view ending) {
  return readableBytes(ending, '\0');
}

std::string verbEndingsText() {
  std::string text;
  for (const std::string_view ending : verbEndings()) {
    if (!text.empty()) text += ' ';
    text += endingText(ending);
  }
  return text;
}

// Why a rule that looks at the headword's ending keeps the entry or not.
std::string endingVerdict(const DictionaryEntry& entry, SelectionRule rule) {
  const bool verbs = rule == SelectionRule::SelectVerbs;
  const std::string ruleName = verbs ? "the verb rule" : "the i-adjective rule";
  if (entry.sourceLine.starts_with('#')) {
    return "not kept: a comment line (its first byte is #) has no headword, and " + ruleName +
           " looks only at the headword's ending";
  }
  if (entry.headword.empty()) {
    return "not kept: the headword is empty, because the line holds no reading in " +
           lenticularBrackets() + ", and " + ruleName + " looks only at the headword's ending";
  }
  const std::string_view ending = headwordEnding(entry);
  if (ending.empty()) {
    return "not kept: the headword " + quotedText(entry.headword) +
           " has fewer than 4 bytes, so it has no ending: a single character is never kept";
  }
  if (!verbs) {
    if (isAdjectiveEntry(entry)) {
      return "kept: the headword ends in " + endingText(ending) +
             " (the rule looks at nothing else, not even the gloss)";
    }
    return "not kept: the headword ends in " + endingText(ending) + ", not in " +
           endingText("\xA4\xA4");
  }
  if (!isVerbEnding(ending)) {
    return "not kept: the headword ends in " + endingText(ending) +
           ", which is none of the verb endings " + verbEndingsText();
  }
  const std::string_view marker = verbGlossMarker(entry);
  if (marker.empty()) {
    return "not kept: the headword ends in " + endingText(ending) +
           ", but the gloss holds none of \"(vi)\", \"(vt)\" and \"to \"";
  }
  return "kept: the headword ends in " + endingText(ending) + " and the gloss holds \"" +
         std::string(marker) + "\"";
}

// The place of a kept line in the output: "line 12 of 19,983 of the output".
std::string outputPlace(const WhyLine& line, const Prediction& prediction) {
  const std::vector<KeptEntry>& entries = prediction.plan.selection.entries;
  const auto at = std::find_if(entries.begin(), entries.end(), [&](const KeptEntry& entry) {
    return entry.position == line.position;
  });
  if (at == entries.end()) return "";
  return "; line " + groupedCount(static_cast<std::uint64_t>(at - entries.begin()) + 1) + " of " +
         groupedCount(entries.size()) + " of the output";
}

std::string lineText(const WhyLine& line) {
  return "  line " + groupedCount(line.number) + ": " + readableBytes(line.line, '\0') + "\n";
}

}  // namespace

LineVisitor gatherWhy(WhyAnswer& answer) {
  return [&answer](const LineSeen& seen) {
    if (seen.parsed == nullptr) return;
    const DictionaryEntry& entry = seen.parsed->entry;
    const std::string_view word = answer.word;
    if (entry.headword == word || entry.reading == word) {
      if (answer.lines.size() < kWhyLinesShown) {
        answer.lines.push_back(whyLineOf(seen));
      } else {
        ++answer.moreLines;
      }
    } else if (answer.nearLines.size() < kNearLinesShown &&
               (entry.headword.starts_with(word) || entry.reading.starts_with(word))) {
      answer.nearLines.push_back(whyLineOf(seen));
    }
  };
}

std::string verdictText(const WhyLine& line, const RunConfig& config) {
  const DictionaryEntry entry{line.line, line.headword, line.reading, line.gloss};
  const SelectionRule rule = ruleForMode(config.selectMode);
  switch (rule) {
    case SelectionRule::SelectAll:
      return "kept: " + ruleInWords(config.selectMode, config.glossPattern) + " keeps every line";
    case SelectionRule::SelectGlossContains:
      if (glossContains(entry, config.glossPattern)) {
        return config.glossPattern.empty()
                   ? "kept: the pattern is empty, and every gloss holds it"s
                   : "kept: the gloss holds " + readableBytes(config.glossPattern, '\'');
      }
      return "not kept: the gloss does not hold " + readableBytes(config.glossPattern, '\'') +
             (entry.sourceLine.starts_with('#') ? " (a comment line has no gloss)"s
                                                : " (the rule looks only at the gloss)"s);
    case SelectionRule::SelectVerbs:
    case SelectionRule::SelectAdjectives:
      break;
  }
  return endingVerdict(entry, rule);
}

namespace {

// The mistakes found in the dictionary's encoding or layout, which change what every line reads
// as, by their titles; empty when there is none.
std::string dictionaryMistakesText(const Prediction& prediction, std::string_view dictionary) {
  std::string titles;
  for (const Finding& finding : prediction.findings) {
    switch (finding.mistake) {
      case Mistake::DictionaryMark:
      case Mistake::DictionaryUtf8:
      case Mistake::DictionaryNotEucJp:
      case Mistake::PublishedLayout:
        titles += "  - " + std::string(mistakeText(finding.mistake).title) + "\n";
        break;
      default:
        break;
    }
  }
  if (titles.empty()) return titles;
  return "\nWhat the check finds in " + std::string(dictionary) +
         " changes how every line reads:\n" + titles +
         "dictsift-check without --why tells more, and how to mend it.\n";
}

// The lines of the word, or those near it, with their fields and verdicts.
std::string linesText(const WhyAnswer& answer, const Prediction& prediction,
                      std::string_view dictionary) {
  const RunConfig& config = *prediction.config;
  const std::string word = quotedText(answer.word);
  if (answer.lines.empty()) {
    std::string text =
        "No line of " + std::string(dictionary) + " has the headword or reading " + word + ".\n";
    if (answer.nearLines.empty()) return text + "No headword or reading begins with it either.\n";
    text += "Lines whose headword or reading begins with it:\n";
    for (const WhyLine& line : answer.nearLines) text += lineText(line);
    return text;
  }
  std::string text = "The lines of " + std::string(dictionary) + " whose headword or reading is " +
                     word + ", under " + ruleInWords(config.selectMode, config.glossPattern) +
                     ", ordered by " + keyInWords(config.keyField) + ":\n";
  for (const WhyLine& line : answer.lines) {
    text += "\n" + lineText(line);
    text += "    headword " + quotedText(line.headword) + ", reading " + quotedText(line.reading) +
            ", gloss " + quotedText(line.gloss) + "\n";
    text += "    key " + quotedText(line.key) + "\n";
    text += "    " + verdictText(line, config) + (line.kept ? outputPlace(line, prediction) : ""s) +
            "\n";
  }
  if (answer.moreLines > 0) {
    text += "\nand " + groupedCount(answer.moreLines) +
            (answer.moreLines == 1 ? " more line." : " more lines.") + "\n";
  }
  return text;
}

}  // namespace

std::string whyText(const WhyAnswer& answer, const Prediction& prediction) {
  const std::string dictionary = readableBytes(prediction.config->inputPath, '\0');
  return linesText(answer, prediction, dictionary) + dictionaryMistakesText(prediction, dictionary);
}

}  // namespace dictsift
