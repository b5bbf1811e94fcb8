#!/usr/bin/env bash
# Static checks of every C++ file: clang-format with the committed .clang-format must change
# nothing, and clang-tidy with the committed .clang-tidy must find nothing, over each source
# that the `lint` configure preset compiles (the tool, the tests, the fuzz targets and the
# benchmarks); headers are checked through the sources that include them.
# Usage: tools/lint.sh   (needs clang, clang-format and clang-tidy, whose package has run-clang-tidy)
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
