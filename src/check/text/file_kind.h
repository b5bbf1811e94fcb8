#pragma once

#include <cstddef>
#include <string_view>

// What kind of file a file is, told by its first bytes, as a file manager tells it: the kinds a
// dictionary's download may turn out to be instead of the dictionary's text.
namespace dictsift {

enum class FileKind {
  Text,  // none of the kinds below: read as text
  Gzip,  // data compressed with gzip, as the dictionaries are published
  Zip,   // a zip archive
  Pdf,   // a PDF document
  Png,   // a PNG image
  Jpeg,  // a JPEG image
  Html,  // a web page, saved in place of the file it offered
};

// How many first bytes of a file tell its kind.
inline constexpr std::size_t kKindBytes = 512;

// The kind of a file that begins with head (its first kKindBytes bytes, or all of a shorter one).
FileKind fileKindOf(std::string_view head);

}  // namespace dictsift
