#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "check/analysis/free_names.h"
#include "check/analysis/prediction.h"
#include "check/answer/answer.h"
#include "check/command/check_command.h"
#include "check/system/disk_folder.h"
#include "check/text/text_code.h"
#include "check/words/render.h"
#include "check/words/said.h"
#include "driver/command_line.h"
#include "io/console.h"
#include "io/file.h"

namespace {

// A number as config.dat or the page gives it; false for any other text.
template <class Number>
bool readNumber(std::string_view typed, Number& number) {
  const char* end = typed.data() + typed.size();
  const auto [stop, error] = std::from_chars(typed.data(), end, number);
  return !typed.empty() && error == std::errc() && stop == end;
}

void print(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
}

// The display of the check: the terminal's encoding, as dictsift-check takes it.
dictsift::Display checkDisplay() {
  dictsift::useTerminalEncoding();
  return dictsift::Display{dictsift::terminalIsUtf8(), dictsift::commandsArePosix()};
}

// `unpacked ORIGINAL DICTIONARY PACKED-BYTES BYTES`: the check's words for a dictionary that the
// page unpacked from gzip; status 2 for a size that is no count.
int sayUnpacked(const std::vector<std::string_view>& arguments) {
  std::uint64_t packed = 0;
  std::uint64_t size = 0;
  if (!readNumber(arguments[2], packed) || !readNumber(arguments[3], size)) return 2;
  dictsift::Said said(dictsift::Row::UnpackedByPage);
  said.with(dictsift::Fact::original, arguments[0])
      .with(dictsift::Fact::first, packed)
      .with(dictsift::Fact::dictionary, arguments[1])
      .with(dictsift::Fact::count, size);
  print(stdout, dictsift::rendered(said, checkDisplay()) + "\n");
  return 0;
}

// `reach`: what the answer of dictsift-check says of the rule's reach in the working folder (for
// rule 100 with a pattern beyond ASCII, where the headwords and readings hold it), said even when
// the check names a mistake; nothing where it says nothing of it.
int sayReach() {
  const dictsift::DiskFolder folder;
  const dictsift::Prediction prediction = dictsift::predictRun(folder);
  print(stdout, dictsift::reachText(prediction, dictsift::ReachShown::InAnswer, checkDisplay()));
  return 0;
}

}  // namespace

// The page's one program, called again and again in the same module: its first argument names
// which of the two programs runs (dictsift or dictsift-check), and the rest are that program's
// own; or it is one of the page's own questions:
//   list-name RULE   the name that dictsift-check gives the list RULE keeps (verbs.euc for 1),
//                    so that the page names its output as the check does;
//   euc-jp TEXT      TEXT, typed in UTF-8, converted to EUC-JP by the check's own tables, for the
//                    pattern that config.dat holds; status 1, and nothing, for a character that
//                    EUC-JP lacks;
//   unpacked ORIGINAL DICTIONARY PACKED-BYTES BYTES   what the page unpacked, in the check's words;
//   reach            what the check says of where the pattern is found, whatever its status.
// The module outlives each call, so what a call printed is flushed before it returns.
int main(int argc, char** argv) {
  const std::vector<std::string> typed = dictsift::commandArguments(argc, argv);
  const std::string_view program = typed.empty() ? std::string_view() : typed.front();
  const std::vector<std::string_view> arguments(typed.begin() + (typed.empty() ? 0 : 1),
                                                typed.end());
  int status = 2;
  std::int32_t rule = 0;
  if (program == "dictsift") {
    dictsift::failWritesInsteadOfSignals();
    status = dictsift::runDictsiftCommand(arguments, DICTSIFT_VERSION);
  } else if (program == "dictsift-check") {
    status = dictsift::runCheckCommand(arguments, DICTSIFT_VERSION, checkDisplay());
  } else if (program == "list-name" && arguments.size() == 1 && readNumber(arguments[0], rule)) {
    print(stdout, dictsift::listName(rule, 0));
    status = 0;
  } else if (program == "euc-jp" && arguments.size() == 1) {
    const std::optional<std::string> converted =
        dictsift::convertText(arguments[0], dictsift::TextCode::Utf8, dictsift::TextCode::EucJp);
    if (converted) print(stdout, *converted);
    status = converted ? 0 : 1;
  } else if (program == "unpacked" && arguments.size() == 4) {
    status = sayUnpacked(arguments);
  } else if (program == "reach" && arguments.empty()) {
    status = sayReach();
  } else {
    std::fputs(
        "The first argument names the program, dictsift or dictsift-check, or one of the page's "
        "questions: list-name RULE, euc-jp TEXT, unpacked ORIGINAL DICTIONARY PACKED-BYTES BYTES, "
        "reach.\n",
        stderr);
  }
  std::fflush(stdout);
  std::fflush(stderr);
  return status;
}
