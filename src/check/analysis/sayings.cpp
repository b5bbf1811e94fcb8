/*
 * Turns a finished Prediction, and the answers about single lines, into Said values: a Row picks
 * the sentence, and the Facts given with it fill its gaps. A fact may itself be a Said or a list
 * of them, so small helpers build phrases that larger sentences take in. sayFindings writes its
 * sentences into the prediction's own findings, and needs their mends and the settings rewrite to
 * be decided first; the other public functions only read what they are given and return what they
 * say. Names, endings and markers come from the tables that hold the setting values and the rules,
 * so the wording follows those.
 */
#include "check/analysis/sayings.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>

#include "check/analysis/settings_mistakes.h"
#include "check/text/text_code.h"
#include "check/words/render.h"
#include "driver/setting_values.h"
#include "index/selection_rules.h"
#include "parse/entry_line_parser.h"

namespace dictsift {
namespace {

using F = Fact;

// The value that breaks is answered after the switch, so each path returns a row. With no default
// in the switch, a compiler can warn when a new enum value is not listed. Many of the switches
// below are built the same way, so a new value needs its own case there rather than falling
// through to the last answer.
Said settingSaid(Setting setting) {
  switch (setting) {
    case Setting::InputPath:
      return Said(Row::InputPath);
    case Setting::OutputPath:
      return Said(Row::OutputPath);
    case Setting::KeyField:
      return Said(Row::KeyField);
    case Setting::SelectMode:
      return Said(Row::SelectMode);
    case Setting::GlossPattern:
      break;
  }
  return Said(Row::Pattern);
}

// The key field by its number and the field's name, or what a key field that names none does.
Said keyNameOf(std::int32_t keyField, Row named, Row noField) {
  const KeyFieldValue* value = keyFieldValue(keyField);
  // A number that is not in the table has no name to show, so the noField row gets the number
  // alone. The pointer must be tested before value->name is read.
  if (value == nullptr) return say(noField, F::number, keyField);
  return Said(named).with(F::number, keyField).with(F::name, value->name);
}

// A rule by its number and name, with the pattern after it for the rule that takes one.
Said ruleOf(const RunConfig& config, Row named, Row withPattern) {
  const SelectModeValue& value = selectModeValue(config.selectMode);
  // The rule is looked up from selectMode and not taken from config.rule, so the number, the name
  // and the choice of row all come from the same setting. The lookup gives a reference, not a
  // pointer as for the key field, so there is no case here for a number without a rule.
  const bool pattern = value.rule == SelectionRule::SelectGlossContains;
  Said said(pattern ? withPattern : named);
  // with() changes the Said it is called on, so its result can be dropped here, while other places
  // chain the calls or return their result.
  said.with(F::number, config.selectMode).with(F::name, value.name);
  if (pattern) said.with(F::pattern, config.glossPattern);
  return said;
}

Said ruleMeaningOf(const RunConfig& config) {
  return ruleOf(config, Row::RuleMeaning, Row::RuleMeaningPattern);
}

// The rule that a rule's value names, as "the rule for verbs".
Said ruleForOf(SelectionRule rule) {
  return say(Row::RuleFor, F::name, selectModeValueOf(rule).name);
}

// The number to write in config.dat for the rule that takes a pattern. It is read from the table
// of setting values, so advice that mentions it stays right when the table changes.
std::int64_t patternMode() {
  return selectModeValueOf(SelectionRule::SelectGlossContains).value;
}

// What each number means, as advice, from the table of setting values.
Said numbersAdviceOf() {
  std::vector<Said> keys;
  for (const KeyFieldValue& value : keyFieldValues()) {
    keys.push_back(Said(Row::NumberedName).with(F::number, value.value).with(F::name, value.name));
  }
  std::vector<Said> rules;
  for (const SelectModeValue& value : selectModeValues()) {
    // This rule is listed without a number, by the row for anything else. The other rules show the
    // number that selects them, and the one that takes a pattern has a row of its own, since its
    // number is not enough by itself.
    if (value.rule == SelectionRule::SelectAll) {
      rules.push_back(say(Row::AnythingElse, F::name, value.name));
      continue;
    }
    const Row row =
        value.rule == SelectionRule::SelectGlossContains ? Row::NumberedPattern : Row::NumberedName;
    rules.push_back(Said(row).with(F::number, value.value).with(F::name, value.name));
  }
  return Said(Row::NumbersAdvice).with(F::keys, std::move(keys)).with(F::rules, std::move(rules));
}

Said layoutAdviceOf() {
  return say(Row::LayoutAdvice, F::patternMode, patternMode());
}

// A file that the run stops at, by what it is: the dictionary and the output by the path that
// config.dat gives them, where it gives one.
Said fileSaid(const Prediction& prediction, FileRole role) {
  // Only the dictionary and the output use the path: with an empty one they get a row that does
  // not quote it. The settings file and the report are named by fixed rows, whatever pathOf gives
  // for them.
  const std::string_view path = pathOf(prediction.plan, role);
  switch (role) {
    case FileRole::Settings:
      return Said(Row::SettingsFile);
    case FileRole::Dictionary:
      if (path.empty()) return Said(Row::DictionaryUnnamed);
      return say(Row::DictionaryFile, F::runPath, path);
    case FileRole::Output:
      if (path.empty()) return Said(Row::OutputUnnamed);
      return say(Row::OutputFile, F::runPath, path);
    case FileRole::Report:
      break;
  }
  return Said(Row::ReportFile);
}

Said leavesSaid(FileRole role) {
  switch (role) {
    case FileRole::Settings:
      return Said(Row::LeavesSettings);
    case FileRole::Dictionary:
      return Said(Row::LeavesDictionary);
    case FileRole::Output:
      return Said(Row::LeavesOutput);
    case FileRole::Report:
      break;
  }
  return Said(Row::LeavesReport);
}

// Where memory ran out: "while reading the dictionary".
Said memoryStageOf(const Prediction& prediction) {
  switch (prediction.plan.stage) {
    case RunStage::Settings:
      return Said(Row::WhileReadingSettings);
    case RunStage::Dictionary:
      return Said(Row::WhileReadingDictionary);
    case RunStage::Ordering:
      return Said(Row::WhileOrdering);
    case RunStage::Writing:
      break;
  }
  // Only the check itself runs out once the plan is whole.
  return Said(Row::WhileChecking);
}

// The facts that most sentences of a finding draw on, given to each.
void withCommonFacts(Said& said, const Finding& finding, const Prediction& prediction) {
  // These facts go to each finding and each note, whether or not the chosen row uses them. A new
  // row can therefore draw on them without a change to its case in findingSaid.
  const RunConfig& config = configOf(prediction);
  said.with(F::word, finding.word)
      .with(F::setting, settingSaid(finding.setting))
      .with(F::dictionary, config.inputPath)
      .with(F::output, config.outputPath)
      .with(F::rule, ruleInWordsOf(config))
      .with(F::patternMode, patternMode())
      .with(F::layout, layoutAdviceOf());
}

Said fileFailureSaid(const Finding& finding, const Prediction& prediction) {
  const FileRole role = finding.file;
  const bool writing = role == FileRole::Output || role == FileRole::Report;
  // A failed read or write is known from the mistake alone. Only a failure to open depends on the
  // file's role: the same mistake gives CannotOpenToWrite for the report and CannotOpen for the
  // dictionary.
  const Row fails = finding.mistake == Mistake::FileCannotRead    ? Row::CannotRead
                    : finding.mistake == Mistake::FileCannotWrite ? Row::CannotWrite
                    : writing                                     ? Row::CannotOpenToWrite
                                                                  : Row::CannotOpen;
  // The order decides when both texts are set: a finding with an original gets SettingsSavedAsText
  // even if it also has a near name. The plain row is for a finding with neither.
  Said said(!finding.original.empty() ? Row::SettingsSavedAsText
            : !finding.near.empty()   ? Row::FileFailsNear
                                      : Row::FileFails);
  // The reason is asked for without the path, because F::file already names the file in the same
  // sentence. All the facts are given whichever of the three rows was chosen.
  return said.with(F::file, fileSaid(prediction, role))
      .with(F::near, finding.near)
      .with(F::settings, finding.line)
      .with(F::fails, Said(fails))
      .with(F::reason, reasonOf(prediction, role, false))
      .with(F::leaves, leavesSaid(role))
      .with(F::original, finding.original);
}

// A file of another kind than text, as the answer names it.
Row kindRow(FileKind kind) {
  // Gzip and Text have no row of their own and leave with Html by the break. The answer is
  // therefore of use only where the file is known to be one of the other kinds, as for a
  // NotADictionary finding.
  switch (kind) {
    case FileKind::Zip:
      return Row::KindZip;
    case FileKind::Pdf:
      return Row::KindPdf;
    case FileKind::Png:
      return Row::KindPng;
    case FileKind::Jpeg:
      return Row::KindJpeg;
    case FileKind::Html:
    case FileKind::Gzip:
    case FileKind::Text:
      break;
  }
  return Row::KindHtml;
}

// What is said of a finding, its variant chosen by the facts of the case.
Said findingSaid(const Finding& finding, const Prediction& prediction) {
  const RunConfig& config = configOf(prediction);
  const EncodingTally& tally = prediction.encoding;
  Said said;
  // Each case assigns a whole new Said and only then adds its own facts. A fact added before the
  // assignment would be lost with the value it replaces.
  switch (finding.mistake) {
    case Mistake::SettingsByteOrderMark:
      said = Said(Row::SettingsMark);
      break;
    case Mistake::SettingsUtf16:
      said = Said(finding.marked ? Row::SettingsUtf16Marked : Row::SettingsUtf16Unmarked);
      break;
    case Mistake::CommentInSettings:
      said = Said(Row::Comment);
      break;
    case Mistake::QuotedToken:
      said = Said(Row::Quoted);
      break;
    case Mistake::PathWithSpace:
      said = Said(finding.spaceWritten == SpaceWritten::InQuotes         ? Row::SpaceInQuotes
                  : finding.spaceWritten == SpaceWritten::AfterBackslash ? Row::SpaceAfterBackslash
                                                                         : Row::Space);
      said.with(F::next, finding.next).with(F::joined, finding.joined);
      break;
    case Mistake::WordForNumber: {
      std::vector<Said> places;
      // A word that stands for a number is shown with that number; any other is shown only with
      // the setting whose place it takes. numberMeant is optional, so it is read only under the
      // test for it.
      for (const TokenInPlace& w : finding.tokens) {
        Said place(w.numberMeant ? Row::WordMeansNumber : Row::WordInPlace);
        place.with(F::word, w.word).with(F::setting, settingSaid(w.setting));
        if (w.numberMeant) place.with(F::number, *w.numberMeant);
        places.push_back(std::move(place));
      }
      // front() needs at least one token, so whatever makes a WordForNumber finding must fill the
      // list. The first token also picks the sentence: one in the place of the key field gets the
      // row for words from the key on.
      said = Said(finding.tokens.front().setting == Setting::KeyField ? Row::WordsForNumbersFromKey
                                                                      : Row::WordsForNumbers);
      said.with(F::places, std::move(places))
          .with(F::firstWord, finding.tokens.front().word)
          .with(F::rule, ruleInWordsOf(RunConfig{}))
          .with(F::numbers, numbersAdviceOf());
      break;
    }
    case Mistake::NumberCutShort:
      said = Said(Row::CutShort);
      // The word is split at numberLength: "12abc" with a length of 2 gives the digits "12" and
      // the rest "abc". The length must not exceed the word's size, or substr throws.
      said.with(F::rest, std::string_view(finding.word).substr(finding.numberLength))
          .with(F::digits, std::string_view(finding.word).substr(0, finding.numberLength));
      break;
    case Mistake::NumberOutOfRange:
      said = Said(Row::OutOfRange);
      said.with(F::lowest, std::int64_t{kLowestNumber})
          .with(F::highest, std::int64_t{kHighestNumber});
      break;
    case Mistake::MissingSetting:
      // The key field and the mode have rows of their own, whatever finding.line holds. For the
      // other settings the line decides: where there is one, the row that goes with it is used,
      // and where it is empty, the shorter row.
      said = Said(finding.setting == Setting::KeyField     ? Row::MissingKeyField
                  : finding.setting == Setting::SelectMode ? Row::MissingSelectMode
                  : finding.line.empty()                   ? Row::MissingPath
                                                           : Row::MissingPathLine);
      said.with(F::near, finding.near).with(F::settings, finding.line);
      said.with(F::key, keyNameOf(0, Row::KeyMeaning, Row::KeyMeaningNoField))
          .with(F::rule, ruleMeaningOf(RunConfig{}));
      break;
    case Mistake::TokensOutOfOrder: {
      std::vector<Said> clues;
      for (const TokenInPlace& clue : finding.tokens) {
        // The setting tells what is odd about the token: in the place of a path it looks like a
        // number, and in any other place it looks like a path. Each clue is worded by itself, so
        // one finding can hold both kinds.
        const bool path = clue.setting == Setting::InputPath || clue.setting == Setting::OutputPath;
        clues.push_back(Said(path ? Row::PathLooksLikeNumber : Row::NumberLooksLikePath)
                            .with(F::word, clue.word)
                            .with(F::setting, settingSaid(clue.setting)));
      }
      said = Said(Row::OutOfOrder);
      said.with(F::clues, std::move(clues));
      break;
    }
    case Mistake::IgnoredToken:
      // What the ignored token follows depends on the rule. The pattern is the last setting for
      // the rule that takes one, and the mode is the last for the others.
      said = Said(config.rule == SelectionRule::SelectGlossContains ? Row::IgnoredAfterPattern
                                                                    : Row::IgnoredAfterMode);
      said.with(F::pattern, config.glossPattern);
      break;
    case Mistake::EmptyPattern:
      said = Said(Row::NoPattern);
      break;
    case Mistake::PatternUtf8: {
      // Converting it would change nothing: say where it does occur.
      const std::uint64_t elsewhere = prediction.reach.patternElsewhere;
      // Only a mend blocked by FindsNothing leads to the two rows about where the pattern occurs.
      // With 0 lines elsewhere the answer is Nowhere; with 12 it is Elsewhere, and F::count tells
      // the 12. The count comes from tallyReach, which looks in the headwords and readings of
      // lines not kept.
      said = Said(finding.mend.blocked != NoMend::FindsNothing ? Row::PatternInUtf8
                  : elsewhere == 0                             ? Row::PatternInUtf8Nowhere
                                                               : Row::PatternInUtf8Elsewhere);
      said.with(F::pattern, finding.word).with(F::hex, finding.word).with(F::count, elsewhere);
      break;
    }
    case Mistake::PatternNotEucJp:
      said = Said(Row::PatternForeign);
      said.with(F::bytes, finding.word).with(F::hex, finding.word);
      break;
    case Mistake::OutputIsDash:
      said = Said(Row::Dash);
      break;
    case Mistake::OutputIsDictionary:
      said = Said(finding.original.empty() ? Row::OutputDictionary : Row::OutputOriginal);
      said.with(F::original, finding.original);
      break;
    case Mistake::OutputIsReport:
      said = Said(Row::OutputReport);
      break;
    case Mistake::OutputIsSettings:
      said = Said(Row::OutputSettings);
      break;
    case Mistake::WrittenToInput:
      said = Said(finding.file == FileRole::Report ? Row::ReportToInput : Row::OutputToInput);
      break;
    case Mistake::ReportIsInput:
      said = Said(finding.file == FileRole::Settings ? Row::ReportIsSettings
                  : finding.original.empty()         ? Row::ReportIsDictionary
                                                     : Row::ReportIsOriginal);
      break;
    case Mistake::CompressedDictionary:
      // TooLarge is tested first, so a finding that is also blocked by CannotUnpack is told of the
      // size rather than of an unreadable file. F::count holds the limit for unpacking, not the
      // size of this dictionary.
      said = Said(finding.mend.tried.unpack == UnpackFault::TooLarge ? Row::CompressedTooLarge
                  : finding.mend.blocked == NoMend::CannotUnpack     ? Row::CompressedUnreadable
                                                                     : Row::Compressed);
      said.with(F::lines, finding.mend.tried.lines).with(F::count, kLargestUnpacked);
      break;
    case Mistake::NotADictionary:
      said = Said(Row::OtherKind)
                 .with(F::kind, Said(kindRow(prediction.kind)))
                 .with(F::advice, Said(prediction.kind == FileKind::Zip    ? Row::ZipAdvice
                                       : prediction.kind == FileKind::Html ? Row::WebPageAdvice
                                                                           : Row::OwnFileAdvice));
      break;
    case Mistake::DictionaryMark: {
      // The copy that mends the layout or the encoding leaves the mark out, or reads the UTF-16
      // text, as it goes.
      const bool utf16 = tally.mark != EncodingMark::Utf8ByteOrderMark;
      // True when this finding has no copy of its own but the unblocked copy of another finding
      // deals with the mark. For a UTF-16 mark that is a copy that reads UTF-16; for the UTF-8
      // mark it is one with dropMark set. The search also passes over this finding, which cannot
      // match, since its copy is null by then.
      const bool copyMendsIt =
          finding.mend.copy() == nullptr &&
          std::any_of(prediction.findings.begin(), prediction.findings.end(),
                      [&](const Finding& other) {
                        const Conversion* copy = other.mend.copy();
                        return copy != nullptr && other.mend.blocked == NoMend::None &&
                               (utf16 ? copy->from == SourceEncoding::Utf16 : copy->dropMark);
                      });
      said = Said(utf16 ? (copyMendsIt ? Row::Utf16MarkConverted : Row::Utf16Mark)
                        : (copyMendsIt ? Row::Utf8MarkLeftOut : Row::Utf8Mark));
      break;
    }
    case Mistake::DictionaryUtf8:
      said = Said(prediction.mostlyUtf8 ? Row::MostlyUtf8 : Row::PartlyUtf8);
      said.with(F::checked, tally.lines)
          .with(F::count, prediction.utf8.lines)
          .with(F::line, prediction.utf8.first);
      break;
    case Mistake::DictionaryNotEucJp:
      said = Said(Row::Foreign);
      said.with(F::checked, tally.lines)
          .with(F::count, tally.foreignLines)
          .with(F::line, tally.firstForeignLine)
          .with(F::byte, std::uint64_t{tally.firstForeignByte})
          .with(F::hex, tally.foreignSample);
      break;
    case Mistake::PublishedLayout: {
      const Conversion* copy = finding.mend.copy();
      // The null test has to come first, because the later arms read copy->from. A copy from an
      // encoding other than UTF-8 and UTF-16 gets the same row as no copy at all, since there is
      // no change of encoding to add.
      said = Said(copy == nullptr                       ? Row::Published
                  : copy->from == SourceEncoding::Utf8  ? Row::PublishedUtf8
                  : copy->from == SourceEncoding::Utf16 ? Row::PublishedUtf16
                                                        : Row::Published);
      said.with(F::count, prediction.layout.lines)
          .with(F::bracketed, prediction.layout.bracketed)
          .with(F::lenticular, prediction.layout.lenticular)
          .with(F::brackets, "");
      break;
    }
    case Mistake::EmptyCopy:
      said = Said(Row::Empty);
      said.with(F::original, finding.original);
      break;
    case Mistake::NoLinesOut:
      // An empty result has two causes that need different words: no lines were read, or lines
      // were read and the rule kept none of them.
      said = Said(prediction.plan.linesIn == 0 ? Row::NothingIn : Row::NothingKept);
      break;
    case Mistake::EveryLineOut:
      said = Said(Row::EveryLineKept);
      said.with(F::count, prediction.plan.linesIn);
      break;
    case Mistake::InputLeftUnread:
      said = Said(finding.special == SpecialFile::NamedPipe ? Row::UnreadPipe : Row::UnreadDevice);
      said.with(F::file, finding.file == FileRole::Settings
                             ? Said(Row::SettingsFile)
                             : say(Row::DictionaryNamed, F::path, config.inputPath));
      break;
    case Mistake::WrittenToPipe:
      said = Said(finding.file == FileRole::Report ? Row::ReportPipe : Row::OutputPipe);
      break;
    case Mistake::FileCannotOpen:
    case Mistake::FileCannotRead:
    case Mistake::FileCannotWrite:
      said = fileFailureSaid(finding, prediction);
      break;
    case Mistake::MemoryRunsOut:
      said = Said(prediction.checkRanOutOfMemory ? Row::CheckOutOfMemory : Row::RunOutOfMemory);
      said.with(F::stage, memoryStageOf(prediction));
      break;
  }
  // Has to come after the switch, when said holds its final row, since the assignment in a case
  // would throw away facts given earlier.
  withCommonFacts(said, finding, prediction);
  return said;
}

// Why --fix leaves config.dat as it is, and the text to write in it instead.
Said settingsLeftSaid(const SettingsRewrite& rewrite) {
  // NoNameToKeep stays for any blocked value that is not tested below, so a new reason to leave
  // the settings alone needs a test of its own here.
  Row why = Row::NoNameToKeep;
  if (rewrite.blocked == NoMend::SettingsLinked) why = Row::SettingsLinked;
  if (rewrite.blocked == NoMend::SettingsLocked) why = Row::SettingsLocked;
  // Returns without rewrite.text: this row says only why the file is left, while the row below
  // also hands over the text to write.
  if (rewrite.blocked == NoMend::SettingsTooLarge) {
    return say(Row::SettingsLeftWhole, F::why, Said(Row::SettingsTooLarge));
  }
  return Said(Row::SettingsLeft).with(F::why, Said(why)).with(F::settings, rewrite.text);
}

// Why --fix does not mend a finding, where that is said: nothing for a blocked mend whose words
// the finding's own sentence gives.
Said blockedSaid(NoMend blocked, const ConversionTally& tried) {
  switch (blocked) {
    case NoMend::StopLines:
      // tried.stopLines is the full count, while firstStopLines holds just the first of them.
      // stopLinesOf needs both to tell whether the list it gives is complete.
      return Said(Row::StopLinesBlock)
          .with(F::count, tried.stopLines)
          .with(F::stops, stopLinesOf(tried.stopLines, tried.firstStopLines));
    case NoMend::NotUtf16:
      return Said(Row::NotUtf16Block);
    case NoMend::NoFreeName:
      return Said(Row::NoFreeName);
    case NoMend::FolderRefuses:
      return Said(Row::FolderRefuses);
    case NoMend::NameTooLong:
      return Said(Row::NameTooLong);
    case NoMend::NoEucJpForm:
      return Said(Row::NoEucJpForm);
    case NoMend::NotAscii:
      return Said(Row::NotAscii);
    case NoMend::CannotUnpack:  // the finding's own sentence says why
    case NoMend::FindsNothing:
    case NoMend::SettingsLinked:
    case NoMend::SettingsLocked:
    case NoMend::SettingsTooLarge:
    case NoMend::None:
      break;
  }
  return Said();
}

// What --fix writes to mend the finding, or why it cannot.
std::vector<Said> mendedSaid(const Finding& finding, const Prediction& prediction) {
  const Mend& mend = finding.mend;
  // A blocked mend is answered before anything else. When blockedSaid has no words for the reason
  // it returns an empty Said, and this becomes an empty list, so no blank sentence is shown.
  if (mend.blocked != NoMend::None) {
    Said why = blockedSaid(mend.blocked, mend.tried);
    if (why.empty()) return {};
    return {std::move(why)};
  }
  if (!mend.mends()) return {};
  const SettingsRewrite& rewrite = prediction.settings;
  // Whether config.dat gets rewritten decides the wording of each branch that writes a file. Where
  // it does not, the user also has to be given the text for it.
  const bool named = rewrite.done();
  const Conversion* copy = mend.copy();
  // Only the first action is looked at, and the test for an empty list must stand before front().
  // A copy takes precedence over a link in the branches below.
  const bool link = !mend.actions.empty() && mend.actions.front().kind == ActionKind::MakeLink;
  Said does;
  if (copy != nullptr && copy->reused) {
    // With a copy that exists already and settings that are left alone, nothing is written. The
    // answer then names the file that holds the conversion and gives the text that makes
    // config.dat use it.
    if (!named) return {say(Row::HoldsConversion, F::copy, copy->copy), settingsLeftSaid(rewrite)};
    does = say(Row::MendsByReuse, F::copy, copy->copy);
  } else if (copy != nullptr) {
    does = say(named ? Row::MendsByCopy : Row::MendsByCopyAlone, F::copy, copy->copy);
  } else if (link) {
    does = say(named ? Row::MendsByLink : Row::MendsByLinkAlone, F::link,
               mend.actions.front().conversion.copy);
  } else if (!mend.actions.empty()) {
    return {};  // the rename, which the finding's own sentence tells
  } else if (mend.recode == SettingsRecode::DropMark) {
    does = Said(Row::MendsMark);
  } else if (mend.recode == SettingsRecode::FromUtf16) {
    does = Said(Row::MendsUtf16);
  } else if (finding.mistake == Mistake::PatternUtf8) {
    does = Said(Row::MendsPattern);
  } else if (finding.mistake == Mistake::WordForNumber) {
    does = Said(Row::MendsNumbers);
  } else if (finding.mistake == Mistake::EmptyCopy) {
    does = say(Row::MendsOriginal, F::original, finding.original);
  } else if (finding.mistake == Mistake::QuotedToken) {
    does = Said(Row::MendsQuotes);
  } else if (finding.mistake == Mistake::TokensOutOfOrder) {
    does = Said(Row::MendsOrder);
  } else {
    // Reached when the mend has no copy, action or recoding and the mistake is none of those
    // above, so edits are what remains. front() relies on there being one, and its bytes are shown
    // as the new output path. A new kind of mend that works in another way needs a branch before
    // this one.
    does = say(Row::MendsOutput, F::output, mend.edits.front().bytes);
  }
  if (named) return {std::move(does)};
  // Only a copy or a link is written where config.dat is left to the user.
  std::vector<Said> said;
  // For the branches that only change config.dat, does is dropped here, as it tells of a change
  // that is not made. A PatternUtf8 finding, for instance, then gives settingsLeftSaid alone,
  // while a copy gives two sentences.
  if (copy != nullptr || link) said.push_back(std::move(does));
  said.push_back(settingsLeftSaid(rewrite));
  return said;
}

void sayFinding(Finding& finding, const Prediction& prediction) {
  finding.said = findingSaid(finding, prediction);
  finding.mended = mendedSaid(finding, prediction);
  // Notes get their sentence but no account of a mend, and the loop goes one level deep: the notes
  // of a note are not visited.
  for (Finding& note : finding.notes) note.said = findingSaid(note, prediction);
}

// Whether the run ran out of memory while it was reading this file.
bool ranOutReading(const Prediction& prediction, FileRole role) {
  // Only these two files are read by the run, so running out of memory is never laid on the output
  // or the report.
  if (role != FileRole::Settings && role != FileRole::Dictionary) return false;
  const RunStage stage = role == FileRole::Settings ? RunStage::Settings : RunStage::Dictionary;
  // The stage has to match the file: running out while ordering gives false for both inputs. When
  // the check itself ran out, the stage tells nothing about the run, so that case is ruled out
  // too.
  return prediction.plan.status == ExitStatus::OutOfMemory && !prediction.checkRanOutOfMemory &&
         prediction.plan.stage == stage;
}

// What the write sequence did with the output or the report.
Said writtenOf(const Prediction& prediction, FileRole role) {
  const JudgedFile& file = writeOf(prediction, role);
  const bool report = role == FileRole::Report;
  // The role's value serves as the index, so the values of FileRole must stay within the size of
  // replaced.
  const bool replaced = prediction.replaced[static_cast<std::size_t>(role)];
  Said said;
  switch (file.judgement.target) {
    case WriteTarget::Created:
      // For the report, replaced is tested first: a report that is created where replaced holds is
      // told as a replacement. For the output, replaced makes no difference in this case, though
      // it does in the next one.
      said = Said(report && replaced ? Row::ReplacedByReport
                  : report           ? Row::CreatedReport
                                     : Row::Created);
      break;
    case WriteTarget::Emptied:
      said = Said(replaced ? (report ? Row::ReplacedByReport : Row::Replaced)
                           : (report ? Row::EmptiedReport : Row::Emptied));
      break;
    // Streams, pipes and devices return at once with the number of lines. Only the two cases above
    // go on to the code after the switch, which adds where a link leads.
    case WriteTarget::StandardStream:
      return say(report ? Row::ReportToStream : Row::ToStream, F::lines, file.lines);
    case WriteTarget::StandardInput:
      return say(report ? Row::ReportIntoInput : Row::ToInput, F::lines, file.lines);
    case WriteTarget::NamedPipe:
      return say(report ? Row::ReportToPipe : Row::ToPipe, F::lines, file.lines);
    case WriteTarget::Device:
    case WriteTarget::Fails:
      return say(report ? Row::ReportToDevice : Row::ToDevice, F::lines, file.lines);
  }
  // Where a file is created or written over through a link: the file the link leads to.
  said.with(F::lines, file.lines);
  if (!file.judgement.linkTarget.empty()) {
    said.with(F::where, say(Row::WhereLinkLeads, F::path, file.judgement.linkTarget));
  } else {
    // The same rows serve files with and without a link, so the fact is given in both cases, here
    // as an empty phrase.
    said.with(F::where, Said());
  }
  return said;
}

// What a run that completes writes over and loses, where a mistake named says so.
std::vector<Said> lossesOf(const Prediction& prediction) {
  // The list follows the order of the findings, with one entry for each that loses something.
  // outcomeOf takes an empty list to mean that the run completes without loss, so a new mistake
  // that destroys a file needs a case here as well as in findingSaid.
  std::vector<Said> lost;
  for (const Finding& finding : prediction.findings) {
    switch (finding.mistake) {
      case Mistake::OutputIsDictionary:
        lost.emplace_back(finding.original.empty() ? Row::LosesDictionary : Row::LosesOriginal);
        break;
      case Mistake::OutputIsSettings:
        lost.emplace_back(Row::LosesSettings);
        break;
      case Mistake::OutputIsReport:
        lost.emplace_back(Row::LosesList);
        break;
      case Mistake::ReportIsInput:
        lost.emplace_back(finding.file == FileRole::Settings ? Row::ReportLosesSettings
                          : finding.original.empty()         ? Row::ReportLosesDictionary
                                                             : Row::ReportLosesOriginal);
        break;
      case Mistake::WrittenToInput:
        lost.emplace_back(Row::LosesInput);
        break;
      default:
        break;
    }
  }
  return lost;
}

Said taggedAs(SelectionRule rule) {
  return Said(rule == SelectionRule::SelectVerbs ? Row::TaggedAsVerbs : Row::TaggedAsAdjectives);
}

std::vector<Said> verbMarkersOf() {
  std::vector<Said> markers;
  // The markers come from the list kept with the selection rules, each as a Said of its own, so
  // the renderer can join them in the sentence.
  for (const std::string_view marker : verbGlossMarkers()) {
    markers.push_back(say(Row::Marker, F::marker, marker));
  }
  return markers;
}

// The cause in a sentence's words, after a count of lines.
Said causeOf(MissCause cause, SelectionRule rule) {
  switch (cause) {
    case MissCause::KanaOnly:
      return Said(Row::KanaOnly);
    case MissCause::OtherEnding:
      // The only cause whose words depend on the rule, since verbs and adjectives have different
      // endings. The other causes read the same for both.
      return Said(rule == SelectionRule::SelectVerbs ? Row::NoVerbEnding : Row::NoAdjectiveEnding);
    case MissCause::NoVerbMarker:
      return say(Row::NoVerbMarker, F::markers, verbMarkersOf());
    case MissCause::SeveralForms:
      return Said(Row::SeveralForms);
    case MissCause::TooShort:
      break;
  }
  // The limit in the sentence is the constant for the bytes that an ending needs, so the two
  // cannot drift apart.
  return say(Row::TooShort, F::count, std::uint64_t{kEndingHeadwordBytes});
}

// The cause in a few words, for the lines of --missed.
Said shortCauseOf(MissCause cause) {
  switch (cause) {
    case MissCause::KanaOnly:
      return Said(Row::KanaOnlyShort);
    case MissCause::OtherEnding:
      return Said(Row::OtherEndingShort);
    case MissCause::NoVerbMarker:
      return Said(Row::NoVerbMarkerShort);
    case MissCause::SeveralForms:
      return Said(Row::SeveralFormsShort);
    case MissCause::TooShort:
      break;
  }
  return Said(Row::TooShortShort);
}

// A text of a line as --why keeps it, in double quotes where `quoted` holds, and when it was
// shortened, how long it is and where it lies.
Said keptTextOf(const WhyText& text, bool quoted) {
  const Fact fact = quoted ? F::quotedText : F::text;
  // length is the size of the full text and shown is the part that was kept. A text of 500 bytes
  // with 80 kept goes on to the rows for a cut text, with F::count 500 and F::shown 80; one that
  // was kept whole returns here.
  if (text.length <= text.shown.size()) {
    return say(quoted ? Row::TextQuoted : Row::TextShown, fact, text.shown);
  }
  const Row row = text.offset ? (quoted ? Row::TextQuotedCutAt : Row::TextCutAt)
                              : (quoted ? Row::TextQuotedCut : Row::TextCut);
  Said cut(row);
  cut.with(fact, text.shown)
      .with(F::count, text.length)
      .with(F::shown, std::uint64_t{text.shown.size()});
  // Offsets count from 0 and the sentence counts from 1, so an offset of 41 is told as byte 42. A
  // cut text without an offset has already been given a row that does not mention a place.
  if (text.offset) cut.with(F::first, *text.offset + 1);
  return cut;
}

// A field that the line shows already, by where it lies in the line; one that is no run of the
// line (a corner bracket dropped inside it) as its text; an empty one as "".
Said boundsOf(const WhyText& field) {
  // The offset must be tested before it is read below. An empty field is sent the same way,
  // because bounds would give it a last byte that lies before its first.
  if (!field.offset || field.length == 0) return keptTextOf(field, true);
  // Both ends are counted from 1 and belong to the field: offset 10 and length 5 give bytes 11 to
  // 15. The last needs no further 1, since offset plus length is already the place of the final
  // byte counted that way.
  return Said(Row::FieldBounds)
      .with(F::first, *field.offset + 1)
      .with(F::last, *field.offset + field.length);
}

// Which field the key is: the one that the key field names, or none.
Said keyOf(const WhyLine& line, const RunConfig& config) {
  // Tested before the key field, so a comment line is told as such instead of as a line whose key
  // happens to be empty.
  if (line.comment) return Said(Row::KeyOfComment);
  const bool empty = line.key.length == 0;
  switch (config.key) {
    case KeyField::Headword:
      return Said(empty ? Row::KeyHeadwordEmpty : Row::KeyHeadword);
    case KeyField::Reading:
      return Said(empty ? Row::KeyReadingEmpty : Row::KeyReading);
    case KeyField::Gloss:
      return Said(empty ? Row::KeyGlossEmpty : Row::KeyGloss);
    case KeyField::None:
      break;
  }
  return Said(Row::KeyNone);
}

std::string verbEndingsOf() {
  std::string text;
  for (const std::string_view ending : verbEndings()) {
    // The space goes before each ending but the first, so the text has none at either end.
    if (!text.empty()) text += ' ';
    text += ending;
  }
  return text;
}

// Why a rule that looks at the headword's ending finds none.
Said noEndingOf(const WhyLine& line, const RunConfig& config) {
  // Built once for the three causes that name the rule. The two causes about length leave the
  // switch instead, and show the headword with the number of bytes that an ending needs.
  const Said rule = ruleForOf(config.rule);
  switch (line.noEnding) {
    case NoEndingCause::Comment:
      return say(Row::CommentHasNoHeadword, F::rule, rule);
    case NoEndingCause::BeginsWithSpace:
      return say(Row::BeginsWithSpace, F::rule, rule);
    case NoEndingCause::NoReading:
      return Said(Row::NoReadingInBrackets).with(F::brackets, "").with(F::rule, rule);
    case NoEndingCause::TooShort:
    case NoEndingCause::OneCharacter:
      break;
  }
  return Said(line.noEnding == NoEndingCause::OneCharacter ? Row::OneCharacter
                                                           : Row::HeadwordTooShort)
      .with(F::quotedText, line.headword.shown)
      .with(F::count, std::uint64_t{kEndingHeadwordBytes});
}

// The rule's verdict on a line, with the reason the rule gave.
Said verdictOf(const WhyLine& line, const RunConfig& config) {
  switch (line.reason) {
    case RuleReason::KeepsEverything:
      return say(Row::KeepsEverything, F::rule, ruleInWordsOf(config));
    case RuleReason::GlossHoldsPattern:
      // An empty string is found in any text, so with an empty pattern there is nothing to quote,
      // and the sentence says that this pattern keeps the line.
      if (config.glossPattern.empty()) return Said(Row::EmptyPatternKeeps);
      return say(Row::GlossHolds, F::pattern, config.glossPattern);
    case RuleReason::GlossLacksPattern:
      return say(line.comment ? Row::CommentLacks : Row::GlossLacks, F::pattern,
                 config.glossPattern);
    case RuleReason::NoEnding:
      return noEndingOf(line, config);
    case RuleReason::NotVerbEnding:
      return Said(Row::NotVerbEnding)
          .with(F::ending, line.ending)
          .with(F::endings, verbEndingsOf());
    case RuleReason::NoVerbMarker:
      return Said(Row::EndingNoMarker)
          .with(F::ending, line.ending)
          .with(F::markers, verbMarkersOf());
    case RuleReason::VerbEndingAndMarker:
      return Said(Row::VerbKept).with(F::ending, line.ending).with(F::marker, line.marker);
    case RuleReason::AdjectiveEnding:
      return say(Row::AdjectiveKept, F::ending, line.ending);
    case RuleReason::NotAdjectiveEnding:
      break;
  }
  return Said(Row::NotAdjectiveEnding)
      .with(F::ending, line.ending)
      .with(F::endings, adjectiveEnding());
}

// The verdict on a kept line, with its place in the output.
Said verdictWithPlace(const WhyLine& line, const Prediction& prediction) {
  Said verdict = verdictOf(line, configOf(prediction));
  // A line that was not kept has no place in the output, so its verdict stands alone and the
  // entries are not searched.
  if (!line.kept) return verdict;
  const std::vector<KeptEntry>& entries = prediction.plan.selection.entries;
  // Lines are matched by position and not by their text, so two lines with the same bytes still
  // get their own places. The search goes through the entries in order, so its cost grows with the
  // number of lines kept.
  const auto at = std::find_if(entries.begin(), entries.end(), [&](const KeptEntry& entry) {
    return entry.position == line.position;
  });
  // Without a matching entry there is no place to tell, and the plain verdict is returned. The
  // subtraction below would otherwise give a place one past the end.
  if (at == entries.end()) return verdict;
  return Said(Row::OutputPlace)
      .with(F::said, std::move(verdict))
      .with(F::line, static_cast<std::uint64_t>(at - entries.begin()) + 1)
      .with(F::count, std::uint64_t{entries.size()});
}

Said lineOf(const WhyLine& line) {
  return Said(Row::WhyLine).with(F::line, line.number).with(F::said, keptTextOf(line.line, false));
}

}  // namespace

void sayFindings(Prediction& prediction) {
  // The finding being filled is part of the prediction passed along with it. findingSaid may read
  // the mends of other findings, but not their sentences, so the order of the loop does not change
  // the result.
  for (Finding& finding : prediction.findings) sayFinding(finding, prediction);
}

Said ruleInWordsOf(const RunConfig& config) {
  return ruleOf(config, Row::RuleInWords, Row::RuleInWordsPattern);
}

Said reasonOf(const Prediction& prediction, FileRole role, bool withPath) {
  const std::string_view path = pathOf(prediction.plan, role);
  // Without a path there is no file and no system error to report, so this comes before anything
  // is looked up in the plan. Every role but the dictionary gets the words for the output here.
  if (path.empty()) {
    return Said(role == FileRole::Dictionary ? Row::NoDictionaryNamed : Row::NoOutputNamed);
  }
  // Tested before the system error, because a path handed to the system as a C string ends at its
  // first NUL, and the whole path could never be opened. The path is quoted only when the caller
  // asks for it.
  if (path.find('\0') != std::string_view::npos) {
    return withPath ? say(Row::PathWithNul, F::quoted, path) : Said(Row::NulInPath);
  }
  const FileInPlan& file = fileIn(prediction.plan, role);
  const bool writing = role == FileRole::Output || role == FileRole::Report;
  // Each reason has two rows, one that names the path and one for sentences that name the file
  // already. A new reason needs both.
  Row row = withPath ? Row::PathAndError : Row::SystemError;
  // Taken for the settings and the dictionary too, as sizeLimit is passed below for any role.
  // writeOf must therefore have an answer for files that are only read.
  const WriteJudgement& judgement = writeOf(prediction, role).judgement;
  if (writing && file.step == FileStep::CannotWrite) {
    // On an ordinary file ENOSPC means that the disk is full, and the system's own message serves.
    // On a device such as /dev/full each write fails that way, whatever space there is, so it gets
    // words of its own.
    if (file.error == ENOSPC && judgement.target == WriteTarget::Device) {
      row = withPath ? Row::PathEveryWriteFails : Row::EveryWriteFails;
    } else if (file.error == EFBIG) {
      row = withPath ? Row::PathPastSizeLimit : Row::PastSizeLimit;
    }
  }
  return Said(row)
      .with(F::path, path)
      .with(F::error, file.error)
      .with(F::count, judgement.sizeLimit);
}

Said fateOf(const Prediction& prediction, FileRole role) {
  const FileInPlan& file = fileIn(prediction.plan, role);
  switch (file.step) {
    case FileStep::NotReached:
      // The memory test comes first: a file that was being read when memory ran out can still have
      // the step NotReached, and must not be told as untouched. After that, an input that was left
      // unread means that the fate of later files is not known, which is also different from
      // untouched.
      if (ranOutReading(prediction, role)) return Said(Row::RanOutReadingIt);
      return Said(prediction.leftUnread ? Row::NotJudged : Row::NotTouched);
    case FileStep::LeftUnread:
      return Said(file.special == SpecialFile::NamedPipe ? Row::PipeLeftUnread
                                                         : Row::DeviceLeftUnread);
    case FileStep::Read:
      // The count of lines comes from the tally of the dictionary's encoding, so it would be wrong
      // for any other file.
      if (role != FileRole::Dictionary) return Said(Row::Read);
      return say(Row::ReadAndChecked, F::lines, prediction.encoding.lines);
    case FileStep::CannotOpen:
      return say(Row::FateCannotOpen, F::reason, reasonOf(prediction, role, false));
    case FileStep::CannotRead:
      return say(Row::FateCannotRead, F::reason, reasonOf(prediction, role, false));
    case FileStep::CannotWrite:
      return say(Row::FateCannotWrite, F::reason, reasonOf(prediction, role, false));
    case FileStep::Written:
      break;
  }
  return writtenOf(prediction, role);
}

std::vector<Said> outcomeOf(const Prediction& prediction) {
  switch (prediction.plan.status) {
    case ExitStatus::Completed:
      break;
    case ExitStatus::OutOfMemory:
      // When it was the check that ran out, nothing can be said of how the run would end, so the
      // stage is told only for the run's own failure.
      if (prediction.checkRanOutOfMemory) return {Said(Row::CheckRanOut)};
      return {say(Row::EndsWithMemory, F::stage, memoryStageOf(prediction))};
    case ExitStatus::FileError: {
      // May be empty, and then a general sentence is used. It has to be tested before reasonOf is
      // called with it.
      const std::optional<FileRole> role = prediction.plan.stoppedAt;
      std::vector<Said> said{
          say(Row::EndsWithFileError, F::reason,
              role ? reasonOf(prediction, *role, true) : Said(Row::FileFailsSomewhere))};
      // A run that stops at the dictionary has not reached the report, so a second sentence says
      // that the report is untouched. When the report itself is what failed, its step is no longer
      // NotReached and one sentence is enough.
      if (fileIn(prediction.plan, FileRole::Report).step == FileStep::NotReached) {
        said.emplace_back(Row::ReportNotTouched);
      }
      return said;
    }
  }
  // Has to come before the losses: with an input left unread, a status of Completed does not show
  // that the run would complete, and neither of the sentences below could be relied on.
  if (prediction.leftUnread) return {Said(Row::EndsUnknown)};
  std::vector<Said> losses = lossesOf(prediction);
  if (losses.empty()) return {Said(Row::Completes)};
  return {say(Row::CompletesButLoses, F::losses, std::move(losses))};
}

std::vector<Said> settingsShownOf(const RunConfig& config) {
  // A setting's bytes, and in hexadecimal too when some of them are not printable ASCII; a long
  // one by its first bytes.
  const auto valueOf = [](std::string_view bytes, bool pattern) {
    // substr stops at the end of the text, so start is the whole of a short setting and only the
    // first bytes of a long one. Comparing the two sizes further down tells whether anything was
    // cut.
    const std::string_view start = bytes.substr(0, kShownTokenBytes);
    // Bytes from 0x80 up fail this test whether char is signed or not: they are either negative or
    // above 0x7E. An empty setting passes, as all_of is true for an empty range, and is shown as
    // plain text.
    const bool printable =
        std::all_of(bytes.begin(), bytes.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
    const Fact fact = pattern ? F::quotedPattern : F::quoted;
    if (printable) return say(pattern ? Row::SettingPatternShown : Row::SettingName, fact, bytes);
    const bool cut = start.size() < bytes.size();
    const Row row = pattern ? (cut ? Row::SettingPatternBytesCut : Row::SettingPatternBytes)
                            : (cut ? Row::SettingNameBytesCut : Row::SettingNameBytes);
    return Said(row).with(fact, bytes).with(F::hex, start);
  };
  std::vector<Said> shown{
      say(Row::SettingInput, F::said, valueOf(config.inputPath, false)),
      say(Row::SettingOutput, F::said, valueOf(config.outputPath, false)),
      Said(Row::SettingKey)
          .with(F::number, config.keyField)
          .with(F::key, keyNameOf(config.keyField, Row::KeyMeaning, Row::KeyMeaningNoField)),
      Said(Row::SettingMode)
          .with(F::number, config.selectMode)
          .with(F::rule, ruleMeaningOf(config)),
  };
  // The pattern has a meaning only for the rule that looks for it, so the list has four rows for
  // the other rules and five for this one.
  if (config.rule == SelectionRule::SelectGlossContains) {
    shown.push_back(say(Row::SettingPattern, F::said, valueOf(config.glossPattern, true)));
  }
  return shown;
}

ReachSaid reachOf(const Prediction& prediction) {
  ReachSaid said;
  // Without this test, counts that were never made would be told as zeros, as if no line carried
  // the tag. The caller gets a ReachSaid with nothing in it instead.
  if (!isCounted(prediction)) return said;
  const RunConfig& config = configOf(prediction);
  const RuleReach& reach = prediction.reach;
  if (hasWordTag(config.rule)) {
    const std::uint64_t kept = prediction.plan.selection.entries.size();
    said.head.push_back(say(Row::ReachHead, F::tag,
                            config.rule == SelectionRule::SelectVerbs ? "(v5k,vt)" : "(adj-i)"));
    // With no tagged lines there is nothing to hold the rule against, so only the number of lines
    // kept is told, and missedCommand is left unset.
    if (reach.tagged == 0) {
      said.lines.push_back(
          Said(Row::KeptNoneTagged).with(F::lines, kept).with(F::tagged, taggedAs(config.rule)));
      return said;
    }
    said.lines.push_back(Said(Row::KeptTagged)
                             .with(F::lines, kept)
                             .with(F::count, reach.taggedKept)
                             .with(F::tagged, taggedAs(config.rule))
                             .with(F::untagged, reach.untaggedKept));
    const std::uint64_t missed = missedCount(reach);
    said.lines.push_back(Said(Row::TaggedMissed)
                             .with(F::lines, reach.tagged)
                             .with(F::tagged, taggedAs(config.rule))
                             .with(F::count, missed));
    for (std::size_t cause = 0; cause < kMissCauses; ++cause) {
      // The index is the value of a MissCause, as tallyReach stored it, and is cast back below.
      // Causes without lines are left out, and the rest add up to missed: 100 tagged and 90 kept
      // leave 10, told perhaps as 7 and 3.
      if (reach.missedBy[cause] == 0) continue;
      said.lines.push_back(
          Said(Row::MissedBy)
              .with(F::count, reach.missedBy[cause])
              .with(F::cause, causeOf(static_cast<MissCause>(cause), config.rule)));
    }
    said.missedCommand = missed > 0;
    return said;
  }
  // The same condition under which tallyReach looks for the pattern. The two must change together,
  // or a count that was never made would be told here as no occurrence.
  if (config.rule == SelectionRule::SelectGlossContains &&
      isPatternBeyondAscii(config.glossPattern)) {
    const std::uint64_t elsewhere = reach.patternElsewhere;
    said.head.push_back(Said(elsewhere == 0 ? Row::PatternNowhereElse : Row::PatternElsewhere)
                            .with(F::quotedPattern, config.glossPattern)
                            .with(F::lines, elsewhere));
  }
  return said;
}

bool readsOtherwise(const Prediction& prediction) {
  // Tests the same flag as readsOtherwiseOf, so this is true exactly when the list of titles there
  // is not empty.
  return std::any_of(prediction.findings.begin(), prediction.findings.end(),
                     [](const Finding& f) { return mistakeRow(f.mistake).changesEveryLine; });
}

std::vector<Said> readsOtherwiseOf(const Prediction& prediction) {
  std::vector<Said> titles;
  for (const Finding& finding : prediction.findings) {
    const MistakeRow& row = mistakeRow(finding.mistake);
    if (row.changesEveryLine) titles.push_back(say(Row::Titled, F::name, row.title));
  }
  return titles;
}

Said missedHeadOf(const RunConfig& config, bool common) {
  // A rule without a tag has no missed lines to list, so the heading is replaced by a sentence
  // that says what the listing needs.
  if (!hasWordTag(config.rule)) return say(Row::MissedNeedsTags, F::rule, ruleInWordsOf(config));
  return Said(common ? Row::MissedCommonHead : Row::MissedHead)
      .with(F::dictionary, config.inputPath)
      .with(F::tagged, taggedAs(config.rule))
      .with(F::rule, ruleInWordsOf(config));
}

Said missedLineOf(const LineSeen& seen, MissCause cause) {
  return Said(Row::MissedLine)
      .with(F::line, seen.number)
      .with(F::cause, shortCauseOf(cause))
      .with(F::said, keptTextOf(keptText(seen.line, {}), false));
}

WhySaid whyOf(const WhyAnswer& answer, const Prediction& prediction) {
  const RunConfig& config = configOf(prediction);
  WhySaid said;
  // With no line for the word, the answer has a heading and the near lines, or a sentence that
  // there are none. The rule and the key are left out, as there is no line to judge by them.
  if (answer.lines.empty()) {
    said.head = Said(Row::NoLineOfWord)
                    .with(F::dictionary, config.inputPath)
                    .with(F::quotedText, answer.word);
    if (answer.nearLines.empty()) {
      said.nearHead.emplace_back(Row::NoneBeginsWithIt);
    } else {
      said.nearHead.emplace_back(Row::NearLinesHead);
      for (const WhyLine& line : answer.nearLines) said.nearLines.push_back(lineOf(line));
    }
    return said;
  }
  said.head =
      Said(Row::WhyHead)
          .with(F::dictionary, config.inputPath)
          .with(F::quotedText, answer.word)
          .with(F::rule, ruleInWordsOf(config))
          .with(F::key, keyNameOf(config.keyField, Row::KeyInWords, Row::KeyInWordsNoField));
  for (const WhyLine& line : answer.lines) {
    // The four parts are filled in by position: the line, its fields, its key and the verdict.
    // Their order must match the members of the element type, as all four are Said and a swap
    // would still compile.
    said.lines.push_back({lineOf(line),
                          Said(Row::WhyFields)
                              .with(F::headword, keptTextOf(line.headword, true))
                              .with(F::reading, keptTextOf(line.reading, true))
                              .with(F::gloss, boundsOf(line.gloss)),
                          say(Row::WhyKey, F::said, keyOf(line, config)),
                          verdictWithPlace(line, prediction)});
  }
  if (answer.moreLines > 0) said.more = say(Row::AndMoreLines, F::count, answer.moreLines);
  return said;
}

std::vector<Said> stopLinesOf(std::uint64_t count, const std::vector<StopLine>& first) {
  std::vector<Said> lines;
  for (const StopLine& stop : first) {
    // The tests go from the least known to the most: no bytes to show, then bytes that are no
    // UTF-8 character, and only for a character whether it changes or has no form. F::hex and
    // F::character hold the same bytes, to be shown in two ways.
    const Row row = stop.bytes.empty() ? Row::StopLine
                    : !stop.character  ? Row::StopLineNotUtf8
                    : stop.changed     ? Row::StopLineChanged
                                       : Row::StopLineNoForm;
    lines.push_back(Said(row)
                        .with(F::line, stop.number)
                        .with(F::hex, stop.bytes)
                        .with(F::character, stop.bytes));
  }
  // count is the number of all such lines and first holds those listed: 12 lines with 5 listed add
  // the closing row, while 5 with 5 do not.
  if (count > first.size()) lines.emplace_back(Row::AndMore);
  return lines;
}

Said namingFiles(Row row, const std::vector<std::string>& names) {
  std::vector<Said> files;
  files.reserve(names.size());
  for (const std::string& name : names) files.push_back(say(Row::NamedFile, F::path, name));
  return say(row, F::names, std::move(files));
}

Said readingOf(const Prediction& prediction) {
  // There is no list to show when the run does not succeed or when the output goes to a device, so
  // an empty Said is returned and the caller has to allow for it.
  if (prediction.status != 0 ||
      writeOf(prediction, FileRole::Output).judgement.target == WriteTarget::Device) {
    return {};
  }
  return say(Row::ShowsList, F::output, configOf(prediction).outputPath);
}

}  // namespace dictsift
