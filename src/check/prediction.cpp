#include "check/prediction.h"

#include <cerrno>
#include <new>
#include <stdexcept>
#include <string_view>

#include "check/messages.h"
#include "check/settings_text.h"
#include "driver/run_stages.h"
#include "index/selection_rules.h"
#include "io/file.h"
#include "output/run_report.h"

namespace dictsift {
namespace {

void add(Prediction& prediction, Mistake mistake, std::string text) {
  prediction.findings.push_back({mistake, std::move(text)});
}

// The run ends at this file with status 1.
void fail(Prediction& prediction, FilePlan& plan, Fate fate, int error) {
  plan.fate = fate;
  plan.error = error;
  prediction.status = ExitStatus::FileError;
}

// Why a path could not be opened: errno, but nothing for a path that is no file name.
int openError(std::string_view path) {
  return isFileName(path) ? errno : 0;
}

// errno after a read that failed; EIO should nothing have set it.
int readError() {
  return errno != 0 ? errno : EIO;
}

bool predictSettings(Prediction& prediction) {
  prediction.settings.path = kConfigFileName;
  const File file = openSettingsFile();
  if (!file) {
    fail(prediction, prediction.settings, Fate::CannotOpen, errno);
    return false;
  }
  const SettingsText text = peekSettingsText(file);
  errno = 0;
  prediction.config = readRunConfig(file);
  if (!prediction.config) {
    fail(prediction, prediction.settings, Fate::CannotRead, readError());
    return false;
  }
  prediction.settings.fate = Fate::Read;
  for (Finding& finding : settingsMistakes(text, *prediction.config)) {
    prediction.findings.push_back(std::move(finding));
  }
  return true;
}

void encodingMistakes(Prediction& prediction) {
  const EncodingTally& tally = prediction.encoding;
  const std::string_view path = prediction.dictionary.path;
  if (tally.mark != EncodingMark::None) {
    add(prediction, Mistake::DictionaryMark, dictionaryMarkText(path, tally.mark));
  }
  if (tally.utf8Lines > 0) {
    add(prediction, Mistake::DictionaryUtf8, dictionaryUtf8Text(path, tally));
  }
  if (tally.foreignLines > 0) {
    add(prediction, Mistake::DictionaryNotEucJp, dictionaryNotEucJpText(path, tally));
  }
}

// Reads and indexes the dictionary with the run's own stages, and checks its encoding on the way.
bool predictDictionary(Prediction& prediction, IndexedDictionary& indexed,
                       std::optional<FileId>& dictionaryId) {
  const RunConfig& config = *prediction.config;
  FilePlan& plan = prediction.dictionary;
  File file = openForReading(config.inputPath);
  if (!file) {
    fail(prediction, plan, Fate::CannotOpen, openError(config.inputPath));
    return false;
  }
  dictionaryId = fileIdOf(file);
  plan.fate = Fate::Read;
  errno = 0;
  const bool read = indexDictionary(file, config.keyField, indexed, [&](std::string_view line) {
    tallyLine(prediction.encoding, line);
  });
  plan.lines = prediction.encoding.lines;
  if (!read) {
    fail(prediction, plan, Fate::CannotRead, readError());
    return false;
  }
  closeFile(file);
  prediction.linesIn = indexed.linesIn;
  encodingMistakes(prediction);
  return true;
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
  if (plan.fate == Fate::Emptied && dictionaryId && fileIdOf(plan.path) == dictionaryId) {
    plan.fate = Fate::Replaced;
    add(prediction, Mistake::OutputIsDictionary, outputIsDictionaryText(plan.path));
  } else if (plan.fate == Fate::Emptied && sameFile(plan.path, kConfigFileName)) {
    plan.fate = Fate::Replaced;
    add(prediction, Mistake::OutputIsSettings, outputIsSettingsText());
  }
  if (sameFile(plan.path, kReportFileName)) {
    add(prediction, Mistake::OutputIsReport, outputIsReportText());
  }
}

void selectionMistakes(Prediction& prediction) {
  const RunConfig& config = *prediction.config;
  const bool meantForSubset = ruleForMode(config.selectMode) != SelectionRule::SelectAll &&
                              !(config.selectMode == 100 && config.glossPattern.empty());
  if (prediction.linesOut == 0) {
    add(prediction, Mistake::NoLinesOut,
        noLinesOutText(prediction.linesIn, config.selectMode, config.glossPattern));
  } else if (meantForSubset && prediction.linesOut == prediction.linesIn) {
    add(prediction, Mistake::EveryLineOut,
        everyLineOutText(prediction.linesIn, config.selectMode, config.glossPattern));
  }
}

// Selects with the run's own rules. The run opens the output before it selects, so the counts
// are found even when the output cannot be opened, to show every mistake at once.
void predictSelection(Prediction& prediction, const IndexedDictionary& indexed,
                      bool outputRefusesWrites) {
  const RunConfig& config = *prediction.config;
  Selection selection;
  selectEntries(indexed.index, config.selectMode, config.glossPattern, selection);
  prediction.counted = true;
  prediction.linesOut = selection.refs.size();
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
  if (plan.fate == Fate::Created || plan.fate == Fate::Emptied) {
    if (sameFile(prediction.output.path, kReportFileName)) plan.fate = Fate::Replaced;
  }
  prediction.reportWritten = prediction.status == ExitStatus::Completed;
}

void predictStages(Prediction& prediction) {
  prediction.report.path = kReportFileName;
  if (!predictSettings(prediction)) return;
  prediction.dictionary.path = prediction.config->inputPath;
  prediction.output.path = prediction.config->outputPath;
  IndexedDictionary indexed;
  std::optional<FileId> dictionaryId;
  if (!predictDictionary(prediction, indexed, dictionaryId)) return;
  const bool outputRefusesWrites = judgeWritten(prediction, prediction.output);
  outputMistakes(prediction, dictionaryId);
  predictSelection(prediction, indexed, outputRefusesWrites);
  if (prediction.status == ExitStatus::Completed) predictReport(prediction);
}

}  // namespace

Prediction predictRun() {
  Prediction prediction;
  try {
    predictStages(prediction);
  } catch (const std::bad_alloc&) {
    if (prediction.status == ExitStatus::Completed) prediction.status = ExitStatus::OutOfMemory;
  } catch (const std::length_error&) {
    if (prediction.status == ExitStatus::Completed) prediction.status = ExitStatus::OutOfMemory;
  }
  return prediction;
}

}  // namespace dictsift
