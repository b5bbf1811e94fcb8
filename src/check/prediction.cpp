#include "check/prediction.h"

#include <algorithm>
#include <array>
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

constexpr std::array kRunFiles{FileRole::Settings, FileRole::Dictionary, FileRole::Output,
                               FileRole::Report};

// Where a converted copy of the dictionary goes: the first of its names where no file is, not
// even a link, and that names none of the run's own files, so that the printed command writes
// over nothing and the run that reads the copy does not write over it.
ConvertedCopy convertedCopy(const Prediction& prediction) {
  const RunPlan& plan = prediction.plan;
  ConvertedCopy copy{{}, prediction.encoding.mark == EncodingMark::Utf8ByteOrderMark};
  for (unsigned attempt = 0; attempt < kCopyNamesTried; ++attempt) {
    copy.name = convertedName(plan.settings.config.inputPath, attempt);
    const WriteJudgement judgement = judgeWrite(copy.name);
    const bool free = judgement.target == WriteTarget::Created && judgement.linkTarget.empty() &&
                      std::none_of(kRunFiles.begin(), kRunFiles.end(), [&](FileRole role) {
                        return sameFile(copy.name, pathOf(plan, role));
                      });
    if (free) break;
  }
  return copy;
}

// The dictionary's encoding and layout. A published dictionary in UTF-8 gets one conversion of
// both.
void dictionaryMistakes(Prediction& prediction) {
  const EncodingTally& tally = prediction.encoding;
  const Utf8Judgement utf8 = judgeUtf8(tally);
  const bool published = looksPublished(prediction.layout);
  const ByteString& path = configOf(prediction).inputPath;
  const bool mostlyUtf8 = utf8.lines > 0 && utf8.lines * 2 >= tally.lines;
  const bool utf16 = tally.mark == EncodingMark::Utf16ByteOrderMark;
  // The copy's name is looked for only where a command writes one.
  const std::optional<ConvertedCopy> copy =
      utf16 || published || mostlyUtf8 ? std::optional(convertedCopy(prediction)) : std::nullopt;
  if (tally.mark != EncodingMark::None) {
    Finding finding{Mistake::DictionaryMark};
    if (utf16) finding.conversion = Conversion{path, SourceEncoding::Utf16, false, *copy};
    add(prediction, std::move(finding));
  }
  if (utf8.lines > 0) {
    Finding finding{Mistake::DictionaryUtf8};
    if (mostlyUtf8 && !published) {
      finding.conversion = Conversion{path, SourceEncoding::Utf8, false, *copy};
    }
    add(prediction, std::move(finding));
  }
  if (tally.foreignLines > 0) add(prediction, {Mistake::DictionaryNotEucJp});
  if (published) {
    add(prediction,
        {.mistake = Mistake::PublishedLayout,
         .conversion = Conversion{path, mostlyUtf8 ? SourceEncoding::Utf8 : SourceEncoding::EucJp,
                                  true, *copy}});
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

// Whatever makes the run fail is a mistake too: the file it stops at, or a lack of memory.
void failureMistakes(Prediction& prediction) {
  if (const std::optional<FileRole> role = prediction.plan.stoppedAt) {
    switch (fileIn(prediction.plan, *role).step) {
      case FileStep::CannotRead:
        add(prediction, {.mistake = Mistake::FileCannotRead, .file = *role});
        break;
      case FileStep::CannotWrite:
        add(prediction, {.mistake = Mistake::FileCannotWrite, .file = *role});
        break;
      default:
        add(prediction, {.mistake = Mistake::FileCannotOpen, .file = *role});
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

bool isNamed(const Prediction& prediction, Mistake mistake) {
  return std::any_of(prediction.findings.begin(), prediction.findings.end(),
                     [&](const Finding& finding) { return finding.mistake == mistake; });
}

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
