#include <iconv.h>

#include <string>

#include "io/text_code.h"

namespace dictsift {
namespace {

const char* iconvName(TextCode code) {
  return code == TextCode::EucJp ? "EUC-JP" : "UTF-8";
}

}  // namespace

std::optional<std::string> convertText(std::string_view text, TextCode from, TextCode to) {
  iconv_t converter = ::iconv_open(iconvName(to), iconvName(from));
  // iconv_open reports a failure as (iconv_t)-1.
  if (converter == reinterpret_cast<iconv_t>(-1)) {  // NOLINT(performance-no-int-to-ptr)
    return std::nullopt;
  }
  // A character takes at most 4 bytes in either encoding, and at least 1.
  std::string converted(4 * text.size(), '\0');
  std::string input(text);
  char* in = input.data();
  std::size_t inLeft = input.size();
  char* out = converted.data();
  std::size_t outLeft = converted.size();
  const std::size_t result = ::iconv(converter, &in, &inLeft, &out, &outLeft);
  ::iconv_close(converter);
  if (result == static_cast<std::size_t>(-1) || inLeft != 0) return std::nullopt;
  converted.resize(converted.size() - outLeft);
  return converted;
}

}  // namespace dictsift
