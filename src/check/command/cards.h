#pragma once

#include <string>
#include <string_view>

#include "check/text/text_code.h"
#include "parse/byte_string.h"

// Flash cards: lines of the dictionary as three columns of UTF-8 text, separated by tabs, that a
// flash-card program imports.
namespace dictsift {

// What the cards of one listing reuse from line to line.
struct CardMaker {
  ByteString built{};
};

// Appends the card of one line (without its line end) to out: the headword, or the reading where
// there is none; the reading, empty where it stands first; the gloss without its outer slashes,
// each inner '/' as "; ". A tab or CR in a field is a space, bytes that no EUC-JP text holds are
// U+FFFD, and the card ends in a line feed. Nothing for a comment line or a blank one.
void appendCard(std::string_view line, CardMaker& maker, std::string& out);

}  // namespace dictsift
