#include <windows.h>
// shellapi.h needs windows.h first.
#include <shellapi.h>

#include "io/text_code.h"

// Windows converts text through its own code pages: EUC-JP is code page 20932. The console is
// set to UTF-8 where there is one, and the arguments are taken as the wide text the system
// holds, in UTF-8.
namespace dictsift {
namespace {

constexpr UINT kEucJpCodePage = 20932;

UINT codePageOf(TextCode code) {
  return code == TextCode::EucJp ? kEucJpCodePage : CP_UTF8;
}

std::wstring wideFrom(std::string_view text, UINT codePage, bool& ok) {
  ok = true;
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int length =
      ::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
  if (length <= 0) {
    ok = false;
    return {};
  }
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), size, wide.data(), length);
  return wide;
}

std::optional<std::string> narrowFrom(const std::wstring& wide, UINT codePage) {
  if (wide.empty()) return std::string();
  const int size = static_cast<int>(wide.size());
  // UTF-8 takes no default character; any other code page must use none.
  BOOL usedDefault = FALSE;
  const DWORD flags = codePage == CP_UTF8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
  BOOL* usedDefaultOut = codePage == CP_UTF8 ? nullptr : &usedDefault;
  const int length = ::WideCharToMultiByte(codePage, flags, wide.data(), size, nullptr, 0, nullptr,
                                           usedDefaultOut);
  if (length <= 0 || usedDefault) return std::nullopt;
  std::string narrow(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(codePage, flags, wide.data(), size, narrow.data(), length, nullptr,
                        usedDefaultOut);
  if (usedDefault) return std::nullopt;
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
  for (int i = 1; wide != nullptr && i < count; ++i) {
    arguments.push_back(narrowFrom(wide[i], CP_UTF8).value_or(std::string()));
  }
  ::LocalFree(wide);
  return arguments;
}

std::optional<std::string> convertText(std::string_view text, TextCode from, TextCode to) {
  bool ok = false;
  const std::wstring wide = wideFrom(text, codePageOf(from), ok);
  if (!ok) return std::nullopt;
  return narrowFrom(wide, codePageOf(to));
}

}  // namespace dictsift
