/*
 * Plays the run's write steps without writing: open looks up the judgement of a file, and each
 * writeLine until close counts against it, so open must come first.
 */
#include "check/analysis/judged_writes.h"

#include <cerrno>

#include "output/line_writer.h"

namespace dictsift {

IoError JudgedWrites::open(FileRole role, std::string_view path) {
  current = &files[static_cast<std::size_t>(role)];
  current->judgement = folder.judgeWrite(path);
  return current->judgement.target == WriteTarget::Fails ? current->judgement.error : 0;
}

IoError JudgedWrites::writeLine(std::string_view line) {
  if (current->judgement.refusesWrites) return ENOSPC;
  const std::uint64_t bytes = current->bytes + line.size() + kLineEnd.size();
  // A total equal to the limit still fits; a refused line is not counted.
  if (bytes > current->judgement.sizeLimit) return EFBIG;
  current->bytes = bytes;
  ++current->lines;
  return 0;
}

IoError JudgedWrites::close() {
  current = nullptr;
  return 0;
}

}  // namespace dictsift
