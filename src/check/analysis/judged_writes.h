#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "check/folder/folder.h"
#include "driver/run_plan.h"
#include "io/file.h"

namespace dictsift {

// What the run's write steps would meet at the output or the report.
struct JudgedFile {
  WriteJudgement judgement;  // what opening it would do
  std::uint64_t lines = 0;   // the lines written to it
  std::uint64_t bytes = 0;   // the bytes those lines take, with their line ends
};

// The steps of writing a run (WriteSteps), taken on a judgement of each file that writes
// nothing: an open fails where judgeWrite says it would, and a write fails on a device that
// refuses every write or past the file-size limit of a regular file; nothing else can be
// foreseen.
struct JudgedWrites {
  const Folder& folder;
  std::array<JudgedFile, 4> files{};  // by FileRole: the output and the report are judged
  JudgedFile* current = nullptr;

  IoError open(FileRole role, std::string_view path);
  IoError writeLine(std::string_view line);
  IoError close();
};

}  // namespace dictsift
