#pragma once

#include <string>

#include "check/prediction.h"
#include "check/terminal_text.h"
#include "check/why.h"
#include "driver/run_config.h"

namespace dictsift {

// A text of a line as --why keeps it, shown, and when it was shortened, how long it is and where
// it lies.
std::string textOf(const WhyText& text, char quote, const Display& display);

// The mistakes found in the dictionary's encoding or layout, which change what every line reads
// as, by their titles, after a blank line; empty when there is none.
std::string dictionaryMistakesText(const Prediction& prediction, std::string_view dictionary);

// "\"(vi)\", \"(vt)\" and \"to \"".
std::string verbMarkersText();

// The rule's verdict on a line, in words that begin with "kept" or "not kept", with the reason
// the rule gave.
std::string verdictText(const WhyLine& line, const RunConfig& config, const Display& display);

// The answer for a person: each line with its number, its fields, its key and the verdict, and
// for a kept line its place in the output; then the mistakes found in the dictionary itself,
// which change how every line reads.
std::string whyText(const WhyAnswer& answer, const Prediction& prediction, const Display& display);

}  // namespace dictsift
