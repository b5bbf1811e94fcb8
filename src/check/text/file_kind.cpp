#include "check/text/file_kind.h"

#include <algorithm>
#include <array>
#include <utility>

namespace dictsift {
namespace {

bool isAsciiSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// Whether text begins with prefix, ASCII letters in either case.
bool beginsFolded(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char p, char t) {
           const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
           return lower(p) == lower(t);
         });
}

// A web page begins, after a byte order mark and white space, with its document type or one of
// the elements that open a page.
bool isHtml(std::string_view head) {
  if (head.starts_with("\xEF\xBB\xBF")) head.remove_prefix(3);
  while (!head.empty() && isAsciiSpace(head.front())) head.remove_prefix(1);
  constexpr std::array<std::string_view, 3> kOpenings{"<!doctype html", "<html", "<head"};
  return std::any_of(kOpenings.begin(), kOpenings.end(),
                     [&](std::string_view opening) { return beginsFolded(head, opening); });
}

}  // namespace

FileKind fileKindOf(std::string_view head) {
  // The signatures that the formats' own descriptions give for their first bytes.
  static constexpr std::array<std::pair<std::string_view, FileKind>, 7> kSignatures{{
      {std::string_view("\x1F\x8B", 2), FileKind::Gzip},
      {std::string_view("PK\x03\x04", 4), FileKind::Zip},
      {std::string_view("PK\x05\x06", 4), FileKind::Zip},  // an empty archive
      {std::string_view("PK\x07\x08", 4), FileKind::Zip},  // an archive in parts
      {"%PDF-", FileKind::Pdf},
      {std::string_view("\x89PNG\r\n\x1A\n", 8), FileKind::Png},
      {std::string_view("\xFF\xD8\xFF", 3), FileKind::Jpeg},
  }};
  for (const auto& [signature, kind] : kSignatures) {
    if (head.starts_with(signature)) return kind;
  }
  return isHtml(head) ? FileKind::Html : FileKind::Text;
}

}  // namespace dictsift
