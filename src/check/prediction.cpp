#include "check/prediction.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "check/settings_mistakes.h"
#include "driver/run.h"
#include "io/path_judgement.h"
#include "output/run_report.h"

namespace dictsift {
namespace {

void add(Prediction& prediction, Finding finding) {
  prediction.findings.push_back(std::move(finding));
}

const RunConfig& configOf(const Prediction& prediction) {
  return prediction.plan.settings.config;
}

// As many names as a converted copy tries before it takes the last one tried.
constexpr unsigned kCopyNamesTried = 100;

// Where a converted copy of the dictionary goes: the first of its names where no file is, not
// even a link, and that names none of the run's own files, so that the printed command writes
// over nothing and the run that reads the copy does not write over it.
ConvertedCopy convertedCopy(const Prediction& prediction) {
  const std::string_view path = configOf(prediction).inputPath;
  ConvertedCopy copy{{}, prediction.encoding.mark == EncodingMark::Utf8ByteOrderMark};
  for (unsigned attempt = 0; attempt < kCopyNamesTried; ++attempt) {
    copy.name = convertedName(path, attempt);
    const WriteJudgement judgement = judgeWrite(copy.name);
    const bool free = judgement.target == WriteTarget::Created && judgement.linkTarget.empty();
    if (free && !sameFile(copy.name, configOf(prediction).outputPath) &&
        !sameFile(copy.name, kReportFileName) && !sameFile(copy.name, kConfigFileName)) {
      break;
    }
  }
  return copy;
}

// The dictionary's encoding and layout. A published dictionary in UTF-8 gets one conversion of
// both.
void dictionaryMistakes(Prediction& prediction) {
  const EncodingTally& tally = prediction.encoding;
  const Utf8Judgement utf8 = judgeUtf8(tally);
  const bool published = looksPublished(prediction.layout);
  if (tally.mark == EncodingMark::None && utf8.lines == 0 && tally.foreignLines == 0 &&
      !published) {
    return;
  }
  const ByteString& path = configOf(prediction).inputPath;
  const bool mostlyUtf8 = utf8.lines > 0 && utf8.lines * 2 >= tally.lines;
  const ConvertedCopy copy = convertedCopy(prediction);
  if (tally.mark != EncodingMark::None) {
    Finding finding{Mistake::DictionaryMark};
    if (tally.mark == EncodingMark::Utf16ByteOrderMark) {
      finding.conversion = Conversion{path, SourceEncoding::Utf16, false, copy};
    }
    add(prediction, std::move(finding));
  }
  if (utf8.lines > 0) {
    Finding finding{Mistake::DictionaryUtf8};
    if (mostlyUtf8 && !published) {
      finding.conversion = Conversion{path, SourceEncoding::Utf8, false, copy};
    }
    add(prediction, std::move(finding));
  }
  if (tally.foreignLines > 0) add(prediction, {Mistake::DictionaryNotEucJp});
  if (published) {
    add(prediction,
        {.mistake = Mistake::PublishedLayout,
         .conversion = Conversion{path, mostlyUtf8 ? SourceEncoding::Utf8 : SourceEncoding::EucJp,
                                  true, copy}});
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
      prediction.outputReplaced = true;
      add(prediction, {Mistake::OutputIsDictionary});
    } else if (sameFile(path, kConfigFileName)) {
      prediction.outputReplaced = true;
      add(prediction, {Mistake::OutputIsSettings});
    }
  }
  if (sameFile(path, kReportFileName)) add(prediction, {Mistake::OutputIsReport});
}

// report.euc is, under another name, a file that the run reads, or the output.
void reportMistakes(Prediction& prediction) {
  if (fileIn(prediction.plan, FileRole::Report).step == FileStep::NotReached) return;
  const RunConfig& config = configOf(prediction);
  const WriteTarget target = writeOf(prediction, FileRole::Report).judgement.target;
  if (target == WriteTarget::Emptied) {
    for (const auto& [role, path] :
         {std::pair{FileRole::Dictionary, std::string_view(config.inputPath)},
          std::pair{FileRole::Settings, kConfigFileName}}) {
      if (sameFile(kReportFileName, path)) {
        prediction.reportReplaced = true;
        add(prediction, {.mistake = Mistake::ReportIsInput, .file = role});
        break;
      }
    }
  }
  if ((target == WriteTarget::Created || target == WriteTarget::Emptied) &&
      sameFile(config.outputPath, kReportFileName)) {
    prediction.reportReplaced = true;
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

// Whatever makes the run fail is a mistake too: the file it stops at, or a lack of memory.
void failureMistakes(Prediction& prediction) {
  for (const FileRole role :
       {FileRole::Settings, FileRole::Dictionary, FileRole::Output, FileRole::Report}) {
    switch (fileIn(prediction.plan, role).step) {
      case FileStep::CannotOpen:
        add(prediction, {.mistake = Mistake::FileCannotOpen, .file = role});
        break;
      case FileStep::CannotRead:
        add(prediction, {.mistake = Mistake::FileCannotRead, .file = role});
        break;
      case FileStep::CannotWrite:
        add(prediction, {.mistake = Mistake::FileCannotWrite, .file = role});
        break;
      case FileStep::NotReached:
      case FileStep::Read:
      case FileStep::Written:
        break;
    }
  }
  if (prediction.plan.status == ExitStatus::OutOfMemory) add(prediction, {Mistake::MemoryRunsOut});
}

void findMistakes(Prediction& prediction) {
  if (fileIn(prediction.plan, FileRole::Settings).step == FileStep::Read) {
    prediction.findings = settingsMistakes(prediction.plan.settings);
  }
  if (isCounted(prediction)) {
    dictionaryMistakes(prediction);
    outputMistakes(prediction);
    reportMistakes(prediction);
    selectionMistakes(prediction);
  }
  failureMistakes(prediction);
  std::stable_sort(prediction.findings.begin(), prediction.findings.end(),
                   [](const Finding& a, const Finding& b) { return a.mistake < b.mistake; });
}

}  // namespace

std::string convertedName(std::string_view path, unsigned attempt) {
  constexpr std::string_view kEuc = ".euc";
  const std::string stem =
      path.ends_with(kEuc) ? std::string(path.substr(0, path.size() - kEuc.size())) + ".converted"
                           : std::string(path);
  if (attempt == 0) return stem + std::string(kEuc);
  return stem + "-" + std::to_string(attempt + 1) + std::string(kEuc);
}

Prediction predictRun(const LineVisitor& alsoVisit) {
  Prediction prediction;
  const bool enough = runsWithinMemory([&] {
    prediction.plan = planRun([&](const LineSeen& seen) {
      tallyLine(prediction.encoding, seen.line);
      if (seen.parsed != nullptr) tallyLayout(prediction.layout, seen.parsed->entry);
      if (alsoVisit) alsoVisit(seen);
    });
    if (prediction.plan.status == ExitStatus::Completed) {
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
