#include "check/mistakes.h"

#include <array>
#include <cstddef>

namespace dictsift {
namespace {

using enum Mistake;

// The advice that says what the numbers of config.dat are and mean (a word where a number
// belongs, a setting missing, tokens out of order, rule 100 without a pattern) is worded from the
// table of setting values.
constexpr std::array<MistakeText, 32> kMistakes{{
    {SettingsByteOrderMark, "config.dat begins with a byte order mark",
     "Save config.dat without a byte order mark."},
    {SettingsUtf16, "config.dat is UTF-16 text", ""},
    {CommentInSettings, "A token that begins with #",
     "config.dat has no comments: every token is read in its place. Remove the comment."},
    {QuotedToken, "A path or pattern in quotes",
     "Quotes are part of the name: write it without them."},
    {PathWithSpace, "A path with a space in it",
     "Paths cannot hold spaces: rename the file, or give it a second name without one."},
    {WordForNumber, "A word where a number belongs", ""},
    {NumberCutShort, "A number with more bytes glued to it",
     "A number is decimal digits with an optional sign: no other base, no grouping."},
    {NumberOutOfRange, "A number out of range", ""},
    {MissingSetting, "A setting missing", ""},
    {TokensOutOfOrder, "Tokens out of order", ""},
    {IgnoredToken, "A token that is never read", ""},
    {EmptyPattern, "Rule 100 without a pattern", ""},
    {PatternUtf8, "A pattern in UTF-8", ""},
    {PatternNotEucJp, "A pattern that is not EUC-JP text", ""},
    {OutputIsDash, "- as the output",
     "For the standard output write /dev/stdout, and dictsift writes its lines there.", false,
     false,
     "Windows has no name for the standard output: name a file, and once dictsift has written "
     "it, dictsift-check --show shows it."},
    {OutputIsDictionary, "The output names the dictionary", "Name another output file."},
    {OutputIsReport, "The output names report.euc", "Name another output file."},
    {OutputIsSettings, "The output names config.dat", "Name another output file."},
    {WrittenToInput, "A file that leads to the standard input", ""},
    {ReportIsInput, "report.euc is a file the run reads",
     "dictsift always writes its report to report.euc: remove that link, or keep the file "
     "under another name."},
    {DictionaryMark, "A dictionary with a byte order mark", "", true, true},
    {DictionaryUtf8, "A dictionary in UTF-8", "", true, true},
    {DictionaryNotEucJp, "Bytes that no EUC-JP text holds",
     "Such lines are still read, split by the same rules and written unchanged.", true},
    {PublishedLayout, "A dictionary as it is published, with its readings in [ ]", "", true, true},
    {EmptyCopy, "An empty copy beside its original", ""},
    {NoLinesOut, "Nothing kept",
     "dictsift-check --why WORD tells, line by line, why a word is kept or not."},
    {EveryLineOut, "Every line kept by a rule meant for a part", ""},
    {InputLeftUnread, "A pipe or a device to read from", ""},
    {FileCannotOpen, "A file that cannot be opened", ""},
    {FileCannotRead, "A file that cannot be read", ""},
    {FileCannotWrite, "A file that cannot be written", ""},
    {MemoryRunsOut, "Memory runs out", ""},
}};

}  // namespace

std::span<const MistakeText> mistakeTexts() {
  return kMistakes;
}

const MistakeText& mistakeText(Mistake mistake) {
  return kMistakes[static_cast<std::size_t>(mistake)];
}

}  // namespace dictsift
