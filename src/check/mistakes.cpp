/*
 * Keeps the wording of the diagnostics as one table built at compile time, one entry for each kind
 * of mistake, and hands it out read-only, either whole or an entry at a time. The sentences are
 * templates: names in braces such as {dictionary} or {reason} are still unfilled when they leave
 * here, and nothing in this code replaces them. An entry is found by its position alone, so the
 * table's order and the order of the Mistake enumerators must stay the same. A kind with several
 * sentences lists them in a fixed order, and sentence slots left over are empty views.
 */
#include "check/mistakes.h"

#include <array>
#include <cstddef>

namespace dictsift {
namespace {

using enum Mistake;

// A file that the run stops at, what it could not do with it, and what that leaves; and
// config.dat saved under another name beside it.
constexpr std::array<std::string_view, 4> kFileFails{
    "{file} {fails}: {reason}. dictsift stops there with status 1, {leaves}.",
    "{file} {fails}: {reason}. dictsift stops there with status 1, {leaves}. {original} is there: "
    "an editor added .txt to the name as it saved it. dictsift-check --fix renames it to "
    "config.dat."};

// The advice that says what the numbers of config.dat are and mean (a word where a number
// belongs, a setting missing, tokens out of order, rule 100 without a pattern) is worded from the
// table of setting values, and stands in the sentences as a fact.
constexpr std::array<MistakeText, 33> kMistakes{{
    {SettingsByteOrderMark,
     "config.dat begins with a byte order mark",
     {"config.dat begins with a UTF-8 byte order mark (bytes ef bb bf), which some editors add: "
      "dictsift reads those bytes as the start of the input path, which then names no file."},
     "Save config.dat without a byte order mark."},
    {SettingsUtf16,
     "config.dat is UTF-16 text",
     {"config.dat is UTF-16 text (it begins with ff fe or fe ff, the UTF-16 byte order mark): "
      "dictsift reads plain bytes, and a path holding a 00 byte names no file.",
      "config.dat is UTF-16 text (a 00 byte stands beside every other byte): dictsift reads "
      "plain bytes, and a path holding a 00 byte names no file."}},
    {CommentInSettings,
     "A token that begins with #",
     {"{word} begins with #, and dictsift reads it as {setting}."},
     "config.dat has no comments: every token is read in its place. Remove the comment."},
    {QuotedToken,
     "A path or pattern in quotes",
     {"{setting} {word} is in quotes, and dictsift takes the quotes as part of it."},
     "Quotes are part of the name: write it without them."},
    {PathWithSpace,
     "A path with a space in it",
     {"{setting} reads as {word} and {next} as the next setting, but {joined} is a file: white "
      "space separates the settings, so a path cannot hold a space.",
      "{setting} reads as {word} and {next} as the next setting, but {joined} is a file: white "
      "space separates the settings, so a path cannot hold a space. Quotes do not hold words "
      "together here, as they do in a shell: dictsift takes them as part of the path, so the "
      "quotes must go too.",
      "{setting} reads as {word} and {next} as the next setting, but {joined} is a file: white "
      "space separates the settings, so a path cannot hold a space. A backslash does not join "
      "words here, as it does in a shell: dictsift takes it as part of the path."},
     "Paths cannot hold spaces: rename the file, or give it a second name without one."},
    {WordForNumber,
     "A word where a number belongs",
     {"{places}. A word is not a number: {first} reads as 0, and no later token is read: {rule} "
      "keeps every entry. {numbers}",
      "{places}. A word is not a number: {first} reads as 0, and no later token is read, so the "
      "select mode reads as 0 too: {rule} keeps every entry. {numbers}"}},
    {NumberCutShort,
     "A number with more bytes glued to it",
     {"{word} stands where {setting} belongs: the number ends before {rest}, so it reads as "
      "{number}, and the next token is read from {rest} on."},
     "A number is decimal digits with an optional sign: no other base, no grouping."},
    {NumberOutOfRange,
     "A number out of range",
     {"{word}, where {setting} belongs, lies outside {lowest} to {highest}: it reads as 0, and no "
      "later token is read."}},
    {MissingSetting,
     "A setting missing",
     {"config.dat ends before {setting}: there is no file to open there, and the run ends with "
      "status 1. {layout}",
      "config.dat ends before the key field: the key field and the select mode read as 0 ({key}, "
      "{rule}). {layout}",
      "config.dat ends before the select mode: it reads as 0 ({rule}). {layout}",
      // The command prompt's 1> takes the select mode: a digit before > names the stream.
      "config.dat ends before the select mode: it reads as 0 ({rule}). {layout} The command "
      "prompt takes a 1 right before > for the stream to redirect, and drops it from the line, "
      "so config.dat written there with echo loses its select mode: write it in Notepad."}},
    {TokensOutOfOrder, "Tokens out of order", {"The tokens look out of order: {clues}. {layout}"}},
    {IgnoredToken,
     "A token that is never read",
     {"{word} after the select mode is never read: a pattern is read only under rule "
      "{patternMode}, and {rule} takes none.",
      "{word} after the pattern {pattern} is never read: the pattern ends at the first white "
      "space, and it cannot hold a space."}},
    {EmptyPattern,
     "Rule 100 without a pattern",
     {"Rule {patternMode} has no pattern after it: the pattern is empty, and every entry is kept. "
      "Write the text to look for after {patternMode}."}},
    {PatternUtf8,
     "A pattern in UTF-8",
     {"The pattern {word} (bytes {hex}) is UTF-8 text, not EUC-JP: it matches no gloss of an "
      "EUC-JP dictionary.",
      "The pattern {word} (bytes {hex}) is UTF-8 text, not EUC-JP: it matches no gloss of an "
      "EUC-JP dictionary. In EUC-JP it is in no gloss of the dictionary either, so writing it so "
      "would keep nothing; it is in no headword or reading either.",
      "The pattern {word} (bytes {hex}) is UTF-8 text, not EUC-JP: it matches no gloss of an "
      "EUC-JP dictionary. In EUC-JP it is in no gloss of the dictionary either, so writing it so "
      "would keep nothing; it is in {hits}, where rule {patternMode} does not look: --why {word} "
      "tells those lines."}},
    {PatternNotEucJp,
     "A pattern that is not EUC-JP text",
     {"The pattern {bytes} (bytes {hex}) holds bytes that no EUC-JP text holds: it matches only a "
      "gloss that holds those very bytes."}},
    {OutputIsDash,
     "- as the output",
     {"The output path is '-': dictsift writes to a file named '-' in the folder, not to the "
      "standard output."},
     "For the standard output write /dev/stdout, and dictsift writes its lines there.",
     false,
     false,
     "Windows has no name for the standard output: name a file, and once dictsift has written "
     "it, dictsift-check --show shows it."},
    {OutputIsDictionary,
     "The output names the dictionary",
     {"The output path names the dictionary: {output} will be replaced by the selected lines "
      "(dictsift reads it whole first), and every other line of it is lost.",
      "The output path names {original}, the file that the dictionary {dictionary} was "
      "converted from: {original} will be replaced by the selected lines, and only the "
      "converted copy is left of it."},
     "Name another output file."},
    {OutputIsReport,
     "The output names report.euc",
     {"The output path names report.euc: it receives the selected lines first, and then the "
      "report replaces them."},
     "Name another output file."},
    {OutputIsSettings,
     "The output names config.dat",
     {"The output path names config.dat: it will be replaced by the selected lines, and the next "
      "run reads those as its settings."},
     "Name another output file."},
    {WrittenToInput,
     "A file that leads to the standard input",
     {"The output path {output} leads to dictsift's standard input: the lines are written into "
      "whatever dictsift reads from, and a file there is replaced. For the standard output write "
      "/dev/stdout.",
      "report.euc leads to dictsift's standard input: the report is written into whatever "
      "dictsift reads from, and a file there is replaced. dictsift always writes its report to "
      "report.euc: remove that link."}},
    {ReportIsInput,
     "report.euc is a file the run reads",
     {"report.euc is config.dat: the run reads it, then writes its report over it.",
      "report.euc is the dictionary, {dictionary}: the run reads it, then writes its report over "
      "it.",
      "report.euc is the file that the dictionary {dictionary} was converted from: the run "
      "writes its report over it, and only the converted copy is left of it."},
     "dictsift always writes its report to report.euc: remove that link, or keep the file under "
     "another name."},
    {DictionaryMark,
     "A dictionary with a byte order mark",
     {"{dictionary} begins with a UTF-8 byte order mark (bytes ef bb bf), which no EUC-JP text "
      "holds: the first line's first field begins with them, and a first line meant as a comment "
      "is none.",
      "{dictionary} begins with a UTF-8 byte order mark (bytes ef bb bf), which no EUC-JP text "
      "holds: the first line's first field begins with them, and a first line meant as a comment "
      "is none. The copy named below leaves it out.",
      "{dictionary} begins with ff fe or fe ff, the byte order mark of UTF-16 text: dictsift reads "
      "EUC-JP, and each line ends at its first 00 byte."},
     "",
     true,
     true},
    {DictionaryUtf8,
     "A dictionary in UTF-8",
     {"{dictionary} looks like UTF-8, not EUC-JP: of the {checked} checked, {utf8} UTF-8 text "
      "(the first: line {first}), and the rules look for EUC-JP bytes.",
      "{dictionary} holds UTF-8 text: of the {checked} checked, {utf8} UTF-8 text (the first: "
      "line {first}), and the rules look for EUC-JP bytes."},
     "",
     true,
     true},
    {DictionaryNotEucJp,
     "Bytes that no EUC-JP text holds",
     {"{dictionary} is not all EUC-JP text: of the {checked} checked, {foreign} bytes that no "
      "EUC-JP text holds (the first: line {first}, byte {byte}: {sample})."},
     "Such lines are still read, split by the same rules and written unchanged.",
     true},
    {PublishedLayout,
     "A dictionary as it is published, with its readings in [ ]",
     {"{dictionary} is laid out as dictionaries are published: of its {lines} lines, {bracketed} "
      "write the reading as [READING] after the headword, and {lenticular} hold it in "
      "{brackets}. dictsift reads a reading only in {brackets}: on every other line the first "
      "field is read as a reading written in kana alone, and the headword is empty. So the verb "
      "and i-adjective rules keep nothing, and ordering by headword keeps the input order.",
      "{dictionary} is laid out as dictionaries are published: of its {lines} lines, {bracketed} "
      "write the reading as [READING] after the headword, and {lenticular} hold it in "
      "{brackets}. dictsift reads a reading only in {brackets}: on every other line the first "
      "field is read as a reading written in kana alone, and the headword is empty. So the verb "
      "and i-adjective rules keep nothing, and ordering by headword keeps the input order. It is "
      "UTF-8 text too: the copy converts both."},
     "",
     true,
     true},
    {EmptyCopy,
     "An empty copy beside its original",
     {"{dictionary} is empty, and {original} beside it is not: a conversion that did not run "
      "leaves an empty copy behind."}},
    {NoLinesOut,
     "Nothing kept",
     {"Lines Out: 0: no entry passes {rule}, so the output file will be empty.",
      "Lines In: 0: the dictionary holds no line that is not blank, so the output file will be "
      "empty."},
     "dictsift-check --why WORD tells, line by line, why a word is kept or not."},
    {EveryLineOut,
     "Every line kept by a rule meant for a part",
     {"Lines Out equals Lines In ({linesIn}): every line passes {rule}, a rule meant to pick a "
      "part of the dictionary."}},
    {InputLeftUnread,
     "A pipe or a device to read from",
     {"{file} is a named pipe: dictsift waits until a writer opens it, then reads what comes. "
      "This check does not read it, so as not to wait, nor take what is meant for the run, and "
      "cannot tell what the run then does.",
      "{file} is a device: dictsift reads what it gives (from a terminal, what is typed until the "
      "end of the input; from some devices, without end). This check does not read it, and "
      "cannot tell what the run then does."}},
    {WrittenToPipe,
     "A named pipe to write to",
     {"The output path {output} is a named pipe: dictsift waits until something opens it to read, "
      "then writes the lines into it. This check cannot tell whether anything will, nor how the "
      "run then ends.",
      "report.euc is a named pipe: dictsift waits until something opens it to read, then writes "
      "its report into it. This check cannot tell whether anything will, nor how the run then "
      "ends."},
     "Name a file, or read the pipe while dictsift runs."},
    {FileCannotOpen, "A file that cannot be opened", kFileFails},
    {FileCannotRead, "A file that cannot be read", kFileFails},
    {FileCannotWrite, "A file that cannot be written", kFileFails},
    {MemoryRunsOut,
     "Memory runs out",
     {"Memory ran out {stage}, here as it would in the run, which holds the same data: dictsift "
      "stops with status 2.",
      "This check ran out of memory while putting its answer together: what it says of the run "
      "may be incomplete."}},
}};

}  // namespace

// Gives a view of the table itself, for callers that walk through all kinds in order. Nothing is
// copied or allocated, and the caller owns nothing. The table is a constexpr object at namespace
// scope, so it lasts as long as the program and the view never dangles. It also needs no start-up
// code, so a call made while other static objects are being initialized already finds it filled.
// The titles and sentences are views of string literals, which live just as long, so a MistakeText
// copied out of the span stays valid too.
std::span<const MistakeText> mistakeTexts() {
  // The array converts to a span of its full declared length, 33, whatever number of entries is
  // written out. If the declared size were raised without adding an entry, the code would still
  // compile: the last element would have an empty title, empty sentences and the enumerator with
  // value 0, SettingsByteOrderMark, and a caller walking the span would meet it as a real entry.
  // More entries than the declared size do not compile. The size and the list therefore have to
  // change together with the enum.
  return kMistakes;
}

// Finds the entry of one kind in constant time, with no search. The reference points into the same
// static table that mistakeTexts() shows, so it may be kept for the whole run, and two calls for
// one kind give the same object. The argument must be one of the declared enumerators: the
// subscript is not range-checked, and a value cast from some other integer would read outside the
// array. Kinds that share their sentences still have entries of their own: FileCannotOpen and
// FileCannotRead both use kFileFails but differ in title.
const MistakeText& mistakeText(Mistake mistake) {
  // The enumerators have no explicit values, so they count up from 0 in the order they are
  // declared, and the cast gives the index directly; it has to be written out because a scoped
  // enum does not convert to an integer by itself. For example, OutputIsDash is 14 and picks the
  // fifteenth entry, the one with advice of its own for Windows, and MemoryRunsOut is 32, the last
  // index of 33 entries. The entry's own mistake field is not consulted. A kind inserted in the
  // middle of the enum shifts every later index by one, so its entry must go in at the same place,
  // or each later kind would get its neighbour's text.
  return kMistakes[static_cast<std::size_t>(mistake)];
}

}  // namespace dictsift
