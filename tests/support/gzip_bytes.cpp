/*
 * Packs and unpacks gzip data in memory with zlib, throwing when zlib cannot be set up or packing
 * does not finish, but returning nothing for data that does not unpack whole.
 */
#include "support/gzip_bytes.h"

#include <zlib.h>

#include <stdexcept>

namespace dictsift::support {

std::string gzipped(std::string_view text) {
  z_stream stream{};
  if (deflateInit2(&stream, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("deflateInit2");
  }
  // Room for the worst case, so that the single Z_FINISH call below can end the stream.
  std::string out(deflateBound(&stream, static_cast<uLong>(text.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&stream, Z_FINISH);
  out.resize(out.size() - stream.avail_out);
  deflateEnd(&stream);
  if (result != Z_STREAM_END) throw std::runtime_error("deflate");
  return out;
}

std::optional<std::string> gunzipped(std::string_view data) {
  z_stream stream{};
  if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) throw std::runtime_error("inflateInit2");
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  std::string text;
  int result = Z_OK;
  while (result == Z_OK) {
    char block[4096];
    stream.next_out = reinterpret_cast<Bytef*>(block);
    stream.avail_out = sizeof block;
    result = inflate(&stream, Z_FINISH);
    text.append(block, sizeof block - stream.avail_out);
    // Under Z_FINISH a full block also gives Z_BUF_ERROR: 10000 bytes come out as 4096, 4096 and
    // 1808. Cut-off data leaves room in the block, which ends the loop.
    if (result == Z_BUF_ERROR && stream.avail_out == 0) result = Z_OK;  // more to come out
  }
  const bool whole = result == Z_STREAM_END && stream.avail_in == 0;
  inflateEnd(&stream);
  if (!whole) return std::nullopt;
  return text;
}

}  // namespace dictsift::support
