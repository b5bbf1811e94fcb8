#include <windows.h>
// shellapi.h needs windows.h first.
#include <shellapi.h>

#include <string>

#include "io/console.h"

// The console is set to UTF-8 where there is one, and the arguments are taken as the wide text
// the system holds, in UTF-8.
namespace dictsift {
namespace {

// An argument in UTF-8; empty when it holds no valid UTF-16.
std::string utf8From(const wchar_t* wide) {
  const int length =
      ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide, -1, nullptr, 0, nullptr, nullptr);
  if (length <= 1) return {};
  std::string narrow(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide, -1, narrow.data(), length, nullptr,
                        nullptr);
  narrow.pop_back();  // the closing 0x00
  return narrow;
}

}  // namespace

void useTerminalEncoding() {
  ::SetConsoleOutputCP(CP_UTF8);
}

bool terminalIsUtf8() {
  return ::GetConsoleOutputCP() == CP_UTF8;
}

bool argumentsAreUtf8() {
  return true;
}

bool commandsArePosix() {
  return false;
}

std::vector<std::string> commandArguments(int /*argc*/, char** /*argv*/) {
  int count = 0;
  LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  for (int i = 1; wide != nullptr && i < count; ++i) arguments.push_back(utf8From(wide[i]));
  ::LocalFree(wide);
  return arguments;
}

}  // namespace dictsift
