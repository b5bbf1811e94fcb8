/*
 * Judges writes without making them: open asks judgeWrite about the path, and writeLine only
 * counts lines. open must come before writeLine, as close clears current.
 */
#include "check/judged_writes.h"

#include <cerrno>

namespace dictsift {

IoError JudgedWrites::open(FileRole role, std::string_view path) {
  // Output has slot 0, any other role slot 1; judgedFile reads by the same rule.
  current = &files[role == FileRole::Output ? 0 : 1];
  current->judgement = judgeWrite(path);
  return current->judgement.target == WriteTarget::Fails ? current->judgement.error : 0;
}

IoError JudgedWrites::writeLine(std::string_view /*line*/) {
  if (current->judgement.refusesWrites) return ENOSPC;
  ++current->lines;
  return 0;
}

IoError JudgedWrites::close() {
  current = nullptr;
  return 0;
}

const JudgedFile& judgedFile(const std::array<JudgedFile, 2>& files, FileRole role) {
  return files[role == FileRole::Output ? 0 : 1];
}

}  // namespace dictsift
