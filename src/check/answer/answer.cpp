/*
 * Lays out the answers as strings: the analysis says what is to be told as Said values, and the
 * functions here render them for a Display and join them into sections. answerText puts the
 * sections in order, while mistakesText, outcomeText, reachText and whyText also serve answers
 * that show less than the whole. Nothing is printed and no state is kept between calls; each
 * function reads the Prediction it is given. Blank lines are a matter of agreement between a
 * section and its caller: some sections begin with one, others leave it to the caller.
 */
#include "check/answer/answer.h"

#include <optional>

#include "check/analysis/sayings.h"

namespace dictsift {
namespace {

using F = Fact;

// A saying on a line of its own, unwrapped, as the lines of a listing are.
std::string line(const Said& said, const Display& display) {
  return rendered(said, display) + "\n";
}

std::string settingsSection(const RunConfig& config, const Display& display) {
  std::string text = line(Said(Row::SettingsHead), display);
  for (const Said& setting : settingsShownOf(config)) text += line(setting, display);
  return text;
}

// One saying filled with two others, the label and the fate, and with the path between them as a
// fact, so that the order of the three on the line is left to the words of FileLine.
Said fileLineOf(const Prediction& prediction, Row label, FileRole role) {
  return Said(Row::FileLine)
      .with(F::label, Said(label))
      .with(F::path, pathOf(prediction.plan, role))
      .with(F::fate, fateOf(prediction, role));
}

std::string filesSection(const Prediction& prediction, const Display& display) {
  std::string text = line(Said(Row::FilesHead), display);
  text += line(fileLineOf(prediction, Row::SettingsLabel, FileRole::Settings), display);
  // Where the settings were not read, the section ends after its heading and this one line; the
  // dictionary, the output and the report are not listed.
  if (fileIn(prediction.plan, FileRole::Settings).step != FileStep::Read) return text;
  text += line(fileLineOf(prediction, Row::DictionaryLabel, FileRole::Dictionary), display);
  text += line(fileLineOf(prediction, Row::OutputLabel, FileRole::Output), display);
  text += line(fileLineOf(prediction, Row::ReportLabel, FileRole::Report), display);
  return text;
}

// Reads the report lines at index 1 and 2 without looking at how many there are, so it may be
// called only for a prediction that has them; answerText asks isCounted first.
std::string reportSection(const Prediction& prediction, const Display& display) {
  const RunPlan& plan = prediction.plan;
  // The counts are given either way; only the heading depends on whether the run writes them to
  // the report file.
  const bool written = fileIn(plan, FileRole::Report).step == FileStep::Written;
  return line(Said(written ? Row::ReportHead : Row::CountsHead), display) +
         line(say(Row::ReportLine, F::text, plan.reportLines[1]), display) +
         line(say(Row::ReportLine, F::text, plan.reportLines[2]), display);
}

// What dictsift-check --fix would write, and the command, where it writes anything.
std::string fixSection(const Prediction& prediction, const Display& display) {
  const std::optional<std::string> fix = commandText("--fix", display);
  if (prediction.fixPlan.empty() || !fix) return "";
  const SettingsRewrite& rewrite = prediction.settings;
  std::string text = "\n";
  // When config.dat itself is rewritten, its new text is shown in full. settingsLines brings the
  // blank lines around it, so none is added here.
  if (rewrite.done()) {
    text += renderedLines(say(Row::FixWritesAndSettings, F::kept, rewrite.keptAs), display) +
            settingsLines(rewrite.text, display) + line(Said(Row::ThenChecksAgain), display);
  } else {
    text += renderedLines(Said(Row::FixWrites), display);
  }
  return text + "\n      " + *fix + "\n";
}

// A finding as the check prints it, wrapped under "  - ": what is said of it, the table's advice
// where --fix does not mend it, and what --fix writes to mend it or why it cannot; then what
// follows from it, each in its own words.
std::string findingText(const Finding& finding, const Display& display) {
  std::string said = rendered(finding.said, display);
  const Row advice = mistakeRow(finding.mistake).advice;
  if (advice != Row::None && !finding.mend.mends()) said += " " + rendered(Said(advice), display);
  for (const Said& mended : finding.mended) said += " " + rendered(mended, display);
  // All that is said of the finding is joined before it is wrapped, so that it fills one
  // paragraph; later lines are indented by four to stand under the text after the dash.
  std::string text = wrapped(said, "  - ", "    ");
  // Notes go one level deep: of each note its own saying is printed, without advice or mends.
  for (const Finding& note : finding.notes) {
    text += renderedLines(note.said, display, "    + ", "      ");
  }
  return text;
}

// How to read the list that the run writes, where the display has words for it: --show, on a
// line of its own.
std::string readingText(const Prediction& prediction, const Display& display) {
  const std::string said = rendered(readingOf(prediction), display);
  const std::optional<std::string> show = commandText("--show", display);
  if (said.empty() || !show) return "";
  // Begins with a blank line because it comes last in answerText, straight after the line end of
  // the outcome.
  return "\n" + wrapped(said, "", "") + "\n      " + *show + "\n";
}

}  // namespace

std::string paragraphs(const std::vector<Said>& said, const Display& display) {
  std::string text;
  for (const Said& one : said) text += renderedLines(one, display);
  return text;
}

std::string settingsLines(std::string_view text, const Display& display) {
  std::string lines = "\n";
  // For "a\r\nb" the first pass takes "a\r", drops the CR and goes on at 3; the second finds no
  // line end, takes "b" up to 4 and sets start to 5, which ends the loop. A line end that closes
  // the text adds no empty line, and an empty text gives just the two line ends.
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view one = text.substr(start, end - start);
    if (one.ends_with('\r')) one.remove_suffix(1);
    lines += "      " + shownText(one, '\0', display) + "\n";
    start = end + 1;
  }
  return lines + "\n";
}

std::string mistakesText(const Prediction& prediction, Row heading, const Display& display) {
  if (prediction.findings.empty()) return line(Said(Row::NoMistake), display);
  std::string text = line(Said(heading), display);
  for (const Finding& finding : prediction.findings) text += findingText(finding, display);
  return text;
}

// The text has no line end after its last line; the caller adds it.
std::string outcomeText(const Prediction& prediction, AnswerShown shown, const Display& display) {
  std::vector<Said> said = outcomeOf(prediction);
  std::string text;
  for (std::size_t i = 0; i < said.size(); ++i) {
    text += (i > 0 ? "\n" : "") + rendered(said[i], display);
  }
  // The check's own status is explained only when it is the one for a mistake found and nothing
  // was left unread.
  if (prediction.status == kMistakeFound && !prediction.leftUnread) {
    // The closing words must fit what the reader has seen: the mistakes stand above in a whole
    // answer and after --fix, but not in a part such as --why.
    const Row closing = shown == AnswerShown::Whole  ? Row::MistakeNamedAbove
                        : shown == AnswerShown::Part ? Row::MistakeNamedElsewhere
                                                     : Row::MistakeLeftAbove;
    text += "\n" + rendered(Said(closing), display);
  }
  return text;
}

std::string reachText(const Prediction& prediction, ReachShown shown, const Display& display) {
  const bool inAnswer = shown == ReachShown::InAnswer;
  // An empty result tells answerText to leave out the section together with its blank line. After
  // --missed the text is given all the same.
  if (inAnswer && readsOtherwise(prediction)) return "";
  const ReachSaid reach = reachOf(prediction);
  std::string text = paragraphs(reach.head, display);
  for (const Said& one : reach.lines) text += line(one, display);
  if (!reach.missedCommand || !inAnswer) return text;
  text += line(Said(Row::ToSeeThem), display);
  if (const std::optional<std::string> missed = commandText("--missed", display)) {
    text += "    " + *missed + "\n";
  }
  return text;
}

// Gives titles only, then a line on where more is told; the leading blank line belongs to the
// text, so a caller can append the result whether or not it is empty.
std::string readsOtherwiseText(const Prediction& prediction, const Display& display) {
  const std::vector<Said> titles = readsOtherwiseOf(prediction);
  if (titles.empty()) return "";
  std::string text =
      "\n" + line(say(Row::ReadsOtherwise, F::dictionary, configOf(prediction).inputPath), display);
  for (const Said& title : titles) text += line(title, display);
  return text + line(Said(Row::TellsMore), display);
}

std::string whyText(const WhyAnswer& answer, const Prediction& prediction, const Display& display) {
  const WhySaid why = whyOf(answer, prediction);
  std::string text = renderedLines(why.head, display);
  for (const Said& head : why.nearHead) text += line(head, display);
  for (const Said& near : why.nearLines) text += line(near, display);
  for (const WhyLineSaid& one : why.lines) {
    // The line is shown whole, as the dictionary holds it; what is said of it is wrapped.
    text += "\n" + line(one.line, display) + renderedLines(one.fields, display, "    ", "      ") +
            renderedLines(one.key, display, "    ", "      ") +
            renderedLines(one.verdict, display, "    ", "      ");
  }
  // The saying may be empty, and then its blank line is left out too.
  if (!why.more.empty()) text += "\n" + line(why.more, display);
  return text + readsOtherwiseText(prediction, display);
}

std::string answerText(const Prediction& prediction, std::string_view folder,
                       const Display& display) {
  std::string text = line(say(Row::AnswerHead, F::path, folder), display) + "\n";
  if (fileIn(prediction.plan, FileRole::Settings).step == FileStep::Read) {
    text += settingsSection(configOf(prediction), display) + "\n";
  }
  text += filesSection(prediction, display) + "\n";
  // This condition also guards the fixed indexes that reportSection uses.
  if (isCounted(prediction)) text += reportSection(prediction, display) + "\n";
  if (const std::string reach = reachText(prediction, ReachShown::InAnswer, display);
      !reach.empty()) {
    text += reach + "\n";
  }
  // No blank line is added between the two, since fixSection begins with its own when it has
  // something to say; the line end after them then sets off the outcome in both cases.
  text += mistakesText(prediction, Row::MistakesFound, display) + fixSection(prediction, display) +
          "\n";
  return text + outcomeText(prediction, AnswerShown::Whole, display) + "\n" +
         readingText(prediction, display);
}

}  // namespace dictsift
