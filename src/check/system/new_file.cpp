/*
 * Moves unfinished files between owners, builds and parses the names of temporaries, and compares
 * a file's content with expected bytes. temporaryNameFor and temporaryOf are two halves of one
 * format and must change together: removeLeftovers relies on the parser to recognise what an ended
 * process left. A NewFile that goes out of scope unfinished is dropped by its destructor.
 */
#include "check/system/new_file.h"

#include <cstdint>
#include <string>
#include <utility>

#include "check/system/temporary_names.h"

// What every system's new file shares; the system calls are in new_file_posix.cpp and
// new_file_windows.cpp.
namespace dictsift {

// The source is left at -1, so that its destructor does not close the descriptor now held here.
WorkFolder::WorkFolder(WorkFolder&& other) noexcept
    : descriptor(std::exchange(other.descriptor, -1)), error(other.error) {}

NewFile::NewFile(NewFile&& other) noexcept
    : file(std::move(other.file)),
      folder(other.folder),
      name(std::move(other.name)),
      temporary(std::move(other.temporary)),
      reserved(std::move(other.reserved)),
      ways(other.ways),
      pendingSlot(std::exchange(other.pendingSlot, -1)),
      leftBehind(std::move(other.leftBehind)) {
  // A moved-from string may still hold its text, and the source's destructor would then remove
  // names that now belong to this object.
  other.temporary.clear();
  other.reserved.clear();
}

NewFile::~NewFile() {
  dropNewFile(*this);
}

bool holdsBytes(const File& file, std::string_view bytes) {
  Source source{&file};
  std::size_t at = 0;
  bool same = true;
  const IoError error = readBlocks(source, UINT64_MAX, kBlockBytes, [&](std::string_view block) {
    // While all earlier blocks matched, at is no more than bytes.size(), so the subtraction cannot
    // wrap.
    same = block.size() <= bytes.size() - at && bytes.substr(at, block.size()) == block;
    at += block.size();
    return same;
  });
  // The last test catches a shorter file: "abc" against "abcd" matches its block but ends with at
  // 3, not 4.
  return error == 0 && same && at == bytes.size();
}

std::string temporaryNameFor(std::string_view prefix, unsigned long process, unsigned serial,
                             unsigned attempt, std::string_view name) {
  constexpr std::size_t kLongestName = 255;
  std::string made = std::string(prefix) + "dictsift-" + std::to_string(process) + "-" +
                     std::to_string(serial) + "-" + std::to_string(attempt);
  constexpr std::string_view kEnd = ".part";
  // A name that would pass the limit is left out whole, never cut, since a cut one could name
  // another file.
  if (!name.empty() && made.size() + 1 + name.size() + kEnd.size() <= kLongestName) {
    made.append("-").append(name);
  }
  return made.append(kEnd);
}

std::optional<TemporaryOf> temporaryOf(std::string_view prefix, std::string_view entry) {
  const std::string start = std::string(prefix) + "dictsift-";
  constexpr std::string_view kEnd = ".part";
  if (!entry.starts_with(start) || !entry.ends_with(kEnd)) return std::nullopt;
  // The start ends in '-', which kEnd does not contain, so the two cannot overlap and the length
  // cannot wrap.
  std::string_view rest = entry.substr(start.size(), entry.size() - start.size() - kEnd.size());
  // The process, the serial and the attempt: numbers, each ended by '-' but the last, which the
  // name follows where there is one.
  TemporaryOf of;
  for (int number = 0; number < 3; ++number) {
    std::size_t digits = 0;
    while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') ++digits;
    if (digits == 0 || digits > 10) return std::nullopt;
    if (number == 0) of.process = std::stoul(std::string(rest.substr(0, digits)));
    rest.remove_prefix(digits);
    if (rest.empty() && number == 2) return of;
    if (rest.empty() || rest.front() != '-') return std::nullopt;
    rest.remove_prefix(1);
  }
  if (rest.empty()) return std::nullopt;
  // What is left is taken whole, dashes included: ".dictsift-12-0-1-a-b.part" gives process 12 and
  // name "a-b".
  of.name = std::string(rest);
  return of;
}

NewFileError writeNewFile(NewFile& made, std::string_view bytes) {
  std::size_t written = 0;
  if (const IoError error = writeAll(made.file, bytes, {}, written)) {
    return {NewFileStep::Write, error};
  }
  return {};
}

}  // namespace dictsift
