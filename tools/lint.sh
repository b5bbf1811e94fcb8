#!/usr/bin/env bash
# Static checks of every C++ file: clang-format with the committed .clang-format must change
# nothing, and clang-tidy with the committed .clang-tidy must find nothing, over each source
# that the `lint` configure preset compiles (the tool, the tests, the fuzz targets and the
# benchmarks), and over the sources that only the Windows build compiles; headers are checked
# through the sources that include them.
# Usage: tools/lint.sh   (needs clang, clang-format and clang-tidy, whose package has run-clang-tidy,
#        and for the Windows sources the MinGW-w64 cross compiler)
set -euo pipefail
cd "$(dirname "$0")/.."

# Tracked files and new ones not yet added, but nothing that .gitignore leaves out.
mapfile -t cxx_files < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h')
echo "== clang-format: ${#cxx_files[@]} files"
clang-format --dry-run --Werror "${cxx_files[@]}"

cmake --preset lint >/dev/null
echo "== clang-tidy"
# With pipefail, the status is run-clang-tidy's: the filter never fails.
run-clang-tidy -quiet -p build/lint "^$PWD/(src|tests|fuzz|bench)/" 2>&1 |
  { grep -v -e ' warnings\? generated\.$' -e '^Suppressed [0-9]* warnings' \
      -e '^Use -header-filter=' || true; }

# The sources that only the Windows build compiles, through the MinGW-w64 compile commands, with
# clang told the target and the cross compiler's C++ headers; skipped where MinGW-w64 is missing.
mingw=x86_64-w64-mingw32-g++-posix
if command -v "$mingw" >/dev/null; then
  cmake --preset windows >/dev/null
  mapfile -t windows_files < <(git ls-files --cached --others --exclude-standard -- 'src/*_windows.cpp')
  echo "== clang-tidy, Windows: ${#windows_files[@]} files"
  tidy_args=(-quiet -p build/windows --extra-arg=--target=x86_64-w64-mingw32
             --extra-arg=-Wno-unknown-warning-option --extra-arg=-nostdinc++)
  while read -r folder; do
    tidy_args+=("--extra-arg=-isystem$folder")
  done < <(echo | "$mingw" -std=c++20 -E -x c++ - -v 2>&1 |
             sed -n '/search starts here:/,/End of search list/p' | grep '^ /.*c++')
  for file in "${windows_files[@]}"; do
    clang-tidy "${tidy_args[@]}" "$file" 2>&1 |
      { grep -v -e ' warnings\? generated\.$' -e '^Suppressed [0-9]* warnings' \
          -e '^Use -header-filter=' || true; }
  done
else
  echo "== clang-tidy, Windows: skipped, $mingw is missing"
fi
