#pragma once

#include <functional>
#include <string_view>

#include "io/file.h"

// Data compressed with gzip, unpacked as it is read.
namespace dictsift {

// Why gzip data was not unpacked whole.
enum class UnpackFault {
  None,
  // Not one whole member: cut short, damaged, or with more after its end, as several files
  // packed one after another are (cat a.gz b.gz). A browser's own unpacking refuses all of
  // these alike, so the check tells them alike.
  Unreadable,
  NotBuilt,  // this build of the check unpacks nothing: in a browser, the page unpacks
};

struct Unpacked {
  IoError error = 0;  // why the source could not be read
  UnpackFault fault = UnpackFault::None;
};

// Whether this build unpacks gzip data.
bool unpacksGzip();

// Reads the gzip data of source to its end, in blocks, and hands what it unpacks to take, a block
// at a time; take stops it by giving false, which is no fault. Throws std::bad_alloc where the
// unpacking finds no memory.
Unpacked unpackGzip(Source& source, const std::function<bool(std::string_view bytes)>& take);

}  // namespace dictsift
