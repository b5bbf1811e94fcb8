/*
 * Refuses all gzip data, leaving the source unread and take uncalled.
 */
#include "check/text/gzip.h"

namespace dictsift {

bool unpacksGzip() {
  return false;
}

Unpacked unpackGzip(Source& /*source*/, const std::function<bool(std::string_view bytes)>& /*take*/,
                    std::uint64_t /*largest*/) {
  // The error stays 0, so only fault tells of the refusal.
  return {.fault = UnpackFault::NotBuilt};
}

}  // namespace dictsift
