/*
 * Converts text by way of UTF-16: the bytes are widened under the source code page, then narrowed
 * under the target one, and a failure in either step gives nothing. Each step calls the system
 * twice, first to measure the result and then to fill a buffer of that length.
 */
#include <windows.h>

#include "io/text_code.h"

// Windows converts text through its own code pages: EUC-JP is code page 20932.
namespace dictsift {
namespace {

constexpr UINT kEucJpCodePage = 20932;

UINT codePageOf(TextCode code) {
  return code == TextCode::EucJp ? kEucJpCodePage : CP_UTF8;
}

// ok tells a refused byte sequence from empty text, since both return an empty string. Empty text
// returns early because the system call fails on a size of 0.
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
  // Without WC_NO_BEST_FIT_CHARS, a character missing from the code page could turn into a similar
  // one while usedDefault stays FALSE.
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

std::optional<std::string> convertText(std::string_view text, TextCode from, TextCode to) {
  bool ok = false;
  const std::wstring wide = wideFrom(text, codePageOf(from), ok);
  if (!ok) return std::nullopt;
  return narrowFrom(wide, codePageOf(to));
}

}  // namespace dictsift
