#!/bin/bash
# Prints the benchmark table for one dictionary: dictsift under five settings against two
# references measured in the same rounds, the floor program (one write() per line, nothing else)
# and a stable sort on the first field. Every configuration runs once per round, interleaved, and
# the table gives medians. Also checks that every run's counts agree with its output file.
# Usage: run-table.sh BUILD-DIR DICTIONARY ROUNDS
set -euo pipefail
build=$(realpath "$1") dictionary=$(realpath "$2") rounds=$3
measure=$build/bench/dictsift_measure
work=$(mktemp -d "${TMPDIR:-/tmp}/dictsift-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT

configs=("0 0" "0 1" "0 2" "2 100 water" "1 0")
names=("all, by headword" "verbs, by headword" "i-adjectives, by headword"
       "gloss holds water, by gloss" "all, by reading")
input_bytes=$(stat -c %s "$dictionary")
input_lines=$(LC_ALL=C grep -c . "$dictionary" || true)

declare -A wall rss
record() {  # record NAME MEASURE-OUTPUT
  read -r seconds kib <<<"$2"
  wall[$1]+="$seconds "
  rss[$1]=$kib
}

for ((round = 1; round <= rounds; round++)); do
  record floor "$("$measure" -- "$build/bench/dictsift_floor" "$dictionary" "$work/floor.out")"
  record sort "$(LC_ALL=C "$measure" -- sort -s -t' ' -k1,1 "$dictionary" -o "$work/sort.out")"
  for i in "${!configs[@]}"; do
    mkdir -p "$work/run$i"
    echo "$dictionary out.euc ${configs[$i]}" > "$work/run$i/config.dat"
    record "run$i" "$("$measure" -C "$work/run$i" -- "$build/dictsift")"
  done
done

median() { tr ' ' '\n' <<<"$1" | grep . | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
floor_s=$(median "${wall[floor]}")
sort_s=$(median "${wall[sort]}")

printf 'Input: %s, %d bytes, %d lines; %d rounds; %d cores\n\n' "$(basename "$dictionary")" \
  "$input_bytes" "$input_lines" "$rounds" "$(nproc)"
printf '| settings | what | lines in | lines out | median wall (s) | x floor | x sort | peak RSS (MiB) | RSS x input |\n'
printf '|---|---|---:|---:|---:|---:|---:|---:|---:|\n'
row() {  # row SETTINGS WHAT IN OUT NAME
  local s; s=$(median "${wall[$5]}")
  awk -v set="$1" -v what="$2" -v in_="$3" -v out="$4" -v s="$s" -v f="$floor_s" -v o="$sort_s" \
      -v k="${rss[$5]}" -v b="$input_bytes" 'BEGIN {
    printf "| %s | %s | %s | %s | %.3f | %.2f | %.2f | %.1f | %.2f |\n", set, what, in_, out, s, s / f, s / o, k / 1024, k * 1024 / b }'
}
row "-" "floor: one write() per line" "$input_lines" "$(wc -l < "$work/floor.out")" floor
row "-" "sort -s -t' ' -k1,1" "$input_lines" "$(wc -l < "$work/sort.out")" sort
status=0
for i in "${!configs[@]}"; do
  report=$(tr -d '\r' < "$work/run$i/report.euc")
  lines_in=$(sed -n 's/^Lines In: //p' <<<"$report")
  lines_out=$(sed -n 's/^Lines Out: //p' <<<"$report")
  written=$(wc -l < "$work/run$i/out.euc")
  if [ "$lines_out" != "$written" ] || [ "$lines_in" != "$(tr -d '\r' < "$work/run0/report.euc" | sed -n 's/^Lines In: //p')" ] ||
     { [ "${configs[$i]#* }" = 0 ] && [ "$lines_out" != "$lines_in" ]; }; then
    echo "inconsistent counts under ${configs[$i]}: in $lines_in, out $lines_out, written $written" >&2
    status=1
  fi
  row "${configs[$i]}" "${names[$i]}" "$lines_in" "$lines_out" "run$i"
done
exit $status
