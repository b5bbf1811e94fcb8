#pragma once

#include <optional>
#include <string>
#include <string_view>

// The names that files take while they are made: each records the process that makes it and the
// name it is for, so that a later --fix can tell what a --fix that was killed left behind.
namespace dictsift {

// "<prefix>dictsift-<process>-<serial>-<attempt>-<name>.part"; without "-<name>" where the whole
// would pass the 255 bytes a name may take. The prefix is "." where that hides a file.
std::string temporaryNameFor(std::string_view prefix, unsigned long process, unsigned serial,
                             unsigned attempt, std::string_view name);

// What a name of that form records: the process, and the name it was for (empty where it records
// none); nothing for a name of another form.
struct TemporaryOf {
  unsigned long process = 0;
  std::string name{};
};
std::optional<TemporaryOf> temporaryOf(std::string_view prefix, std::string_view entry);

}  // namespace dictsift
