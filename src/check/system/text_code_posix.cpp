#include <iconv.h>

#include <cerrno>
#include <string>

#include "check/system/text_code.h"

namespace dictsift {
namespace {

const char* iconvName(TextCode code) {
  switch (code) {
    case TextCode::EucJp:
      return "EUC-JP";
    case TextCode::Utf16:
      return "UTF-16";
    case TextCode::Utf8:
      break;
  }
  return "UTF-8";
}

// iconv_open and iconv report a failure as (iconv_t)-1 and (size_t)-1.
const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);  // NOLINT(performance-no-int-to-ptr)

}  // namespace

TextConverter::TextConverter(TextCode from, TextCode to) : from_(from), to_(to) {
  iconv_t converter = ::iconv_open(iconvName(to), iconvName(from));
  if (converter != kNoConverter) handle_ = converter;
}

TextConverter::~TextConverter() {
  if (handle_ != nullptr) ::iconv_close(static_cast<iconv_t>(handle_));
}

bool TextConverter::convert(std::string_view text, std::string& out) {
  if (handle_ == nullptr) return false;
  const auto converter = static_cast<iconv_t>(handle_);
  // Each text starts afresh: a UTF-16 one is read by its own byte order mark.
  ::iconv(converter, nullptr, nullptr, nullptr, nullptr);
  const std::size_t start = out.size();
  char* in = const_cast<char*>(text.data());  // iconv takes char**, and only reads through it
  std::size_t inLeft = text.size();
  // Room for as many bytes as the text and half again, which holds any text these encodings
  // convert between but UTF-16's pairs; more is made only where it runs out.
  std::size_t done = start;
  out.resize(start + text.size() + text.size() / 2 + 16);
  for (;;) {
    char* to = out.data() + done;
    std::size_t toLeft = out.size() - done;
    const std::size_t result = ::iconv(converter, &in, &inLeft, &to, &toLeft);
    done = out.size() - toLeft;
    if (result != static_cast<std::size_t>(-1) && inLeft == 0) break;
    if (result == static_cast<std::size_t>(-1) && errno == E2BIG) {
      out.resize(out.size() + inLeft * 2 + 16);
      continue;
    }
    out.resize(start);
    return false;
  }
  out.resize(done);
  return true;
}

}  // namespace dictsift
