/*
 * Converts a whole text in one iconv call, with a converter opened and closed each time.
 */
#include "support/iconv_text.h"

#include <iconv.h>

#include <cstddef>

namespace dictsift::support {

std::optional<std::string> iconvText(std::string_view text, const char* from, const char* to) {
  const iconv_t converter = ::iconv_open(to, from);
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;  // NOLINT
  // Four bytes out for each byte in, plus 16 to spare: 3 bytes get 28.
  std::string out(text.size() * 4 + 16, '\0');
  char* in = const_cast<char*>(text.data());  // iconv takes char**, and only reads through it
  std::size_t inLeft = text.size();
  char* at = out.data();
  std::size_t outLeft = out.size();
  const std::size_t result = ::iconv(converter, &in, &inLeft, &at, &outLeft);
  ::iconv_close(converter);
  // A result above zero counts inexact conversions, which are accepted.
  if (result == static_cast<std::size_t>(-1) || inLeft != 0) return std::nullopt;
  out.resize(out.size() - outLeft);
  return out;
}

}  // namespace dictsift::support
