#pragma once

#include <string>
#include <string_view>

#include "check/prediction.h"
#include "check/terminal_text.h"

// The answer that dictsift-check prints for a folder, in words.
namespace dictsift {

// The status for a wrong argument.
inline constexpr int kUsageError = 64;

// What happens to a file of the run, in words: "read, 40 lines checked", "created, then 16 lines
// written", "cannot be opened: No such file or directory".
std::string fateText(const Prediction& prediction, FileRole role, const Display& display);

// The whole answer for a folder: the settings, each file and its fate, the report's counts, the
// mistakes ("No mistake found." exactly when there is none), and the exit statuses.
std::string predictionText(const Prediction& prediction, std::string_view folder,
                           const Display& display);

// The mistakes found under a heading ("Mistakes found:"), each in full; "No mistake found." when
// there is none.
std::string mistakesText(const Prediction& prediction, std::string_view heading,
                         const Display& display);

// config.dat's text as lines of their own, each as the terminal shows it, between blank lines.
std::string settingsLines(std::string_view text, const Display& display);

// What an answer shows: the whole answer with its mistakes, a part (--why, --missed), or what
// --fix wrote.
enum class AnswerShown { Whole, Part, Fix };

// The end of the answer: the status that dictsift would end with, and why; and the check's own
// when it names a mistake in a run that completes.
std::string outcomeText(const Prediction& prediction, AnswerShown shown, const Display& display);

}  // namespace dictsift
