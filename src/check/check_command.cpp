#include "check/check_command.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "check/messages.h"
#include "check/prediction.h"

namespace dictsift {
namespace {

enum class Action { Help, Version, Check, Wrong };

struct Command {
  Action action = Action::Check;
  std::optional<std::string_view> folder;
  std::string_view wrongArgument;
};

// --help and --version act at once; "--" ends the options; one folder at most.
Command parseArguments(const std::vector<std::string_view>& arguments) {
  Command command;
  bool options = true;
  for (const std::string_view argument : arguments) {
    if (options && argument == "--help") return {Action::Help, {}, {}};
    if (options && argument == "--version") return {Action::Version, {}, {}};
    if (options && argument == "--") {
      options = false;
    } else if ((options && argument.starts_with('-') && argument != "-") || command.folder) {
      return {Action::Wrong, {}, argument};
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

int check(std::optional<std::string_view> folder) {
  if (folder && ::chdir(std::string(*folder).c_str()) != 0) {
    print(stderr, folderErrorText(*folder, errno));
    return 1;
  }
  const Prediction prediction = predictRun();
  print(stdout, predictionText(prediction, workingFolder()));
  return static_cast<int>(prediction.status);
}

}  // namespace

int runCheckCommand(const std::vector<std::string_view>& arguments, std::string_view version) {
  const Command command = parseArguments(arguments);
  switch (command.action) {
    case Action::Help:
      print(stdout, helpText());
      return 0;
    case Action::Version:
      print(stdout, versionText(version));
      return 0;
    case Action::Wrong:
      print(stderr, usageErrorText(command.wrongArgument));
      return kUsageError;
    case Action::Check:
      break;
  }
  return check(command.folder);
}

}  // namespace dictsift
