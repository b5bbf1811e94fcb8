/*
 * Puts the tallies of RuleReach into sentences, and words the heading and lines of --missed.
 * reachText is the gate: it gives nothing unless the dictionary was counted, then picks the tag
 * section or the pattern section by the rule, or nothing for other rules. missedHeadText and
 * missedLineText work without the tallies, from the config and from one line at a time. Nothing is
 * kept between calls; each function returns its text for the caller to print.
 */
#include "check/reach_words.h"

#include <array>

#include "check/commands.h"
#include "check/mistakes.h"
#include "check/setting_words.h"
#include "check/why.h"
#include "check/why_words.h"

namespace dictsift {
namespace {

using namespace std::string_literals;

// "19,983 lines".
std::string linesOf(std::uint64_t count) {
  return groupedCount(count) + (count == 1 ? " line" : " lines");
}

std::string taggedAs(SelectionRule rule) {
  return rule == SelectionRule::SelectVerbs ? "tagged as verbs"s : "tagged as i-adjectives"s;
}

std::string tagExample(SelectionRule rule) {
  return rule == SelectionRule::SelectVerbs ? "(v5k,vt)"s : "(adj-i)"s;
}

// The cause in a few words, for the lines of --missed.
std::string_view causeWords(MissCause cause) {
  switch (cause) {
    case MissCause::KanaOnly:
      return "kana only";
    case MissCause::OtherEnding:
      return "another ending";
    case MissCause::NoVerbMarker:
      return "no verb marker";
    // Leaves the switch for the return below, so each cause has its case and the function still
    // ends in a return.
    case MissCause::TooShort:
      break;
  }
  return "too short";
}

// The cause in a sentence's words, after a count of lines; short enough for a line of its own.
std::string causeText(MissCause cause, SelectionRule rule) {
  // Each text must read on from a bare count, as in "12 written only in kana: ...", so none begins
  // with a capital or ends with a full stop.
  switch (cause) {
    case MissCause::KanaOnly:
      return "written only in kana: with no reading in brackets, the headword is empty";
    case MissCause::OtherEnding:
      return rule == SelectionRule::SelectVerbs ? "whose headword ends in none of the verb endings"
                                                : "whose headword does not end in hiragana i";
    case MissCause::NoVerbMarker:
      return "whose gloss holds none of " + verbMarkersText();
    case MissCause::TooShort:
      break;
  }
  return "whose headword has fewer than " + std::to_string(kEndingHeadwordBytes) +
         " bytes (one kana or kanji): it has no ending";
}

std::string wordTagText(const Prediction& prediction, const Display& display, bool command) {
  const RuleReach& reach = prediction.reach;
  const SelectionRule rule = prediction.plan.settings.config.rule;
  // The total kept comes from the plan's selection, while the split into tagged and untagged comes
  // from the check's own tally.
  const std::uint64_t kept = prediction.plan.selection.entries.size();
  std::string text = wrapped(
      "What the list holds, against the part-of-speech tags in the "
      "glosses (such as " +
          tagExample(rule) + "):",
      "", "");
  // With no tagged line there is nothing to split or miss, so the breakdown and the command are
  // left out.
  if (reach.tagged == 0) {
    return text + "  " + linesOf(kept) + " kept; no line is " + taggedAs(rule) + "\n";
  }
  text += "  " + linesOf(kept) + " kept: " + groupedCount(reach.taggedKept) + " " + taggedAs(rule) +
          ", " + groupedCount(reach.untaggedKept) + " not\n";
  // With 100 lines tagged and 90 of those kept, this is 10; untagged lines that were kept play no
  // part in it.
  const std::uint64_t missed = missedCount(reach);
  text += "  " + linesOf(reach.tagged) + " " + taggedAs(rule) + ": " + groupedCount(missed) +
          " of them not kept\n";
  // The index is cast back to a MissCause, so the enumerators must keep running from 0 to
  // kMissCauses - 1, in the order in which tallyReach fills missedBy.
  for (std::size_t cause = 0; cause < kMissCauses; ++cause) {
    if (reach.missedBy[cause] == 0) continue;
    text += "    " + groupedCount(reach.missedBy[cause]) + " " +
            causeText(static_cast<MissCause>(cause), rule) + "\n";
  }
  // After the lines of --missed the reader has just seen them, so the command is given only in the
  // answer, and only when some line was missed.
  if (missed == 0 || !command) return text;
  text += "  To see them, each on a line:\n";
  if (const std::optional<std::string> missedCommand = checkCommand("--missed", display)) {
    text += "    " + *missedCommand + "\n";
  }
  return text;
}

std::string patternReachText(const Prediction& prediction, const Display& display) {
  const RunConfig& config = prediction.plan.settings.config;
  const std::uint64_t elsewhere = prediction.reach.patternElsewhere;
  const std::string pattern = clipped(config.glossPattern, [&](std::string_view shown) {
    return patternText(shown, '"', display);
  });
  // The verb follows the count: "1 line that it does not keep holds it", but "2 lines that it does
  // not keep hold it".
  return wrapped("The rule for glosses looks for " + pattern +
                     " only in the gloss, which holds English in most dictionaries: " +
                     (elsewhere == 0 ? "no line holds it in the headword or reading instead."s
                                     : linesOf(elsewhere) + " that it does not keep " +
                                           (elsewhere == 1 ? "holds"s : "hold"s) +
                                           " it in the headword or reading instead."),
                 "", "");
}

}  // namespace

std::string reachText(const Prediction& prediction, const Display& display, ReachShown shown) {
  // Must come first: before the writing stage the tallies may cover only part of the dictionary,
  // or none of it.
  if (!isCounted(prediction)) return "";
  const bool command = shown == ReachShown::InAnswer;
  // A dictionary whose encoding or layout is to be mended first reads otherwise once it is.
  for (const Finding& finding : prediction.findings) {
    // Only the answer gives way to such a finding; after --missed the counts still follow the
    // lines they sum up.
    if (command && mistakeText(finding.mistake).changesEveryLine) return "";
  }
  const RunConfig& config = prediction.plan.settings.config;
  if (hasWordTag(config.rule)) return wordTagText(prediction, display, command);
  // The same two conditions under which tallyReach counts patternElsewhere, so a zero shown here
  // is a real count and not a tally that was never made.
  if (config.rule == SelectionRule::SelectGlossContains &&
      isPatternBeyondAscii(config.glossPattern)) {
    return patternReachText(prediction, display);
  }
  return "";
}

std::string missedHeadText(const RunConfig& config, const Display& display) {
  const std::string rule = ruleInWords(config.selectMode, config.glossPattern, display);
  // missCause gives no cause under a rule without a tag, so this sentence stands in place of a
  // list that would be empty.
  if (!hasWordTag(config.rule)) {
    return wrapped(
        "--missed lists the tagged lines that rule 1 (verbs) or rule 2 (i-adjectives) "
        "does not keep; config.dat names " +
            rule + ".",
        "", "");
  }
  return wrapped("The lines of " + pathText(config.inputPath, display) + " " +
                     taggedAs(config.rule) + " that " + rule +
                     " does not keep, in the order they stand, each with why:",
                 "", "") +
         "\n";
}

std::string missedLineText(const LineSeen& seen, MissCause cause, const Display& display) {
  return "  line " + groupedCount(seen.number) + " (" + std::string(causeWords(cause)) +
         "): " + textOf(keptText(seen.line, {}), '\0', display) + "\n";
}

}  // namespace dictsift
