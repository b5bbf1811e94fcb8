#!/usr/bin/env bash
# Fuzzes every target of the fuzz build for a bounded time after replaying its seed corpus.
# New inputs go to a scratch corpus under the build folder, never into fuzz/corpus; a crash is
# saved under build/fuzz/artifacts/ and ends the script with a failure.
# Usage: fuzz/run.sh [SECONDS-PER-TARGET] [TARGET...]   (after: cmake --workflow --preset fuzz)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
targets=("$@")
((${#targets[@]})) ||
  targets=(run_config_fuzzer dictionary_lines_fuzzer whole_run_fuzzer check_fuzzer)

build=$PWD/build/fuzz
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
for target in "${targets[@]}"; do
  scratch=$build/scratch-corpus/$target
  mkdir -p "$scratch" "$build/artifacts"
  echo "== $target: $seconds s"
  "$build/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/$target-" "$scratch" "$PWD/fuzz/corpus/$target"
done
