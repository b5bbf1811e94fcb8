#include <windows.h>

#include "check/system/text_code.h"

// Windows converts text through its own code pages: EUC-JP is code page 20932. UTF-16 is its
// own wide text, taken here as it is, in the byte order its mark gives.
namespace dictsift {
namespace {

constexpr UINT kEucJpCodePage = 20932;

UINT codePageOf(TextCode code) {
  return code == TextCode::EucJp ? kEucJpCodePage : CP_UTF8;
}

// UTF-16 text as wide text: in the byte order its mark gives, the mark left out; big-endian
// without one. Nothing for an odd number of bytes.
std::optional<std::wstring> wideFromUtf16(std::string_view text) {
  if (text.size() % 2 != 0) return std::nullopt;
  bool bigEndian = true;
  if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) {
    bigEndian = text[0] == '\xFE';
    text.remove_prefix(2);
  }
  std::wstring wide(text.size() / 2, L'\0');
  for (std::size_t i = 0; i < wide.size(); ++i) {
    const auto first = static_cast<unsigned char>(text[2 * i]);
    const auto second = static_cast<unsigned char>(text[2 * i + 1]);
    wide[i] = static_cast<wchar_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
  }
  return wide;
}

std::optional<std::wstring> wideFrom(std::string_view text, TextCode from) {
  if (from == TextCode::Utf16) return wideFromUtf16(text);
  if (text.empty()) return std::wstring();
  const UINT codePage = codePageOf(from);
  const int size = static_cast<int>(text.size());
  const int length =
      ::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
  if (length <= 0) return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), size, wide.data(), length);
  return wide;
}

bool narrowFrom(const std::wstring& wide, UINT codePage, std::string& out) {
  if (wide.empty()) return true;
  const int size = static_cast<int>(wide.size());
  // UTF-8 takes no default character; any other code page must use none.
  BOOL usedDefault = FALSE;
  const DWORD flags = codePage == CP_UTF8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
  BOOL* usedDefaultOut = codePage == CP_UTF8 ? nullptr : &usedDefault;
  const int length = ::WideCharToMultiByte(codePage, flags, wide.data(), size, nullptr, 0, nullptr,
                                           usedDefaultOut);
  if (length <= 0 || usedDefault) return false;
  const std::size_t start = out.size();
  out.resize(start + static_cast<std::size_t>(length));
  ::WideCharToMultiByte(codePage, flags, wide.data(), size, out.data() + start, length, nullptr,
                        usedDefaultOut);
  if (usedDefault) {
    out.resize(start);
    return false;
  }
  return true;
}

}  // namespace

TextConverter::TextConverter(TextCode from, TextCode to) : from_(from), to_(to) {}

TextConverter::~TextConverter() = default;

bool TextConverter::convert(std::string_view text, std::string& out) {
  const std::optional<std::wstring> wide = wideFrom(text, from_);
  return wide && to_ != TextCode::Utf16 && narrowFrom(*wide, codePageOf(to_), out);
}

}  // namespace dictsift
