#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "check/analysis/prediction.h"
#include "check/analysis/why.h"
#include "check/words/render.h"
#include "check/words/said.h"

// The answers that dictsift-check prints, laid out in sections from what the analysis says.
namespace dictsift {

// The status for a wrong argument.
inline constexpr int kUsageError = 64;

// Sayings, each wrapped as a paragraph of its own.
std::string paragraphs(const std::vector<Said>& said, const Display& display);

// The whole answer for a folder: the settings, each file and its fate, the report's counts, the
// list against the tags, the mistakes ("No mistake found." exactly when there is none), what
// --fix writes, and the exit statuses.
std::string answerText(const Prediction& prediction, std::string_view folder,
                       const Display& display);

// The mistakes found under a heading, each in full; "No mistake found." when there is none.
std::string mistakesText(const Prediction& prediction, Row heading, const Display& display);

// config.dat's text as lines of their own, each as the terminal shows it, between blank lines.
std::string settingsLines(std::string_view text, const Display& display);

// What an answer shows: the whole answer with its mistakes, a part (--why, --missed), or what
// --fix wrote.
enum class AnswerShown { Whole, Part, Fix };

// The end of the answer: the status that dictsift would end with, and why; and the check's own
// when it names a mistake in a run that completes.
std::string outcomeText(const Prediction& prediction, AnswerShown shown, const Display& display);

// The list against the tags, as the answer shows it (with the command that lists the lines
// missed, and not while the dictionary's encoding or layout is to be mended) or after the lines
// of --missed.
enum class ReachShown { InAnswer, AfterMissed };
std::string reachText(const Prediction& prediction, ReachShown shown, const Display& display);

// The answer of --why: the lines of the word, then the mistakes that change how every line reads.
std::string whyText(const WhyAnswer& answer, const Prediction& prediction, const Display& display);

// The mistakes found in the dictionary's encoding or layout, which change what every line reads
// as, by their titles, after a blank line; empty when there is none.
std::string readsOtherwiseText(const Prediction& prediction, const Display& display);

}  // namespace dictsift
