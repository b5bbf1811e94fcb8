#include "check/system/table_text_code.h"
#include "check/system/text_code.h"

namespace dictsift {

// The browser's C library converts EUC-JP otherwise than glibc, so the page converts by the
// program's own tables, as dictsift-check does on Linux.

TextConverter::TextConverter(TextCode from, TextCode to)
    : from_(from), to_(to), handle_(new EucJpForms(eucJpForms())) {}

TextConverter::~TextConverter() {
  delete static_cast<EucJpForms*>(handle_);
}

bool TextConverter::convert(std::string_view text, std::string& out) {
  return convertByTable(*static_cast<const EucJpForms*>(handle_), from_, to_, text, out);
}

}  // namespace dictsift
