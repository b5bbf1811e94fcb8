#include <windows.h>
// shellapi.h needs windows.h first.
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "io/console.h"

// Text goes to a console as wide characters, so that it shows right whatever the console's code
// page, which is left as the user set it; to a file or a pipe as UTF-8. The arguments are taken
// as the wide text the system holds, in UTF-8.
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

void useTerminalEncoding() {}

bool terminalIsUtf8() {
  return true;
}

bool writeText(std::FILE* stream, std::string_view text) {
  // The C runtime gives the stream's handle as an integer.
  const auto console = reinterpret_cast<HANDLE>(  // NOLINT(performance-no-int-to-ptr)
      ::_get_osfhandle(::_fileno(stream)));
  DWORD mode = 0;
  if (console == INVALID_HANDLE_VALUE || ::GetConsoleMode(console, &mode) == 0) {
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size() &&
           std::fflush(stream) == 0;
  }
  std::fflush(stream);
  // In pieces that an int counts, each cut after a whole UTF-8 character.
  constexpr std::size_t kPiece = 1 << 20;
  while (!text.empty()) {
    std::size_t size = std::min(text.size(), kPiece);
    while (size < text.size() && (static_cast<unsigned char>(text[size]) & 0xC0) == 0x80) --size;
    const auto narrow = static_cast<int>(size);
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), narrow, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), narrow, wide.data(), length);
    for (std::size_t done = 0; done < wide.size();) {
      DWORD written = 0;
      const auto count = static_cast<DWORD>(wide.size() - done);
      if (::WriteConsoleW(console, wide.data() + done, count, &written, nullptr) == 0 ||
          written == 0) {
        return false;
      }
      done += written;
    }
    text.remove_prefix(size);
  }
  return true;
}

void writeBytesAsTheyAre(std::FILE* stream) {
  std::fflush(stream);
  ::_setmode(::_fileno(stream), _O_BINARY);
}

bool isSystemHelpSwitch(std::string_view argument) {
  return argument == "/?";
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
