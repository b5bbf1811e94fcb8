#include "check/prediction.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "check/free_names.h"
#include "check/settings_mistakes.h"
#include "check/system/path_judgement.h"
#include "driver/run.h"
#include "io/file.h"
#include "output/run_report.h"

namespace dictsift {
namespace {

void add(Prediction& prediction, Finding finding) {
  prediction.findings.push_back(std::move(finding));
}

const RunConfig& configOf(const Prediction& prediction) {
  return prediction.plan.settings.config;
}

// The converted copy of the dictionary that mends its encoding or layout: into EUC-JP from
// `from`, the readings put in lenticular brackets when `brackets` holds, written at names found
// free (the copy, and a part first where the command needs one). Nothing, and why, when no
// command can write it.
std::optional<Conversion> dictionaryConversion(const Prediction& prediction, SourceEncoding from,
                                               bool brackets, NoMend& noMend,
                                               ClaimedNames& claimed) {
  const RunConfig& config = configOf(prediction);
  Conversion conversion{config.inputPath,
                        from,
                        brackets,
                        prediction.encoding.mark == EncodingMark::Utf8ByteOrderMark,
                        {},
                        {}};
  if (conversion.source.ends_with('\n')) {
    noMend = NoMend::NameNotCopied;
    return std::nullopt;
  }
  if (from == SourceEncoding::Utf8 && prediction.encoding.stopLines > 0) {
    noMend = NoMend::StopLines;
    return std::nullopt;
  }
  // UTF-8 text is turned into EUC-JP after sed has taken the mark and put the brackets in.
  const bool part = from == SourceEncoding::Utf8 && (brackets || conversion.dropMark);
  const std::optional<FreeName> names =
      firstFreeName([&](unsigned attempt) { return convertedName(config.inputPath, attempt); },
                    config, part, claimed, &noMend);
  if (!names) return std::nullopt;
  conversion.copy = names->name;
  conversion.part = names->part;
  return conversion;
}

// The dictionary's encoding and layout. A published dictionary in UTF-8 gets one conversion of
// both, and config.dat then names the copy.
void dictionaryMistakes(Prediction& prediction, ClaimedNames& claimed) {
  const EncodingTally& tally = prediction.encoding;
  const Utf8Judgement utf8 = judgeUtf8(tally);
  const bool published = looksPublished(prediction.layout);
  const bool mostlyUtf8 = utf8.lines > 0 && utf8.lines * 2 >= tally.lines;
  if (tally.mark != EncodingMark::None) {
    Finding finding{Mistake::DictionaryMark};
    if (tally.mark == EncodingMark::Utf16ByteOrderMark) {
      finding.conversion =
          dictionaryConversion(prediction, SourceEncoding::Utf16, false, finding.noMend, claimed);
    } else if (!published && !mostlyUtf8) {
      // Text in EUC-JP behind a UTF-8 mark: a copy without the mark. The conversion of a
      // published or UTF-8 dictionary leaves the mark out as it goes.
      finding.conversion =
          dictionaryConversion(prediction, SourceEncoding::EucJp, false, finding.noMend, claimed);
    }
    add(prediction, std::move(finding));
  }
  if (utf8.lines > 0) {
    Finding finding{Mistake::DictionaryUtf8};
    if (mostlyUtf8 && !published) {
      finding.conversion =
          dictionaryConversion(prediction, SourceEncoding::Utf8, false, finding.noMend, claimed);
    }
    add(prediction, std::move(finding));
  }
  if (tally.foreignLines > 0) add(prediction, {Mistake::DictionaryNotEucJp});
  if (published) {
    Finding finding{Mistake::PublishedLayout};
    // Text behind a UTF-16 mark is converted as UTF-16 first: the layout is told after that.
    if (tally.mark != EncodingMark::Utf16ByteOrderMark) {
      finding.conversion = dictionaryConversion(
          prediction, mostlyUtf8 ? SourceEncoding::Utf8 : SourceEncoding::EucJp, true,
          finding.noMend, claimed);
    }
    if (finding.conversion) {
      RunConfig settings = configOf(prediction);
      settings.inputPath = finding.conversion->copy;
      finding.settings = newSettings(settings, finding.noMend, claimed);
    }
    add(prediction, std::move(finding));
  }
}

// An empty dictionary named as the converted copy of a file beside it that is not empty: a
// conversion that did not run leaves one behind.
void emptyCopyMistake(Prediction& prediction) {
  const std::string_view path = configOf(prediction).inputPath;
  if (prediction.encoding.lines != 0 || !path.ends_with(".euc")) return;
  const std::string_view stem = path.substr(0, path.size() - 4);
  constexpr std::string_view kConverted = ".converted";
  const ByteString original =
      stem.ends_with(kConverted)
          ? ByteString(stem.substr(0, stem.size() - kConverted.size())) + ".euc"
          : ByteString(stem);
  if (original.empty() || original.ends_with('/')) return;
  const OpenedFile opened = openForReadingUnlessSpecial(original);
  if (opened.file && regularFileSize(opened.file) > 0) {
    Finding finding{Mistake::EmptyCopy};
    finding.original = original;
    add(prediction, std::move(finding));
  }
}

// The output names a file that the run reads, or the report.
void outputMistakes(Prediction& prediction) {
  const RunConfig& config = configOf(prediction);
  const std::string_view path = config.outputPath;
  if (path == "-") add(prediction, {Mistake::OutputIsDash});
  if (writeOf(prediction, FileRole::Output).judgement.target == WriteTarget::Emptied) {
    const std::optional<FileId> dictionary = fileIdOf(config.inputPath);
    if (dictionary && fileIdOf(path) == dictionary) {
      add(prediction, {Mistake::OutputIsDictionary});
    } else if (sameFile(path, kConfigFileName)) {
      add(prediction, {Mistake::OutputIsSettings});
    }
  }
  if (sameFile(path, kReportFileName)) add(prediction, {Mistake::OutputIsReport});
}

// The output or report.euc leads to the standard input, which the run then writes over. A file
// the run does not reach is never judged so.
void writtenToInputMistakes(Prediction& prediction) {
  for (const FileRole role : {FileRole::Output, FileRole::Report}) {
    if (writeOf(prediction, role).judgement.target == WriteTarget::StandardInput) {
      add(prediction, {.mistake = Mistake::WrittenToInput, .file = role});
    }
  }
}

// report.euc is, under another name, a file that the run reads.
void reportMistakes(Prediction& prediction) {
  if (fileIn(prediction.plan, FileRole::Report).step == FileStep::NotReached) return;
  if (writeOf(prediction, FileRole::Report).judgement.target != WriteTarget::Emptied) return;
  for (const FileRole role : {FileRole::Dictionary, FileRole::Settings}) {
    if (sameFile(kReportFileName, pathOf(prediction.plan, role))) {
      add(prediction, {.mistake = Mistake::ReportIsInput, .file = role});
      return;
    }
  }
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

// Whatever makes the run fail is a mistake too: the file it stops at, or a lack of memory; and a
// file the check leaves unread, after which it cannot tell how the run goes.
void failureMistakes(Prediction& prediction) {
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
        // An editor that adds .txt to what it saves, the extension hidden from the user.
        constexpr std::string_view kSavedAsText = "config.dat.txt";
        if (*role == FileRole::Settings && fileIdOf(kSavedAsText)) {
          finding.original = ByteString(kSavedAsText);
        }
        add(prediction, std::move(finding));
        break;
      }
    }
  }
  if (prediction.plan.status == ExitStatus::OutOfMemory) add(prediction, {Mistake::MemoryRunsOut});
}

// The settings that a converted copy of a published dictionary asks for in config.dat take the
// pattern in EUC-JP too where that mends one in UTF-8, so that they mend both: the command for
// the pattern alone, printed first, leaves the paths as they are.
void settingsAfterConversion(Prediction& prediction) {
  const auto pattern = std::find_if(
      prediction.findings.begin(), prediction.findings.end(), [](const Finding& finding) {
        return finding.mistake == Mistake::PatternUtf8 && finding.settings;
      });
  if (pattern == prediction.findings.end()) return;
  for (Finding& finding : prediction.findings) {
    if (finding.mistake == Mistake::PublishedLayout && finding.settings) {
      finding.settings->config.glossPattern = pattern->settings->config.glossPattern;
    }
  }
}

void findMistakes(Prediction& prediction) {
  ClaimedNames claimed;
  if (fileIn(prediction.plan, FileRole::Settings).step == FileStep::Read) {
    prediction.findings = settingsMistakes(prediction.plan.settings, claimed);
  }
  if (isCounted(prediction)) {
    dictionaryMistakes(prediction, claimed);
    emptyCopyMistake(prediction);
    outputMistakes(prediction);
    writtenToInputMistakes(prediction);
    reportMistakes(prediction);
    selectionMistakes(prediction);
  }
  failureMistakes(prediction);
  settingsAfterConversion(prediction);
  std::stable_sort(prediction.findings.begin(), prediction.findings.end(),
                   [](const Finding& a, const Finding& b) { return a.mistake < b.mistake; });
}

}  // namespace

bool isLeftUnread(const Prediction& prediction) {
  return isNamed(prediction, Mistake::InputLeftUnread);
}

bool isNamed(const Prediction& prediction, Mistake mistake) {
  return std::any_of(prediction.findings.begin(), prediction.findings.end(),
                     [&](const Finding& finding) { return finding.mistake == mistake; });
}

Prediction predictRun(const LineVisitor& alsoVisit) {
  Prediction prediction;
  TextConverter fromUtf8(TextCode::Utf8, TextCode::EucJp);
  const bool enough = runsWithinMemory([&] {
    prediction.plan = planRun(
        [&](const LineSeen& seen) {
          tallyLine(prediction.encoding, seen.line, fromUtf8);
          if (seen.parsed != nullptr) tallyLayout(prediction.layout, seen.parsed->entry);
          tallyReach(prediction.reach, seen);
          if (alsoVisit) alsoVisit(seen);
        },
        SpecialFiles::LeaveUnread);
    if (prediction.plan.status == ExitStatus::Completed && isCounted(prediction)) {
      JudgedWrites steps;
      writeRun(prediction.plan, steps);
      prediction.writes = steps.files;
    }
    findMistakes(prediction);
  });
  if (!enough) {
    // The check ran out of memory after the plan. What it found is given back, and only that is
    // named; a run that would get as far would most likely run out too.
    std::vector<Finding>().swap(prediction.findings);
    prediction.checkRanOutOfMemory = true;
    if (prediction.plan.status == ExitStatus::Completed) {
      prediction.plan.status = ExitStatus::OutOfMemory;
    }
    runsWithinMemory([&] { add(prediction, {Mistake::MemoryRunsOut}); });
  }
  return prediction;
}

}  // namespace dictsift
