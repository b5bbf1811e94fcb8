#include "check/analysis/prediction.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "check/analysis/conversion.h"
#include "check/analysis/free_names.h"
#include "check/analysis/near_names.h"
#include "check/analysis/sayings.h"
#include "check/analysis/settings_mistakes.h"
#include "driver/run.h"
#include "io/file.h"
#include "output/run_report.h"

namespace dictsift {
namespace {

void add(Prediction& prediction, Finding finding) {
  prediction.findings.push_back(std::move(finding));
}

// Where config.dat holds a setting's token.
std::optional<TextSpan> spanOf(const Prediction& prediction, Setting setting) {
  for (const SettingsToken& token : prediction.plan.settings.tokens) {
    if (token.setting == setting && token.look == TokenLook::Word) return token.span;
  }
  return std::nullopt;
}

// config.dat then names path as the dictionary.
void nameDictionary(Mend& mend, const Prediction& prediction, std::string_view path) {
  if (const std::optional<TextSpan> span = spanOf(prediction, Setting::InputPath)) {
    mend.edits.push_back({*span, ByteString(path)});
  }
}

// The copy that conversion makes of the dictionary, tried first (or `tried` already), at the
// first name of nameAt that is free or holds that very conversion already, which config.dat then
// names; nothing, and why, where it cannot be whole or has no name.
void copyDictionary(const Prediction& prediction, Conversion conversion,
                    const std::function<ByteString(unsigned)>& nameAt, Mend& mend,
                    const TakenFiles& taken, const ConversionTally* tried = nullptr) {
  // The copy is tried first, by the very conversion that --fix makes, so that what the answer
  // promises is what --fix then writes; the brackets aside, which any copy holds.
  const std::optional<ConversionTally> copy =
      tried != nullptr ? *tried : triedConversion(taken.folder, conversion);
  if (!copy) return;
  mend.tried = *copy;
  if (!mend.tried.whole()) {
    mend.blocked = mend.tried.unpack != UnpackFault::None          ? NoMend::CannotUnpack
                   : mend.tried.firstStopLines.front().number == 0 ? NoMend::NotUtf16
                                                                   : NoMend::StopLines;
    return;
  }
  const std::optional<FreeName> name = firstFreeName(
      nameAt, taken, mend.blocked,
      [&](std::string_view at) { return holdsConversion(taken.folder, conversion, at); });
  if (!name) return;
  conversion.copy = name->name;
  conversion.reused = name->reused;
  mend.actions.push_back({ActionKind::WriteCopy, conversion});
  nameDictionary(mend, prediction, conversion.copy);
}

// The converted copy of the dictionary that mends its encoding or layout: into EUC-JP from
// `from`, the readings put in lenticular brackets when `brackets` holds. `tried`: the copy tried
// already.
void convertDictionary(const Prediction& prediction, SourceEncoding encoding, bool brackets,
                       Mend& mend, const TakenFiles& taken,
                       const ConversionTally* tried = nullptr) {
  const RunConfig& config = configOf(prediction);
  const Conversion conversion{config.inputPath,
                              encoding,
                              brackets,
                              prediction.encoding.mark == EncodingMark::Utf8ByteOrderMark,
                              {}};
  copyDictionary(
      prediction, conversion,
      [&](unsigned attempt) { return convertedName(config.inputPath, attempt); }, mend, taken,
      tried);
}

// The copy of UTF-16 text tried: what stops it, and how the text writes its readings, which the
// plan, reading bytes, cannot tell. Nothing where the file cannot be read.
std::optional<ConversionTally> triedUtf16(const Prediction& prediction, const Folder& folder) {
  return triedConversion(folder,
                         {configOf(prediction).inputPath, SourceEncoding::Utf16, false, false, {}});
}

// A dictionary compressed with gzip: unpacked as it is, tried whole first. What the text then
// needs, the look one round ahead adds to the copy.
void unpackDictionary(const Prediction& prediction, Mend& mend, const TakenFiles& taken) {
  const std::string_view path = configOf(prediction).inputPath;
  copyDictionary(
      prediction, {.source = ByteString(path), .unpack = true},
      [&](unsigned attempt) { return unpackedName(path, attempt); }, mend, taken);
}

// A dictionary that is a file of another kind: compressed, which --fix unpacks, or no text at all.
// What its bytes read as says nothing of the text, and is not told.
void kindMistakes(Prediction& prediction, const TakenFiles& taken) {
  if (prediction.kind != FileKind::Gzip) {
    add(prediction, {Mistake::NotADictionary});
    return;
  }
  Finding finding{Mistake::CompressedDictionary};
  unpackDictionary(prediction, finding.mend, taken);
  add(prediction, std::move(finding));
}

// The dictionary's encoding and layout. A published dictionary in UTF-8 or UTF-16 gets one
// conversion of both, and config.dat then names the copy.
void dictionaryMistakes(Prediction& prediction, const TakenFiles& taken) {
  const EncodingTally& tally = prediction.encoding;
  const bool utf16 = tally.mark == EncodingMark::Utf16ByteOrderMark;
  const std::optional<ConversionTally> tried16 =
      utf16 ? triedUtf16(prediction, taken.folder) : std::nullopt;
  if (tried16 && looksPublished(tried16->layout)) prediction.layout = tried16->layout;
  const bool published = looksPublished(prediction.layout);
  const bool mostlyUtf8 = prediction.mostlyUtf8;
  if (tally.mark != EncodingMark::None) {
    Finding finding{Mistake::DictionaryMark};
    if (utf16 && !published && tried16) {
      convertDictionary(prediction, SourceEncoding::Utf16, false, finding.mend, taken, &*tried16);
    } else if (!utf16 && !published && !mostlyUtf8) {
      // Text in EUC-JP behind a UTF-8 mark: a copy without the mark. The conversion of a
      // published or UTF-8 dictionary leaves the mark out as it goes.
      convertDictionary(prediction, SourceEncoding::EucJp, false, finding.mend, taken);
    }
    add(prediction, std::move(finding));
  }
  if (prediction.utf8.lines > 0) {
    Finding finding{Mistake::DictionaryUtf8};
    if (mostlyUtf8 && !published) {
      convertDictionary(prediction, SourceEncoding::Utf8, false, finding.mend, taken);
    }
    add(prediction, std::move(finding));
  }
  if (tally.foreignLines > 0) add(prediction, {Mistake::DictionaryNotEucJp});
  if (published) {
    Finding finding{Mistake::PublishedLayout};
    const SourceEncoding from = utf16        ? SourceEncoding::Utf16
                                : mostlyUtf8 ? SourceEncoding::Utf8
                                             : SourceEncoding::EucJp;
    convertDictionary(prediction, from, true, finding.mend, taken,
                      utf16 && tried16 ? &*tried16 : nullptr);
    add(prediction, std::move(finding));
  }
}

// An empty dictionary named as the converted copy of a file beside it that is not empty: a
// conversion that did not run leaves one behind. The file is taken for its original only where a
// copy is made of it: not where it needs no conversion (a file of other text, wherever a link
// leads), nor where it holds no more than a byte order mark, whose empty copy is then told as the
// empty dictionary it is.
void emptyCopyMistake(Prediction& prediction, const Folder& folder) {
  const std::string_view path = configOf(prediction).inputPath;
  if (prediction.encoding.lines != 0 || !path.ends_with(".euc")) return;
  const std::string_view stem = path.substr(0, path.size() - 4);
  constexpr std::string_view kConverted = ".converted";
  const ByteString original =
      stem.ends_with(kConverted)
          ? ByteString(stem.substr(0, stem.size() - kConverted.size())) + ".euc"
          : ByteString(stem);
  if (original.empty() || original.ends_with('/')) return;
  const PathFacts facts = folder.factsOf(original);
  if (facts.kind == PathKind::File && convertsToACopy(folder, original)) {
    // config.dat names the original again, which the check then tells how to convert.
    Finding finding{Mistake::EmptyCopy};
    finding.original = original;
    nameDictionary(finding.mend, prediction, original);
    add(prediction, std::move(finding));
  }
}

// Whether the file at path, which the run writes over, is the one that the dictionary was
// converted from: a copy is known by what it holds, whatever its name. An empty dictionary is
// the copy of nothing that could be lost.
bool isDictionarySource(const Prediction& prediction, const Folder& folder, std::string_view path) {
  return prediction.encoding.lines > 0 &&
         isConvertedFrom(folder, configOf(prediction).inputPath, path);
}

// An output that would replace the dictionary, its original, config.dat or report.euc is given
// a free name after the rule: verbs.euc, then verbs-2.euc and so on.
Finding withOutputNamed(Finding finding, const Prediction& prediction, const TakenFiles& taken) {
  const RunConfig& config = configOf(prediction);
  const std::optional<TextSpan> span = spanOf(prediction, Setting::OutputPath);
  if (!span) return finding;
  if (const std::optional<FreeName> name =
          firstFreeName([&](unsigned attempt) { return listName(config.selectMode, attempt); },
                        taken, finding.mend.blocked)) {
    finding.mend.edits.push_back({*span, name->name});
  }
  return finding;
}

// The output names a file that the run reads, or the report. By what the folder does, as the run
// would find it: one file under two spellings in a folder that folds case, whatever numbers the
// file system gives them; the original of a converted dictionary is the user's dictionary too.
void outputMistakes(Prediction& prediction, const TakenFiles& taken) {
  const Folder& folder = taken.folder;
  const RunConfig& config = configOf(prediction);
  const std::string_view path = config.outputPath;
  if (path == "-") add(prediction, {Mistake::OutputIsDash});
  if (writeOf(prediction, FileRole::Output).judgement.target == WriteTarget::Emptied) {
    if (folder.sameFile(path, config.inputPath)) {
      add(prediction, withOutputNamed({Mistake::OutputIsDictionary}, prediction, taken));
    } else if (folder.sameFile(path, kConfigFileName)) {
      add(prediction, withOutputNamed({Mistake::OutputIsSettings}, prediction, taken));
    } else if (prediction.original == path) {
      Finding finding{.mistake = Mistake::OutputIsDictionary, .original = prediction.original};
      add(prediction, withOutputNamed(std::move(finding), prediction, taken));
    }
  }
  if (folder.sameFile(path, kReportFileName)) {
    add(prediction, withOutputNamed({Mistake::OutputIsReport}, prediction, taken));
  }
}

// The output or report.euc leads to the standard input, which the run then writes over. A file
// the run does not reach is never judged so.
void writtenToInputMistakes(Prediction& prediction) {
  for (const FileRole role : {FileRole::Output, FileRole::Report}) {
    const WriteTarget target = writeOf(prediction, role).judgement.target;
    if (target == WriteTarget::StandardInput) {
      add(prediction, {.mistake = Mistake::WrittenToInput, .file = role});
    } else if (target == WriteTarget::NamedPipe) {
      // The run waits for a reader that may never come.
      add(prediction, {.mistake = Mistake::WrittenToPipe, .file = role});
    }
  }
}

// report.euc is, under another name, a file that the run reads, or the dictionary's original.
void reportMistakes(Prediction& prediction, const Folder& folder) {
  if (fileIn(prediction.plan, FileRole::Report).step == FileStep::NotReached) return;
  if (writeOf(prediction, FileRole::Report).judgement.target != WriteTarget::Emptied) return;
  for (const FileRole role : {FileRole::Dictionary, FileRole::Settings}) {
    if (folder.sameFile(kReportFileName, pathOf(prediction.plan, role))) {
      add(prediction, {.mistake = Mistake::ReportIsInput, .file = role});
      return;
    }
  }
  if (prediction.original == kReportFileName) {
    add(prediction, {.mistake = Mistake::ReportIsInput,
                     .file = FileRole::Dictionary,
                     .original = prediction.original});
  }
}

// The file, of those the run writes over, that the dictionary was converted from, where one is.
ByteString dictionaryOriginal(const Prediction& prediction, const Folder& folder) {
  const RunConfig& config = configOf(prediction);
  for (const FileRole role : {FileRole::Output, FileRole::Report}) {
    const std::string_view path = pathOf(prediction.plan, role);
    if (writeOf(prediction, role).judgement.target == WriteTarget::Emptied &&
        !folder.sameFile(path, config.inputPath) && isDictionarySource(prediction, folder, path)) {
      return ByteString(path);
    }
  }
  return {};
}

void selectionMistakes(Prediction& prediction) {
  const RunConfig& config = configOf(prediction);
  const std::uint64_t linesIn = prediction.plan.linesIn;
  const std::uint64_t linesOut = prediction.plan.selection.entries.size();
  const bool meantForPart =
      config.rule != SelectionRule::SelectAll &&
      !(config.rule == SelectionRule::SelectGlossContains && config.glossPattern.empty());
  if (linesOut == 0) {
    add(prediction, {Mistake::NoLinesOut});
  } else if (meantForPart && linesOut == linesIn) {
    add(prediction, {Mistake::EveryLineOut});
  }
}

// config.dat saved under another name by an editor that adds .txt to what it saves, the
// extension hidden from the user: renamed config.dat where it is a small file of its own that
// reads as settings, as config.dat would be rewritten.
void settingsSavedAsText(Finding& finding, const Folder& folder) {
  constexpr std::string_view kSavedAsText = "config.dat.txt";
  const PathFacts facts = folder.factsOf(kSavedAsText);
  if (facts.kind != PathKind::File || facts.linked || facts.size > kLargestSettings) return;
  const OpenedFile opened = folder.openToRead(kSavedAsText);
  if (!isOpen(opened)) return;
  Source source = sourceOf(opened);
  const SettingsFile settings = readRunConfig(source);
  const auto isWord = [&](Setting setting) {
    return std::any_of(settings.tokens.begin(), settings.tokens.end(), [&](const auto& token) {
      return token.setting == setting && token.look == TokenLook::Word;
    });
  };
  if (settings.error != 0 || !isWord(Setting::InputPath) || !isWord(Setting::OutputPath)) return;
  finding.original = ByteString(kSavedAsText);
  finding.mend.actions.push_back({ActionKind::RenameSettings, {.source = finding.original}});
}

// A dictionary that is not there, with a file of a near name beside it: the line that names it.
void nearlyNamedDictionary(Finding& finding, const Prediction& prediction, const Folder& folder) {
  const RunConfig& config = configOf(prediction);
  const std::optional<TextSpan> span = spanOf(prediction, Setting::InputPath);
  if (!span || fileIn(prediction.plan, FileRole::Dictionary).error != ENOENT) return;
  const std::optional<std::string> near =
      nearlyNamed(folder, config.inputPath, {kConfigFileName, kReportFileName, config.outputPath});
  if (!near) return;
  const std::optional<ByteString> line =
      rewrittenSettings(prediction.plan.settings.text, {{*span, *near}}, SettingsRecode::None);
  if (!line) return;
  finding.near = *near;
  finding.line = *line;
  while (finding.line.ends_with('\n') || finding.line.ends_with('\r')) finding.line.pop_back();
}

// Whatever makes the run fail is a mistake too: the file it stops at, or a lack of memory; and a
// file the check leaves unread, after which it cannot tell how the run goes.
void failureMistakes(Prediction& prediction, const Folder& folder) {
  for (const FileRole role : {FileRole::Settings, FileRole::Dictionary}) {
    if (fileIn(prediction.plan, role).step == FileStep::LeftUnread) {
      add(prediction, {.mistake = Mistake::InputLeftUnread,
                       .file = role,
                       .special = fileIn(prediction.plan, role).special});
    }
  }
  if (const std::optional<FileRole> role = prediction.plan.stoppedAt) {
    switch (fileIn(prediction.plan, *role).step) {
      case FileStep::CannotRead:
        add(prediction, {.mistake = Mistake::FileCannotRead, .file = *role});
        break;
      case FileStep::CannotWrite:
        add(prediction, {.mistake = Mistake::FileCannotWrite, .file = *role});
        break;
      default: {
        Finding finding{.mistake = Mistake::FileCannotOpen, .file = *role};
        if (*role == FileRole::Settings) settingsSavedAsText(finding, folder);
        if (*role == FileRole::Dictionary) nearlyNamedDictionary(finding, prediction, folder);
        add(prediction, std::move(finding));
        break;
      }
    }
  }
  if (prediction.plan.status == ExitStatus::OutOfMemory) add(prediction, {Mistake::MemoryRunsOut});
}

// A pattern in UTF-8 is mended only where, in EUC-JP, some gloss holds it: otherwise the answer
// says where it does occur.
void patternHits(Prediction& prediction) {
  for (Finding& finding : prediction.findings) {
    if (finding.mistake == Mistake::PatternUtf8 && finding.mend.mends() && isCounted(prediction) &&
        prediction.reach.patternInGloss == 0) {
      finding.mend.edits.clear();
      finding.mend.blocked = NoMend::FindsNothing;
    }
  }
}

// A path cut at a space, or a number cut short, moves every later token out of its place: the
// mistakes that makes of them, and a file that a cut path then cannot open, follow from it and
// are told as its notes.
void notesOfCut(Prediction& prediction, Mistake cause) {
  std::vector<Finding>& findings = prediction.findings;
  const auto cut = std::find_if(findings.begin(), findings.end(),
                                [&](const Finding& finding) { return finding.mistake == cause; });
  if (cut == findings.end()) return;
  const bool path = cause == Mistake::PathWithSpace;
  const bool order = cause == Mistake::TokensOutOfOrder;
  const FileRole opened =
      cut->setting == Setting::InputPath ? FileRole::Dictionary : FileRole::Output;
  const auto follows = [&](const Finding& finding) {
    if (finding.mistake == cause) return false;
    switch (finding.mistake) {
      case Mistake::WordForNumber:
      case Mistake::NumberCutShort:
      case Mistake::NumberOutOfRange:
      case Mistake::MissingSetting:
      case Mistake::TokensOutOfOrder:
      case Mistake::IgnoredToken:
        return true;
      case Mistake::FileCannotOpen:
      case Mistake::FileCannotRead:
        return (path && finding.file == opened) || (order && finding.file != FileRole::Settings);
      case Mistake::PatternUtf8:
      case Mistake::PatternNotEucJp:
      case Mistake::EmptyPattern:
      case Mistake::OutputIsDictionary:
      case Mistake::OutputIsReport:
      case Mistake::OutputIsSettings:
      case Mistake::NoLinesOut:
      case Mistake::EveryLineOut:
        return order;
      default:
        return false;
    }
  };
  // The notes are taken out first, then what is left kept in its order.
  std::vector<bool> noted(findings.size(), false);
  for (std::size_t i = 0; i < findings.size(); ++i) {
    if (follows(findings[i])) {
      cut->notes.push_back(std::move(findings[i]));
      noted[i] = true;
    }
  }
  std::vector<Finding> kept;
  for (std::size_t i = 0; i < findings.size(); ++i) {
    if (!noted[i]) kept.push_back(std::move(findings[i]));
  }
  findings = std::move(kept);
}

// config.dat as the mends leave it: their edits made, at once, and the old one kept at a free
// name; or why --fix leaves it to the user.
void settingsRewrite(Prediction& prediction, const TakenFiles& taken) {
  std::vector<SettingsEdit> edits;
  SettingsRecode recode = SettingsRecode::None;
  for (const Finding& finding : prediction.findings) {
    if (finding.mend.blocked != NoMend::None) continue;
    edits.insert(edits.end(), finding.mend.edits.begin(), finding.mend.edits.end());
    if (finding.mend.recode != SettingsRecode::None) recode = finding.mend.recode;
  }
  SettingsRewrite& rewrite = prediction.settings;
  if (edits.empty() && recode == SettingsRecode::None) return;
  const std::optional<ByteString> text =
      rewrittenSettings(prediction.plan.settings.text, edits, recode);
  if (!text) return;
  rewrite.wanted = true;
  rewrite.edits = std::move(edits);
  rewrite.recode = recode;
  rewrite.text = *text;
  const PathFacts facts = taken.folder.factsOf(kConfigFileName);
  if (facts.linked) {
    rewrite.blocked = NoMend::SettingsLinked;
  } else if (taken.folder.judgeWrite(kConfigFileName).target != WriteTarget::Emptied) {
    rewrite.blocked = NoMend::SettingsLocked;
  } else if (facts.kind != PathKind::File || facts.size > kLargestSettings) {
    rewrite.blocked = NoMend::SettingsTooLarge;
  } else if (const std::optional<FreeName> kept =
                 firstFreeName(keptSettingsName, taken, rewrite.blocked)) {
    rewrite.keptAs = kept->name;
  }
}

// What --fix writes, in order: each copy and link that a mend makes and the rename, then
// config.dat as the mends leave it, so that config.dat never names a file that is not there.
std::vector<Action> fixPlanOf(const Prediction& prediction) {
  std::vector<Action> plan;
  for (const Finding& finding : prediction.findings) {
    if (!finding.mend.mends()) continue;
    for (const Action& action : finding.mend.actions) {
      if (!action.conversion.reused) plan.push_back(action);
    }
  }
  if (prediction.settings.done()) plan.push_back({ActionKind::RewriteSettings});
  return plan;
}

// The folder as --fix leaves it once config.dat holds `settings` and a file at `made` is made of
// `from`: a link to it, or, where `held` is given, its unpacked bytes. What its next round would
// see, seen without writing anything.
class MendedFolder final : public Folder {
 public:
  MendedFolder(const Folder& folder, ByteString settings, ByteString made, ByteString from,
               const ByteString* held)
      : folder_(folder),
        settings_(std::move(settings)),
        made_(std::move(made)),
        from_(std::move(from)),
        held_(held) {}

  PathFacts factsOf(std::string_view path) const override {
    PathFacts facts = folder_.factsOf(followed(path));
    if (path == kConfigFileName) facts.size = settings_.size();
    if (path == made_) {
      if (held_ != nullptr) {
        facts.size = held_->size();
      } else {
        facts.linked = true;
      }
    }
    return facts;
  }
  WriteJudgement judgeWrite(std::string_view path) const override {
    return folder_.judgeWrite(followed(path));
  }
  bool sameFile(std::string_view a, std::string_view b) const override {
    return folder_.sameFile(followed(a), followed(b));
  }
  OpenedFile openToRead(std::string_view path) const override {
    if (path == kConfigFileName) return {.held = std::string_view(settings_)};
    if (path == made_ && held_ != nullptr) return {.held = std::string_view(*held_)};
    return folder_.openToRead(followed(path));
  }
  std::string workingPath() const override { return folder_.workingPath(); }
  std::vector<std::string> namesIn(std::string_view path) const override {
    std::vector<std::string> names = folder_.namesIn(path);
    if (path.empty() && held_ != nullptr) names.push_back(made_);
    return names;
  }

 private:
  std::string_view followed(std::string_view path) const {
    return path == made_ ? std::string_view(from_) : path;
  }
  const Folder& folder_;
  ByteString settings_;
  ByteString made_;
  ByteString from_;
  const ByteString* held_;
};

Prediction predicted(const Folder& folder, const LineVisitor& alsoVisit, bool ahead);

// The most unpacked bytes held to look ahead: many times a dictionary, so that a small file that
// unpacks to gigabytes costs no more memory than a dictionary would. A larger one is unpacked in
// one round and converted in the next.
constexpr std::size_t kLargestLookedAhead = std::size_t{1} << 29;

// A dictionary that a link at a name without a space is to reach, or that is unpacked, where the
// next round would then convert that file into one of its own: that copy is made of the
// dictionary itself instead, as that round would make it, at the name it would take, and neither
// the link nor the unpacked file, so that one file is written in one round. Where the next round
// would write no copy of it, or could not, the link or the unpacked file stays.
// True where a copy took their place, after which config.dat's new text is to be made again.
bool convertAtOnce(Prediction& prediction, const TakenFiles& taken) {
  if (!prediction.settings.done()) return false;
  bool changed = false;
  for (Finding& finding : prediction.findings) {
    if (finding.mend.actions.empty()) continue;
    Action& made = finding.mend.actions.front();
    const bool unpack =
        made.kind == ActionKind::WriteCopy && made.conversion.unpack && !made.conversion.reused;
    if (made.kind != ActionKind::MakeLink && !unpack) continue;
    ByteString held;
    if (unpack) {
      const OpenedFile opened = taken.folder.openToRead(made.conversion.source);
      if (!isOpen(opened)) continue;
      Source source = sourceOf(opened);
      ConversionTally tally;
      const IoError error =
          convertFile(source, made.conversion, tally, [&](std::string_view bytes) {
            held.append(bytes);
            return held.size() <= kLargestLookedAhead;
          });
      if (error != 0 || !tally.whole() || held.size() > kLargestLookedAhead) continue;
    }
    const MendedFolder next(taken.folder, prediction.settings.text, made.conversion.copy,
                            made.conversion.source, unpack ? &held : nullptr);
    const Prediction ahead = predicted(next, {}, true);
    for (const Finding& seen : ahead.findings) {
      const Conversion* copy = seen.mend.copy();
      // A gzip inside the gzip is unpacked in a round of its own.
      if (copy == nullptr || seen.mend.blocked != NoMend::None || copy->reused || copy->unpack ||
          copy->source != made.conversion.copy) {
        continue;
      }
      for (SettingsEdit& edit : finding.mend.edits) {
        if (edit.bytes == made.conversion.copy) edit.bytes = copy->copy;
      }
      made = {ActionKind::WriteCopy,
              {made.conversion.source, copy->from, copy->brackets, copy->dropMark, copy->copy,
               false, unpack}};
      finding.mend.tried = seen.mend.tried;
      taken.claimed.push_back(copy->copy);
      changed = true;
      break;
    }
  }
  return changed;
}

// The mistakes found, with their mends, and what the next round would find after a link, unless
// this is already that look `ahead`.
void findMistakes(Prediction& prediction, const Folder& folder, bool ahead) {
  ClaimedNames claimed;
  const TakenFiles taken{folder, configOf(prediction), claimed, prediction.original};
  if (fileIn(prediction.plan, FileRole::Settings).step == FileStep::Read) {
    prediction.findings = settingsMistakes(prediction.plan.settings, taken);
  }
  if (isCounted(prediction)) {
    const bool text = prediction.kind == FileKind::Text;
    if (text) {
      dictionaryMistakes(prediction, taken);
      emptyCopyMistake(prediction, folder);
    } else {
      kindMistakes(prediction, taken);
    }
    outputMistakes(prediction, taken);
    writtenToInputMistakes(prediction);
    reportMistakes(prediction, folder);
    if (text) selectionMistakes(prediction);
  }
  failureMistakes(prediction, folder);
  patternHits(prediction);
  std::stable_sort(prediction.findings.begin(), prediction.findings.end(),
                   [](const Finding& a, const Finding& b) { return a.mistake < b.mistake; });
  notesOfCut(prediction, Mistake::PathWithSpace);
  notesOfCut(prediction, Mistake::NumberCutShort);
  // Tokens put in their order: what their places made of them follows from it.
  if (std::any_of(prediction.findings.begin(), prediction.findings.end(), [](const Finding& f) {
        return f.mistake == Mistake::TokensOutOfOrder && f.mend.mends();
      })) {
    notesOfCut(prediction, Mistake::TokensOutOfOrder);
  }
  settingsRewrite(prediction, taken);
  if (!ahead && convertAtOnce(prediction, taken)) {
    // config.dat as the changed edits leave it, the old one kept at the name it was to take.
    std::erase(taken.claimed, prediction.settings.keptAs);
    prediction.settings = {};
    settingsRewrite(prediction, taken);
  }
  prediction.fixPlan = fixPlanOf(prediction);
}

bool isNamed(const Prediction& prediction, Mistake mistake) {
  return std::any_of(prediction.findings.begin(), prediction.findings.end(),
                     [&](const Finding& finding) { return finding.mistake == mistake; });
}

// What every answer reads of the prediction as a whole: whether a file was left unread, which
// files the run writes over, and the check's status.
void conclude(Prediction& prediction) {
  prediction.leftUnread =
      isNamed(prediction, Mistake::InputLeftUnread) || isNamed(prediction, Mistake::WrittenToPipe);
  // A file that the run reads is written over; so is an output of the report's name, which the
  // run has just created or emptied.
  const WriteTarget report = writeOf(prediction, FileRole::Report).judgement.target;
  prediction.replaced[static_cast<std::size_t>(FileRole::Output)] =
      isNamed(prediction, Mistake::OutputIsDictionary) ||
      isNamed(prediction, Mistake::OutputIsSettings);
  prediction.replaced[static_cast<std::size_t>(FileRole::Report)] =
      isNamed(prediction, Mistake::ReportIsInput) ||
      (isNamed(prediction, Mistake::OutputIsReport) &&
       (report == WriteTarget::Created || report == WriteTarget::Emptied));
  if (prediction.plan.status != ExitStatus::Completed) {
    prediction.status = static_cast<int>(prediction.plan.status);
  } else {
    prediction.status = prediction.findings.empty() ? 0 : kMistakeFound;
  }
}

// The run predicted, and its next round looked at where a mend makes a link; where this is that
// look `ahead`, its findings only, unsaid.
Prediction predicted(const Folder& folder, const LineVisitor& alsoVisit, bool ahead) {
  Prediction prediction;
  const bool enough = runsWithinMemory([&] {
    prediction.plan = planRun(
        [&](const LineSeen& seen) {
          tallyLine(prediction.encoding, seen.line);
          if (seen.parsed != nullptr) tallyLayout(prediction.layout, seen.parsed->entry);
          tallyReach(prediction.reach, seen);
          if (alsoVisit) alsoVisit(seen);
        },
        [&](std::string_view path) { return folder.openToRead(path); });
    prediction.utf8 = judgeUtf8(prediction.encoding);
    prediction.mostlyUtf8 =
        prediction.utf8.lines > 0 && prediction.utf8.lines * 2 >= prediction.encoding.lines;
    if (isCounted(prediction)) {
      prediction.kind = kindOfFileAt(folder, configOf(prediction).inputPath);
    }
    if (prediction.plan.status == ExitStatus::Completed && isCounted(prediction)) {
      JudgedWrites steps{folder};
      writeRun(prediction.plan, steps);
      prediction.writes = steps.files;
      prediction.original = dictionaryOriginal(prediction, folder);
    }
    findMistakes(prediction, folder, ahead);
  });
  if (!enough) {
    // The check ran out of memory after the plan. What it found is given back, and only that is
    // named; a run that would get as far would most likely run out too.
    std::vector<Finding>().swap(prediction.findings);
    prediction.fixPlan.clear();
    prediction.settings = {};
    prediction.checkRanOutOfMemory = true;
    if (prediction.plan.status == ExitStatus::Completed) {
      prediction.plan.status = ExitStatus::OutOfMemory;
    }
    runsWithinMemory([&] { add(prediction, {Mistake::MemoryRunsOut}); });
  }
  conclude(prediction);
  if (!ahead) runsWithinMemory([&] { sayFindings(prediction); });
  return prediction;
}

}  // namespace

Prediction predictRun(const Folder& folder, const LineVisitor& alsoVisit) {
  return predicted(folder, alsoVisit, false);
}

}  // namespace dictsift
