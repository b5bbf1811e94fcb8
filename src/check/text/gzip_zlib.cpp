#include <zlib.h>

#include <new>
#include <string>

#include "check/text/gzip.h"

namespace dictsift {

bool unpacksGzip() {
  return true;
}

Unpacked unpackGzip(Source& source, const std::function<bool(std::string_view bytes)>& take,
                    std::uint64_t largest) {
  z_stream stream{};
  // 16 over the window's bits: gzip's header and trailer, and no other wrapping.
  if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) throw std::bad_alloc();
  struct Ender {
    z_stream& stream;
    ~Ender() { inflateEnd(&stream); }
  } ender{stream};
  std::string out(kBlockBytes, '\0');
  Unpacked unpacked;
  bool ended = false;    // the member's trailer is read
  bool stopped = false;  // take said to stop
  std::uint64_t made = 0;
  unpacked.error = readBlocks(source, UINT64_MAX, kBlockBytes, [&](std::string_view bytes) {
    if (ended) {
      // Anything after the member: another member, or bytes that belong to none.
      unpacked.fault = UnpackFault::Unreadable;
      return false;
    }
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    // Until the block is taken and the last output left room: zlib may hold more than fits.
    do {
      stream.next_out = reinterpret_cast<Bytef*>(out.data());
      stream.avail_out = static_cast<uInt>(out.size());
      const int result = inflate(&stream, Z_NO_FLUSH);
      if (result == Z_MEM_ERROR) throw std::bad_alloc();
      if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR) {
        unpacked.fault = UnpackFault::Unreadable;
        return false;
      }
      const std::size_t piece = out.size() - stream.avail_out;
      made += piece;
      if (made > largest) {
        unpacked.fault = UnpackFault::TooLarge;
        return false;
      }
      if (piece > 0 && !take(std::string_view(out).substr(0, piece))) {
        stopped = true;
        return false;
      }
      ended = result == Z_STREAM_END;
    } while (!ended && (stream.avail_in > 0 || stream.avail_out == 0));
    if (ended && stream.avail_in > 0) {
      unpacked.fault = UnpackFault::Unreadable;
      return false;
    }
    return true;
  });
  if (unpacked.error == 0 && unpacked.fault == UnpackFault::None && !stopped && !ended) {
    unpacked.fault = UnpackFault::Unreadable;
  }
  return unpacked;
}

}  // namespace dictsift
