#include "check/check_command.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "check/answer.h"
#include "check/cards.h"
#include "check/command_words.h"
#include "check/encoding.h"
#include "check/fix.h"
#include "check/fix_words.h"
#include "check/options.h"
#include "check/prediction.h"
#include "check/reach_words.h"
#include "check/system/manual_place.h"
#include "check/system/path_judgement.h"
#include "check/text/text_code.h"
#include "check/why.h"
#include "check/why_words.h"
#include "io/console.h"
#include "io/file.h"

namespace dictsift {
namespace {

void print(std::FILE* stream, const std::string& text) {
  writeText(stream, text);
}

std::string workingFolder() {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::current_path(error);
  return error ? "." : folder.string();
}

// Makes folder the working one; false, with a message, when it cannot be entered.
bool enterFolder(std::string_view folder, const Display& display) {
  const std::filesystem::path path{std::string(folder)};
  std::error_code error;
  if (std::filesystem::exists(path, error) && !std::filesystem::is_directory(path, error)) {
    print(stderr, notAFolderText(folder, display));
    return false;
  }
  std::filesystem::current_path(path, error);
  if (error) print(stderr, folderErrorText(folder, error.message(), display));
  return !error;
}

// The word as typed, in EUC-JP: converted from UTF-8, or taken as its bytes.
std::optional<ByteString> wordInEucJp(std::string_view typed) {
  if (!argumentsAreUtf8()) return ByteString(typed);
  return convertText(typed, TextCode::Utf8, TextCode::EucJp);
}

int why(const ByteString& word, const Display& display) {
  WhyAnswer answer;
  answer.word = word;
  const Prediction prediction = predictRun(gatherWhy(answer));
  const bool read = isCounted(prediction);
  print(stdout, (read ? whyText(answer, prediction, display) + "\n" : std::string()) +
                    outcomeText(prediction, AnswerShown::Part, display) + "\n");
  return checkStatus(prediction);
}

// The lines are printed as the plan reads them, in blocks, so that a long list needs no memory;
// as flash cards, they alone, the answer's words going to the standard error.
int listMissed(const Display& display, bool cards) {
  constexpr std::size_t kBlockBytes = 1 << 16;
  std::string block;
  bool headShown = false;
  CardMaker maker;
  const auto head = [&](const RunConfig& config) {
    if (!headShown && !cards) block += missedHeadText(config, display);
    headShown = true;
  };
  if (cards) writeBytesAsTheyAre(stdout);
  const Prediction prediction = predictRun([&](const LineSeen& seen) {
    if (seen.config != nullptr) head(*seen.config);
    if (const std::optional<MissCause> cause = missCause(seen)) {
      if (cards) {
        appendCard(seen.line, maker, block);
      } else {
        block += missedLineText(seen, *cause, display);
      }
      if (block.size() >= kBlockBytes) print(stdout, std::exchange(block, {}));
    }
  });
  if (cards) {
    print(stdout, block);
    if (checkStatus(prediction) != 0) {
      print(stderr, outcomeText(prediction, AnswerShown::Part, display) + "\n");
    }
    return checkStatus(prediction);
  }
  const RunConfig& config = prediction.plan.settings.config;
  if (isCounted(prediction)) {
    head(config);
    if (hasWordTag(config.rule)) {
      if (missedCount(prediction.reach) == 0) block += "  none\n";
      block += "\n" + reachText(prediction, display, ReachShown::AfterMissed) +
               dictionaryMistakesText(prediction, pathText(config.inputPath, display));
    }
    block += "\n";
  }
  print(stdout, block + outcomeText(prediction, AnswerShown::Part, display) + "\n");
  return checkStatus(prediction);
}

// Where a standard stream goes into a file that the check reads (config.dat, the dictionary, and
// for --show the output), which its own writes would make grow as it is read: which stream, and
// the file's path.
struct StreamIntoInput {
  OutputStream stream;
  ByteString path;
};

std::optional<StreamIntoInput> streamIntoInput(bool readsOutput,
                                               const RunConfig* config = nullptr) {
  const std::optional<FileId> output = fileIdOfStream(OutputStream::Output);
  const std::optional<FileId> error = fileIdOfStream(OutputStream::Error);
  if (!output && !error) return std::nullopt;
  std::vector<ByteString> read{ByteString(kConfigFileName)};
  if (config != nullptr) {
    read.push_back(config->inputPath);
  } else if (const OpenedFile file = openForReadingUnlessSpecial(kConfigFileName); file.file) {
    const SettingsFile settings = readRunConfig(file.file);
    read.push_back(settings.config.inputPath);
    if (readsOutput) read.push_back(settings.config.outputPath);
  }
  for (const ByteString& path : read) {
    const std::optional<FileId> id = fileIdOf(path);
    if (!id) continue;
    if (id == output) return StreamIntoInput{OutputStream::Output, path};
    if (id == error) return StreamIntoInput{OutputStream::Error, path};
  }
  return std::nullopt;
}

// Says that nothing is written for a stream into a file the check reads, on a stream that goes
// elsewhere, where one does.
int refuseStreamIntoInput(const StreamIntoInput& into, const Display& display) {
  const bool error = into.stream == OutputStream::Error;
  const std::optional<FileId> other =
      fileIdOfStream(error ? OutputStream::Output : OutputStream::Error);
  if (!other || other != fileIdOf(into.path)) {
    print(error ? stdout : stderr, streamIntoInputText(error, into.path, display));
  }
  return static_cast<int>(ExitStatus::FileError);
}

// Mends what the check names, plans again on what that leaves and mends what that shows, until
// nothing more can be mended; the check's status for the folder as it is left, or 1 when a file
// could not be read or written, 2 when memory ran out while a copy was made.
int fix(const Display& display) {
  // A write past the file-size limit fails, and the file is removed, rather than the process
  // ending with a part of it left behind; a signal removes what is unfinished.
  failWritesInsteadOfSignals();
  removeUnfinishedFilesOnSignals();
  const WorkFolder folder = openWorkFolder();
  // Each round mends what the one before made visible: the dictionary behind a path once the
  // path is mended, the settings in config.dat once it is renamed.
  constexpr int kRounds = 8;
  Prediction prediction = predictRun();
  std::string said;
  bool wrote = false;
  bool failed = false;
  bool outOfMemory = false;
  for (int round = 0; round < kRounds && !failed; ++round) {
    // A round that mended config.dat may read another dictionary.
    if (const std::optional<StreamIntoInput> into =
            streamIntoInput(false, &prediction.plan.settings.config)) {
      return refuseStreamIntoInput(*into, display);
    }
    const SettingsRename rename = renameSavedSettings(prediction, folder);
    if (!rename.from.empty()) {
      said += renameText(rename, display);
      failed = rename.error != 0;
    } else {
      if (!prediction.fixWrites) break;
      const std::vector<FixResult> results = writeMends(prediction, folder);
      said += fixText(results, prediction, display);
      const auto any = [&](auto test) { return std::any_of(results.begin(), results.end(), test); };
      failed = any([](const FixResult& result) { return result.failed(); });
      outOfMemory = any([](const FixResult& result) { return result.outOfMemory; });
    }
    wrote = true;
    if (!failed) prediction = predictRun();
  }
  if (failed) {
    const ExitStatus status = outOfMemory ? ExitStatus::OutOfMemory : ExitStatus::FileError;
    print(stdout, said + "\n" + fixFailedText(status) + "\n");
    return static_cast<int>(status);
  }
  if (!wrote) said = nothingToWriteText(prediction);
  // Rounds enough for every mend there is; should one be left, another --fix goes on.
  if (prediction.fixWrites) said += stoppedText();
  print(stdout, said + (said.ends_with("\n\n") ? "" : "\n") +
                    mistakesText(prediction, "Mistakes left:", display) + "\n" +
                    outcomeText(prediction, AnswerShown::Fix, display) + "\n");
  return checkStatus(prediction);
}

// The output that config.dat names, each line as text for this terminal with its line end as the
// terminal's, and nothing else, so that it can be sent on to a file. It is read in blocks and
// shown in pieces that end after an ASCII byte, where no EUC-JP character can be cut, so that a
// long list needs no memory.
int showOutput(const Display& display, bool cards) {
  const OpenedFile settingsFile = openForReadingUnlessSpecial(kConfigFileName);
  const SettingsFile settings =
      settingsFile.file ? readRunConfig(settingsFile.file) : SettingsFile{};
  const ByteString& path = settings.config.outputPath;
  if (!settingsFile.file || settings.error != 0 || path.empty()) {
    print(stderr, showNoSettingsText());
    return static_cast<int>(ExitStatus::FileError);
  }
  if (path == "-") {
    print(stderr, showDashText());
    return static_cast<int>(ExitStatus::FileError);
  }
  const OpenedFile output = openForReadingUnlessSpecial(path);
  if (output.special != SpecialFile::None) {
    print(stderr, showSpecialFileText(path, display));
    return static_cast<int>(ExitStatus::FileError);
  }
  if (!output.file) {
    print(stderr, showNoFileText(path, output.error, display));
    return static_cast<int>(ExitStatus::FileError);
  }
  constexpr std::size_t kBlockBytes = 1 << 16;
  std::string block(kBlockBytes, '\0');
  // No further than the file's size as it was opened: bytes written into it meanwhile (by a pipe
  // that leads back into it) are not shown, so that nothing can keep it growing for ever.
  std::uint64_t left = regularFileSize(output.file);
  std::string pending;  // bytes read and not yet shown
  std::string shown;
  CardMaker maker;
  if (cards) writeBytesAsTheyAre(stdout);
  const auto show = [&](std::string_view bytes) {
    std::size_t start = 0;
    for (std::size_t end = bytes.find('\n'); end != std::string_view::npos;
         start = end + 1, end = bytes.find('\n', start)) {
      std::string_view line = bytes.substr(start, end - start);
      if (cards) {
        appendCard(line, maker, shown);
        continue;
      }
      if (line.ends_with('\r')) line.remove_suffix(1);
      shown += shownText(line, '\0', display) + "\n";
    }
    return start;
  };
  for (;;) {
    const ReadResult read =
        readSome(output.file, block.data(),
                 static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), left)));
    left -= read.count;
    if (read.error != 0) {
      print(stdout, shown);
      print(stderr, showNoFileText(path, read.error, display));
      return static_cast<int>(ExitStatus::FileError);
    }
    if (read.count == 0) break;
    pending.append(block, 0, read.count);
    pending.erase(0, show(pending));
    if (pending.size() >= kBlockBytes && !cards) {
      // A line longer than a block is shown in pieces, each cut after a whole character, the
      // last few bytes kept for the next so that a character is always read whole; a card needs
      // its line whole.
      std::size_t cut = 0;
      std::size_t before = 0;  // the cut one character earlier
      while (cut + 3 <= pending.size()) {
        before = cut;
        cut += std::max<std::size_t>(1, eucJpCharLength(pending, cut));
      }
      // The next piece must not begin with EF BB BF, which would be shown as a byte order mark:
      // where what is left could begin so, the cut falls a character earlier.
      const std::string_view rest = std::string_view(pending).substr(cut, 3);
      if (!rest.empty() && std::string_view("\xEF\xBB\xBF").starts_with(rest)) cut = before;
      shown += shownText(std::string_view(pending).substr(0, cut), '\0', display);
      pending.erase(0, cut);
    }
    if (shown.size() >= kBlockBytes) print(stdout, std::exchange(shown, {}));
  }
  if (!pending.empty()) show(pending + "\n");
  print(stdout, shown);
  return 0;
}

int check(const CheckCommand& command, const Display& typed) {
  // The commands printed for another folder go there first.
  Display display = typed;
  if (command.folder) display.commandFolder = std::string(*command.folder);
  std::optional<ByteString> word;
  if (command.action == CheckAction::Why) {
    word = wordInEucJp(command.word);
    if (!word) {
      print(stderr, wordErrorText(command.word));
      return kUsageError;
    }
  }
  if (command.folder && !enterFolder(*command.folder, display)) return kUsageError;
  if (const std::optional<StreamIntoInput> into =
          streamIntoInput(command.action == CheckAction::Show)) {
    return refuseStreamIntoInput(*into, display);
  }
  if (word) return why(*word, display);
  if (command.action == CheckAction::Missed) return listMissed(display, command.cards);
  if (command.action == CheckAction::Fix) return fix(display);
  if (command.action == CheckAction::Show) return showOutput(display, command.cards);
  const Prediction prediction = predictRun();
  print(stdout, predictionText(prediction, workingFolder(), display));
  return checkStatus(prediction);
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
      print(stdout, helpText(manualCommand("dictsift-check"), manualCommand("dictsift")));
      return 0;
    case CheckAction::Version:
      print(stdout, versionText(version));
      return 0;
    case CheckAction::Check:
    case CheckAction::Why:
    case CheckAction::Missed:
    case CheckAction::Fix:
    case CheckAction::Show:
    case CheckAction::Cards:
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
