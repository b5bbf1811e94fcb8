#pragma once

#include "check/folder/folder.h"
#include "check/words/render.h"

// dictsift-check --show and --cards: the list that config.dat names, as text for the terminal or
// as flash cards, and nothing else, so that it can be sent on to a file.
namespace dictsift {

// Shows the output that config.dat names, each line as text for this terminal with its line end
// as the terminal's, or as a flash card: 0, or 1 with why on the standard error. It is read in
// blocks no further than its size when it was opened, and shown in pieces that end after an
// ASCII byte or between characters, so that a long list needs no memory and a pipe back into it
// cannot keep it going.
int showOutput(const Folder& folder, const Display& display, bool cards);

}  // namespace dictsift
