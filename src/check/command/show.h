#pragma once

#include "check/folder/folder.h"
#include "check/words/render.h"

// dictsift-check --show, with --cards and --common: the list that config.dat names, as text for
// the terminal or as flash cards, and nothing else, so that it can be sent on to a file.
namespace dictsift {

// How --show and --missed give their lines.
struct ListForm {
  bool cards = false;    // as flash cards (check/command/cards.h)
  bool common = false;   // only the entries marked as words in common use
  bool headers = false;  // the deck's headers before the first card
};

// Shows the output that config.dat names, each line as text for this terminal with its line end
// as the terminal's, or as a flash card, the deck's headers first where the form asks; with
// form.common, only the lines of entries marked common: 0, or 1 with why on the standard error,
// and nothing on the standard output. It is read in
// blocks no further than its size when it was opened, and shown in pieces that end after an
// ASCII byte or between characters, so that a long list needs no memory and a pipe back into it
// cannot keep it going.
int showOutput(const Folder& folder, const Display& display, const ListForm& form);

}  // namespace dictsift
