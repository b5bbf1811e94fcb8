#include "check/command/check_command.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "check/analysis/reach.h"
#include "check/analysis/sayings.h"
#include "check/analysis/tags.h"
#include "check/analysis/why.h"
#include "check/answer/answer.h"
#include "check/command/cards.h"
#include "check/command/options.h"
#include "check/command/show.h"
#include "check/command/usage.h"
#include "check/mend/mend.h"
#include "check/system/disk_folder.h"
#include "check/text/text_code.h"
#include "io/console.h"
#include "io/manual_place.h"

namespace dictsift {
namespace {

using F = Fact;

void print(std::FILE* stream, const std::string& text) {
  writeText(stream, text);
}

// The word as typed, in EUC-JP: UTF-8 text converted (where the terminal types UTF-8, any word
// that reads as UTF-8), EUC-JP text as it is; nothing for another, or for a character that
// EUC-JP cannot hold.
std::optional<ByteString> wordInEucJp(std::string_view typed) {
  const TextKind kind = textKind(typed);
  if (kind == TextKind::Utf8 || (argumentsAreUtf8() && isMultiByteUtf8(typed))) {
    return convertText(typed, TextCode::Utf8, TextCode::EucJp);
  }
  if (kind == TextKind::EucJp) return ByteString(typed);
  return std::nullopt;
}

// Where a standard stream goes into a file that the check reads (config.dat, the dictionary, and
// for --show the output), which its own writes would make grow as it is read: the stream, and
// the file's path.
struct StreamIntoInput {
  OutputStream stream;
  ByteString path;
};

std::optional<StreamIntoInput> streamIntoInput(const Folder& folder, bool readsOutput,
                                               const RunConfig* config = nullptr) {
  const std::optional<FileId> output = fileIdOfStream(OutputStream::Output);
  const std::optional<FileId> error = fileIdOfStream(OutputStream::Error);
  if (!output && !error) return std::nullopt;
  std::vector<ByteString> read{ByteString(kConfigFileName)};
  if (config != nullptr) {
    read.push_back(config->inputPath);
  } else if (const OpenedFile file = folder.openToRead(kConfigFileName); isOpen(file)) {
    Source source = sourceOf(file);
    const SettingsFile settings = readRunConfig(source);
    read.push_back(settings.config.inputPath);
    if (readsOutput) read.push_back(settings.config.outputPath);
  }
  for (const ByteString& path : read) {
    const PathFacts facts = folder.factsOf(path);
    if (facts.kind != PathKind::File) continue;
    if (facts.id == output) return StreamIntoInput{OutputStream::Output, path};
    if (facts.id == error) return StreamIntoInput{OutputStream::Error, path};
  }
  return std::nullopt;
}

// Says that nothing is written for a stream into a file the check reads, on a stream that goes
// elsewhere, where one does.
int refuseStreamIntoInput(const StreamIntoInput& into, const Folder& folder,
                          const Display& display) {
  const bool error = into.stream == OutputStream::Error;
  const std::optional<FileId> other =
      fileIdOfStream(error ? OutputStream::Output : OutputStream::Error);
  if (!other || *other != folder.factsOf(into.path).id) {
    print(error ? stdout : stderr,
          rendered(say(error ? Row::ErrorIntoInput : Row::OutputIntoInput, F::path, into.path),
                   display) +
              "\n");
  }
  return static_cast<int>(ExitStatus::FileError);
}

int why(const Folder& folder, const ByteString& word, const Display& display) {
  WhyAnswer answer;
  answer.word = word;
  const Prediction prediction = predictRun(folder, gatherWhy(answer));
  const bool read = isCounted(prediction);
  print(stdout, (read ? whyText(answer, prediction, display) + "\n" : std::string()) +
                    outcomeText(prediction, AnswerShown::Part, display) + "\n");
  return prediction.status;
}

// The lines are printed as the plan reads them, in blocks, so that a long list needs no memory;
// as flash cards, they alone, the answer's words going to the standard error.
int listMissed(const Folder& folder, const Display& display, const ListForm& form) {
  const bool cards = form.cards;
  std::string block;
  bool headShown = false;
  std::uint64_t listed = 0;
  CardMaker maker{.commonOnly = form.common};
  const auto head = [&](const RunConfig& config) {
    if (!headShown && !cards) {
      block += renderedLines(missedHeadOf(config, form.common), display);
      if (hasWordTag(config.rule)) block += "\n";
    }
    headShown = true;
  };
  if (cards) writeBytesAsTheyAre(stdout);
  if (cards && form.headers) block += deckHeaders();
  const Prediction prediction = predictRun(folder, [&](const LineSeen& seen) {
    if (seen.config != nullptr) head(*seen.config);
    if (const std::optional<MissCause> cause = missCause(seen)) {
      if (cards) {
        appendCard(seen.line, maker, block);
      } else if (!form.common || isCommonEntry(seen.parsed->entry)) {
        block += rendered(missedLineOf(seen, *cause), display) + "\n";
        ++listed;
      }
      if (block.size() >= kBlockBytes) print(stdout, std::exchange(block, {}));
    }
  });
  if (cards) {
    print(stdout, block);
    if (prediction.status != 0) {
      print(stderr, outcomeText(prediction, AnswerShown::Part, display) + "\n");
    }
    return prediction.status;
  }
  const RunConfig& config = configOf(prediction);
  if (isCounted(prediction)) {
    head(config);
    if (hasWordTag(config.rule)) {
      if (listed == 0) {
        block += rendered(Said(Row::NoneMissed), display) + "\n";
      }
      block += "\n" + reachText(prediction, ReachShown::AfterMissed, display) +
               readsOtherwiseText(prediction, display);
    }
    block += "\n";
  }
  print(stdout, block + outcomeText(prediction, AnswerShown::Part, display) + "\n");
  return prediction.status;
}

// What one round of --fix wrote, in words: each copy and link, config.dat's new text and where
// the old one is kept, or why a write failed.
std::string roundText(const std::vector<FixResult>& results, const Prediction& prediction,
                      const Display& display) {
  std::string text;
  for (const FixResult& result : results) {
    text += renderedLines(result.said, display);
    if (!result.left.empty()) text += renderedLines(result.left, display);
    if (result.failed()) continue;
    if (result.kind == ActionKind::RewriteSettings) {
      text += settingsLines(prediction.settings.text, display);
    } else if (result.kind == ActionKind::RenameSettings) {
      text += "\n";
    }
  }
  return text;
}

// Mends what the check names, plans again on what that leaves and mends what that shows, until
// nothing more can be mended; the check's status for the folder as it is left, or 1 when a file
// could not be read or written, 2 when memory ran out while a copy was made.
int fix(const Folder& folder, const Display& display) {
  // A write past the file-size limit fails, and the file is removed, rather than the process
  // ending with a part of it left behind; a signal removes what is unfinished.
  failWritesInsteadOfSignals();
  removeUnfinishedFilesOnSignals();
  const WorkFolder work = openWorkFolder();
  // What a --fix ended unawares left is gone before anything is planned, so that its names are
  // free again.
  std::string cleared;
  if (const std::vector<std::string> removed = removeLeftovers(work); !removed.empty()) {
    cleared = renderedLines(namingFiles(Row::RemovedLeftovers, removed), display);
  }
  // Each round mends what the one before made visible: the dictionary behind a path once the
  // path is mended, the settings in config.dat once it is renamed.
  constexpr int kRounds = 8;
  Prediction prediction = predictRun(folder);
  std::string said;
  bool wrote = false;
  bool failed = false;
  bool outOfMemory = false;
  bool leftOfFailed = false;  // the file that could not be written left something behind
  bool wouldUndo = false;
  // Every text config.dat has held, as read or as written: a round never writes one again, which
  // would undo a mend or go round for ever.
  std::vector<ByteString> held{prediction.plan.settings.text};
  for (int round = 0; round < kRounds && !failed; ++round) {
    // A round that mended config.dat may read another dictionary; the first was looked at as
    // the command began.
    if (const std::optional<StreamIntoInput> into =
            round > 0 ? streamIntoInput(folder, false, &configOf(prediction)) : std::nullopt) {
      return refuseStreamIntoInput(*into, folder, display);
    }
    if (prediction.fixPlan.empty()) break;
    wouldUndo = prediction.settings.done() &&
                std::find(held.begin(), held.end(), prediction.settings.text) != held.end();
    if (wouldUndo) break;
    const std::vector<FixResult> results = carryOut(prediction, folder, work);
    said += roundText(results, prediction, display);
    const auto any = [&](auto test) { return std::any_of(results.begin(), results.end(), test); };
    failed = any([](const FixResult& result) { return result.failed(); });
    outOfMemory = any([](const FixResult& result) { return result.outOfMemory; });
    leftOfFailed =
        any([](const FixResult& result) { return result.failed() && !result.leftBehind.empty(); });
    wrote = true;
    if (std::any_of(results.begin(), results.end(), [](const FixResult& result) {
          return result.kind == ActionKind::RewriteSettings && !result.failed();
        })) {
      held.push_back(prediction.settings.text);
    }
    if (!failed) {
      prediction = predictRun(folder);
      held.push_back(prediction.plan.settings.text);
    }
  }
  if (failed) {
    const ExitStatus status = outOfMemory ? ExitStatus::OutOfMemory : ExitStatus::FileError;
    print(stdout, cleared + said + "\n" +
                      rendered(say(leftOfFailed ? Row::FixFailedLeaving : Row::FixFailed, F::number,
                                   static_cast<int>(status)),
                               display) +
                      "\n");
    return static_cast<int>(status);
  }
  if (!wrote) {
    said = renderedLines(Said(prediction.findings.empty() ? Row::NothingToWrite : Row::MendsNone),
                         display);
  }
  // Rounds enough for every mend there is; should one be left, another --fix goes on.
  if (wouldUndo) {
    said += renderedLines(Said(Row::FixWouldUndo), display);
  } else if (!prediction.fixPlan.empty()) {
    said += renderedLines(Said(Row::FixStopped), display);
  }
  said = cleared + said;
  print(stdout, said + (said.ends_with("\n\n") ? "" : "\n") +
                    mistakesText(prediction, Row::MistakesLeft, display) + "\n" +
                    outcomeText(prediction, AnswerShown::Fix, display) + "\n");
  return prediction.status;
}

int check(const CheckCommand& command, const Display& typed) {
  // The commands printed for another folder go there first.
  Display display = typed;
  if (command.folder) display.commandFolder = std::string(*command.folder);
  std::optional<ByteString> word;
  if (command.action == CheckAction::Why) {
    word = wordInEucJp(command.word);
    if (!word) {
      print(stderr, rendered(say(textKind(command.word) == TextKind::Utf8 ? Row::WordNoEucJp
                                                                          : Row::WordNotUtf8,
                                 F::bytes, command.word),
                             display) +
                        "\n");
      return kUsageError;
    }
  }
  if (command.folder) {
    if (const IoError error = enterFolder(*command.folder)) {
      print(stderr,
            rendered(
                error == ENOTDIR
                    ? say(Row::NotAFolder, F::path, *command.folder)
                    : Said(Row::FolderError).with(F::path, *command.folder).with(F::error, error),
                display) +
                "\n");
      return kUsageError;
    }
  }
  const DiskFolder folder;
  if (const std::optional<StreamIntoInput> into =
          streamIntoInput(folder, command.action == CheckAction::Show)) {
    return refuseStreamIntoInput(*into, folder, display);
  }
  if (word) return why(folder, *word, display);
  ListForm form{.cards = command.cards, .common = command.common, .headers = command.cards};
  if (command.action == CheckAction::Missed) return listMissed(folder, display, form);
  if (command.action == CheckAction::Fix) return fix(folder, display);
  if (command.action == CheckAction::Show) {
    // The list, then what it misses: as cards, one deck behind one set of headers.
    const int shown = showOutput(folder, display, form);
    if (shown != 0 || !command.missedToo) return shown;
    form.headers = false;
    if (!command.cards) print(stdout, "\n");
    return listMissed(folder, display, form);
  }
  const Prediction prediction = predictRun(folder);
  print(stdout, answerText(prediction, folder.workingPath(), display));
  return prediction.status;
}

int runCommand(const std::vector<std::string_view>& arguments, std::string_view version,
               const Display& display) {
  const CheckCommand command = parseCheckArguments(arguments);
  if (command.wrong) {
    print(stderr, usageErrorText(command, display));
    return kUsageError;
  }
  switch (command.action) {
    case CheckAction::Help:
      print(stdout, helpText(manualPlace("dictsift-check"), manualPlace("dictsift")));
      return 0;
    case CheckAction::Version:
      print(stdout, rendered(say(Row::Version, F::name, version), display) + "\n");
      return 0;
    case CheckAction::Check:
    case CheckAction::Why:
    case CheckAction::Missed:
    case CheckAction::Fix:
    case CheckAction::Show:
    case CheckAction::Cards:
    case CheckAction::Common:
      break;
  }
  return check(command, display);
}

}  // namespace

int runCheckCommand(const std::vector<std::string_view>& arguments, std::string_view version,
                    const Display& display) {
  // A reader that goes (dictsift-check | head -1) or the file-size limit on the answer fails a
  // write rather than ending the process by a signal.
  failWritesInsteadOfSignals();
  const int status = runCommand(arguments, version, display);
  // An answer not written whole ends with a status of its own, as the run's output does.
  return std::ferror(stdout) != 0 ? static_cast<int>(ExitStatus::FileError) : status;
}

}  // namespace dictsift
