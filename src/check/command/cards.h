#pragma once

#include <string>
#include <string_view>

#include "check/text/text_code.h"
#include "parse/byte_string.h"

// Flash cards: entries of the dictionary as four columns of UTF-8 text, separated by tabs, behind
// the headers that tell a flash-card program how to import them.
namespace dictsift {

// What the cards of one listing reuse from line to line, and which lines make one.
struct CardMaker {
  ByteString built{};
  bool commonOnly = false;  // only entries marked as words in common use make a card
};

// The headers that begin a deck, one a line: the columns separated by tabs, as text (not HTML),
// the tags in the fourth column, and the columns' names.
std::string deckHeaders();

// Appends the card of one entry to out, its four columns separated by tabs and a line feed after
// them:
//   1. the word to study: the reading of a word written in kana, "(uk)", where it has one; else
//      its headword, or its reading where there is no headword;
//   2. its other forms: the headwords or the readings, whichever the first column is not, then
//      the rest of its own kind, each once, separated by "; ";
//   3. the meaning: the gloss without its outer slashes, each inner '/' as "; ", without a
//      "(P)" field and the sequence number "EntL..." that ends it;
//   4. the tags: the codes of the gloss that the check knows (check/analysis/tags.h), each once,
//      then "common" for an entry marked so, separated by spaces.
// A headword or a reading is several, separated by ';', and loses the markers in round brackets
// at its end ("(P)", "(iK)", "(ok)", the headwords a reading belongs to). A tab or CR in a field
// is a space, every other control byte and each byte that no EUC-JP text holds U+FFFD; a column
// that begins with '"' (or the first with '#', which begins a comment) stands in double quotes,
// each '"' in it doubled, so that the importer reads it as it is. Nothing for a comment line or
// a blank one, nor, for commonOnly, for an entry not marked common.
void appendCard(std::string_view line, CardMaker& maker, std::string& out);

// Whether a line of the dictionary is an entry marked as a word in common use.
bool isCommonLine(std::string_view line, ByteString& built);

}  // namespace dictsift
