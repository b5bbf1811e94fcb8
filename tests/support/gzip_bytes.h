#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace dictsift::support {

// text compressed with gzip, as one member; files packed one after another are members added.
std::string gzipped(std::string_view text);

// The text that gzip data of one member holds, unpacked at once; nothing where the data is not
// one whole member and no more.
std::optional<std::string> gunzipped(std::string_view data);

}  // namespace dictsift::support
