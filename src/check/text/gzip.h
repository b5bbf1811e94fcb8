#pragma once

#include <cstdint>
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
  TooLarge,  // it unpacks to more than kLargestUnpacked bytes, which no dictionary holds
};

// The most bytes that gzip data is unpacked to: 4 GiB, many times the largest dictionary, so that
// a small file that unpacks without end is stopped there.
inline constexpr std::uint64_t kLargestUnpacked = std::uint64_t{1} << 32;

struct Unpacked {
  IoError error = 0;  // why the source could not be read
  UnpackFault fault = UnpackFault::None;
};

// Whether this build unpacks gzip data.
bool unpacksGzip();

// Reads the gzip data of source to its end, in blocks, and hands what it unpacks to take, a block
// at a time, up to `largest` bytes; take stops it by giving false, which is no fault. Throws
// std::bad_alloc where the unpacking finds no memory.
Unpacked unpackGzip(Source& source, const std::function<bool(std::string_view bytes)>& take,
                    std::uint64_t largest = kLargestUnpacked);

}  // namespace dictsift
