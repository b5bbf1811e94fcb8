#pragma once

#include <string>
#include <string_view>

#include "check/prediction.h"
#include "check/reach.h"
#include "check/terminal_text.h"

// What the rule keeps against the dictionary's own tags, in words: a section of the answer, and
// the lines of --missed.
namespace dictsift {

// The section of the answer that holds the list against the tags, for the rules for verbs and
// i-adjectives, and for the rule for glosses with a pattern that is not ASCII; empty for any
// other rule, and when the dictionary was not read. In the answer, it ends with the command that
// lists the tagged lines missed, and is left out while the dictionary's encoding or layout is to
// be mended, which changes how every line reads; after the lines of --missed, it is the counts.
enum class ReachShown { InAnswer, AfterMissed };
std::string reachText(const Prediction& prediction, const Display& display, ReachShown shown);

// What --missed lists, said before its lines; for a rule without tags, that --missed needs the
// rule for verbs or for i-adjectives, and then no line follows.
std::string missedHeadText(const RunConfig& config, const Display& display);

// One line that the rule misses: its number, its cause in a few words, and the line, shortened as
// --why shortens it.
std::string missedLineText(const LineSeen& seen, MissCause cause, const Display& display);

}  // namespace dictsift
