#pragma once

#include <string>
#include <string_view>

namespace dictsift::support {

// text compressed with gzip, as one member; files packed one after another are members added.
std::string gzipped(std::string_view text);

}  // namespace dictsift::support
