#include <langinfo.h>

#include <algorithm>
#include <clocale>
#include <cstring>

#include "io/console.h"

namespace dictsift {

void useTerminalEncoding() {
  std::setlocale(LC_CTYPE, "");
}

bool terminalIsUtf8() {
  const char* codeset = ::nl_langinfo(CODESET);
  return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

bool writeText(std::FILE* stream, std::string_view text) {
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size() &&
         std::fflush(stream) == 0;
}

void writeBytesAsTheyAre(std::FILE* /*stream*/) {}

bool isSystemHelpSwitch(std::string_view /*argument*/) {
  return false;
}

bool argumentsAreUtf8() {
  return terminalIsUtf8();
}

bool commandsArePosix() {
  return true;
}

std::vector<std::string> commandArguments(int argc, char** argv) {
  // With argc 0 both ends are argv and the list is empty; with argc 3 it holds argv[1] and
  // argv[2].
  return {argv + std::min(argc, 1), argv + argc};
}

}  // namespace dictsift
