#include "check/system/table_text_code.h"
#include "check/system/text_code.h"

namespace dictsift {

// The browser's C library converts EUC-JP otherwise than glibc, so the page converts by the
// program's own tables, as dictsift-check does on Linux.

namespace {

// The forms are constant, and the same for every conversion: made once, on first use, rather than
// for each of the many short texts that are converted one by one.
const EucJpForms& forms() {
  static const EucJpForms made = eucJpForms();
  return made;
}

}  // namespace

TextConverter::TextConverter(TextCode from, TextCode to) : from_(from), to_(to) {}

TextConverter::~TextConverter() = default;

bool TextConverter::convert(std::string_view text, std::string& out) {
  return convertByTable(forms(), from_, to_, text, out);
}

}  // namespace dictsift
