#include "check/check_command.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "check/answer.h"
#include "check/command_words.h"
#include "check/prediction.h"
#include "check/why.h"
#include "check/why_words.h"
#include "io/console.h"
#include "io/text_code.h"

namespace dictsift {
namespace {

enum class Action { Help, Version, Check, Wrong };

struct Command {
  Action action = Action::Check;
  std::optional<std::string_view> folder{};
  std::optional<std::string_view> why{};  // the word of --why
  std::string_view wrongArgument{};
};

// -h, --help and --version act at once; "--" ends the options; --why takes the next argument
// as its word; one folder at most.
Command parseArguments(const std::vector<std::string_view>& arguments) {
  Command command;
  bool options = true;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (options && (argument == "--help" || argument == "-h")) return {Action::Help};
    if (options && argument == "--version") return {Action::Version};
    if (options && argument == "--") {
      options = false;
    } else if (options && argument == "--why" && !command.why && i + 1 < arguments.size() &&
               !arguments[i + 1].empty()) {
      command.why = arguments[++i];
    } else if ((options && argument.starts_with('-') && argument != "-") || command.folder) {
      return {Action::Wrong, {}, {}, argument};
    } else {
      command.folder = argument;
    }
  }
  return command;
}

void print(std::FILE* stream, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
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

int check(const Command& command, const Display& typed) {
  // The commands printed for another folder go there first.
  Display display = typed;
  if (command.folder) display.commandFolder = std::string(*command.folder);
  std::optional<ByteString> word;
  if (command.why) {
    word = wordInEucJp(*command.why);
    if (!word) {
      print(stderr, wordErrorText(*command.why));
      return kUsageError;
    }
  }
  if (command.folder && !enterFolder(*command.folder, display)) return kUsageError;
  if (!word) {
    const Prediction prediction = predictRun();
    print(stdout, predictionText(prediction, workingFolder(), display));
    return checkStatus(prediction);
  }
  WhyAnswer answer;
  answer.word = *word;
  const Prediction prediction = predictRun(gatherWhy(answer));
  const bool read = isCounted(prediction);
  print(stdout, (read ? whyText(answer, prediction, display) + "\n" : std::string()) +
                    outcomeText(prediction, false, display) + "\n");
  return checkStatus(prediction);
}

}  // namespace

int runCheckCommand(const std::vector<std::string_view>& arguments, std::string_view version,
                    const Display& display) {
  const Command command = parseArguments(arguments);
  switch (command.action) {
    case Action::Help:
      print(stdout, helpText());
      return 0;
    case Action::Version:
      print(stdout, versionText(version));
      return 0;
    case Action::Wrong:
      print(stderr, usageErrorText(command.wrongArgument, display));
      return kUsageError;
    case Action::Check:
      break;
  }
  return check(command, display);
}

}  // namespace dictsift
