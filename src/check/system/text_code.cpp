#include "check/system/text_code.h"

namespace dictsift {

std::optional<std::string> convertText(std::string_view text, TextCode from, TextCode to) {
  TextConverter converter(from, to);
  std::string converted;
  if (!converter.convert(text, converted)) return std::nullopt;
  return converted;
}

}  // namespace dictsift
