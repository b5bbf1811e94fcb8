#include "check/prediction.h"

#include <algorithm>
#include <cerrno>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "check/messages.h"
#include "check/settings_mistakes.h"
#include "driver/run_plan.h"
#include "index/selection_rules.h"
#include "io/file.h"
#include "output/run_report.h"

namespace dictsift {
namespace {

void add(Prediction& prediction, Finding finding) {
  prediction.findings.push_back(std::move(finding));
}

// The run ends at this file with status 1.
void fail(Prediction& prediction, FilePlan& plan, Fate fate, int error) {
  plan.fate = fate;
  plan.error = error;
  prediction.status = ExitStatus::FileError;
}

// As many names as a converted copy tries before it takes the last one tried.
constexpr unsigned kCopyNamesTried = 100;

// Where a converted copy of the dictionary goes: the first of its names where no file is, not
// even a link, and that names none of the run's own files, so that the printed command writes
// over nothing and the run that reads the copy does not write over it.
ConvertedCopy convertedCopy(const Prediction& prediction) {
  const std::string_view path = prediction.dictionary.path;
  ConvertedCopy copy{.name = {},
                     .dropMark = prediction.encoding.mark == EncodingMark::Utf8ByteOrderMark};
  for (unsigned attempt = 0; attempt < kCopyNamesTried; ++attempt) {
    copy.name = convertedName(path, attempt);
    const WriteJudgement judgement = judgeWrite(copy.name);
    const bool free = judgement.target == WriteTarget::Created && judgement.linkTarget.empty();
    if (free && !sameFile(copy.name, prediction.output.path) &&
        !sameFile(copy.name, kReportFileName) && !sameFile(copy.name, kConfigFileName)) {
      break;
    }
  }
  return copy;
}

// The dictionary's encoding and layout. A published dictionary in UTF-8 gets one command that
// converts both.
void dictionaryMistakes(Prediction& prediction) {
  const EncodingTally& tally = prediction.encoding;
  const std::string_view path = prediction.dictionary.path;
  const bool published = looksPublished(prediction.layout);
  const bool mostlyUtf8 = tally.utf8Lines * 2 >= tally.lines && tally.utf8Lines > 0;
  const ConvertedCopy copy = convertedCopy(prediction);
  if (tally.mark != EncodingMark::None) add(prediction, dictionaryMark(path, tally.mark, copy));
  if (tally.utf8Lines > 0) add(prediction, dictionaryUtf8(path, tally, published, copy));
  if (tally.foreignLines > 0) add(prediction, dictionaryNotEucJp(path, tally));
  if (published) {
    add(prediction, publishedLayout(path, prediction.layout, mostlyUtf8, *prediction.config, copy));
  }
}

Fate fateOfWrite(WriteTarget target) {
  switch (target) {
    case WriteTarget::Created:
      return Fate::Created;
    case WriteTarget::Emptied:
      return Fate::Emptied;
    case WriteTarget::Device:
    case WriteTarget::StandardStream:
    case WriteTarget::NamedPipe:
      return Fate::WrittenTo;
    case WriteTarget::Fails:
      break;
  }
  return Fate::CannotOpen;
}

// Judges a file that the run opens for writing, as the plan's fate. True when the file is a
// device that fails every write, which only a write would show.
bool judgeWritten(Prediction& prediction, FilePlan& plan) {
  const WriteJudgement judgement = judgeWrite(plan.path);
  plan.target = judgement.target;
  plan.linkTarget = judgement.linkTarget;
  if (judgement.target == WriteTarget::Fails) {
    fail(prediction, plan, Fate::CannotOpen, judgement.error);
  } else {
    plan.fate = fateOfWrite(judgement.target);
  }
  return judgement.refusesWrites;
}

// The output names a file that the run reads, or the report.
void outputMistakes(Prediction& prediction, const std::optional<FileId>& dictionaryId) {
  FilePlan& plan = prediction.output;
  if (plan.path == "-") add(prediction, outputIsDash());
  if (plan.fate == Fate::Emptied && dictionaryId && fileIdOf(plan.path) == dictionaryId) {
    plan.fate = Fate::Replaced;
    add(prediction, outputIsDictionary(plan.path));
  } else if (plan.fate == Fate::Emptied && sameFile(plan.path, kConfigFileName)) {
    plan.fate = Fate::Replaced;
    add(prediction, outputIsSettings());
  }
  if (sameFile(plan.path, kReportFileName)) add(prediction, outputIsReport());
}

void selectionMistakes(Prediction& prediction) {
  const RunConfig& config = *prediction.config;
  const bool meantForSubset =
      ruleForMode(config.selectMode) != SelectionRule::SelectAll &&
      !(config.selectMode == kSelectGlossContainsMode && config.glossPattern.empty());
  if (prediction.linesOut == 0) {
    add(prediction, noLinesOut(prediction.linesIn, config.selectMode, config.glossPattern));
  } else if (meantForSubset && prediction.linesOut == prediction.linesIn) {
    add(prediction, everyLineOut(prediction.linesIn, config.selectMode, config.glossPattern));
  }
}

// The counts of the plan. The run opens the output before it writes, so they are found even
// when the output cannot be opened, to show every mistake at once.
void predictSelection(Prediction& prediction, const RunPlan& plan, bool outputRefusesWrites) {
  prediction.counted = true;
  prediction.linesOut = plan.selection.entries.size();
  prediction.output.lines = prediction.linesOut;
  selectionMistakes(prediction);
  if (prediction.status == ExitStatus::Completed && outputRefusesWrites &&
      prediction.linesOut > 0) {
    fail(prediction, prediction.output, Fate::CannotWrite, ENOSPC);
  }
}

void predictReport(Prediction& prediction) {
  FilePlan& plan = prediction.report;
  // The report's first line is written whatever the counts are.
  if (judgeWritten(prediction, plan)) fail(prediction, plan, Fate::CannotWrite, ENOSPC);
  if (plan.fate == Fate::Emptied) {
    // report.euc may be, under another name, a file that the run has read.
    for (const std::string_view read :
         {std::string_view(prediction.dictionary.path), std::string_view(kConfigFileName)}) {
      if (sameFile(kReportFileName, read)) {
        plan.fate = Fate::Replaced;
        add(prediction, reportIsInput(read));
        break;
      }
    }
  }
  if (plan.fate == Fate::Created || plan.fate == Fate::Emptied) {
    if (sameFile(prediction.output.path, kReportFileName)) plan.fate = Fate::Replaced;
  }
  prediction.reportWritten = prediction.status == ExitStatus::Completed;
}

// What the plan did with a file that it reads: true when it was read to its end.
bool readFile(Prediction& prediction, FilePlan& file, const FileInPlan& step) {
  switch (step.step) {
    case FileStep::CannotOpen:
      fail(prediction, file, Fate::CannotOpen, step.error);
      return false;
    case FileStep::CannotRead:
      fail(prediction, file, Fate::CannotRead, step.error);
      return false;
    case FileStep::Read:
    case FileStep::ToWrite:
      file.fate = Fate::Read;
      return true;
    case FileStep::NotReached:
      break;
  }
  return false;
}

void predictFromPlan(Prediction& prediction, const RunPlan& plan) {
  prediction.settings.path = kConfigFileName;
  prediction.report.path = kReportFileName;
  if (plan.status == ExitStatus::OutOfMemory) prediction.status = ExitStatus::OutOfMemory;
  if (!readFile(prediction, prediction.settings, fileIn(plan, FileRole::Settings))) return;
  prediction.config = plan.settings.config;
  for (Finding& finding : settingsMistakes(plan.settings)) {
    prediction.findings.push_back(std::move(finding));
  }
  prediction.dictionary.path = prediction.config->inputPath;
  prediction.output.path = prediction.config->outputPath;
  prediction.dictionary.lines = plan.linesRead;
  const bool read = readFile(prediction, prediction.dictionary, fileIn(plan, FileRole::Dictionary));
  if (!read || fileIn(plan, FileRole::Output).step != FileStep::ToWrite) return;
  prediction.linesIn = plan.linesIn;
  dictionaryMistakes(prediction);
  const bool outputRefusesWrites = judgeWritten(prediction, prediction.output);
  outputMistakes(prediction, fileIdOf(prediction.dictionary.path));
  predictSelection(prediction, plan, outputRefusesWrites);
  if (prediction.status == ExitStatus::Completed) predictReport(prediction);
}

}  // namespace

Prediction predictRun(const LineVisitor& alsoVisit) {
  Prediction prediction;
  try {
    prediction.plan = planRun([&](const LineSeen& seen) {
      tallyLine(prediction.encoding, seen.line);
      if (seen.parsed != nullptr) tallyLayout(prediction.layout, seen.parsed->entry);
      if (alsoVisit) alsoVisit(seen);
    });
    predictFromPlan(prediction, prediction.plan);
    std::stable_sort(prediction.findings.begin(), prediction.findings.end(),
                     [](const Finding& a, const Finding& b) { return a.mistake < b.mistake; });
  } catch (const std::bad_alloc&) {
    if (prediction.status == ExitStatus::Completed) prediction.status = ExitStatus::OutOfMemory;
  } catch (const std::length_error&) {
    if (prediction.status == ExitStatus::Completed) prediction.status = ExitStatus::OutOfMemory;
  }
  return prediction;
}

}  // namespace dictsift
