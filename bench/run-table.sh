#!/bin/bash
# Prints the benchmark tables: dictsift under six settings on a dictionary, and keeping every
# entry by each key on ten plain copies of it, against references measured in the same rounds:
# the floor program (one write() per line, nothing else), the held floor (the same, once the
# whole file is held in memory, as dictsift must hold it), the sorted floor (the held floor with
# the lines put in order by a field before they are written: the first field, the reading, the
# gloss), the key-sorted floor (the same, ordered by dictsift's own key sort) and a stable sort
# on the first field. Every run of a round is interleaved with the others, and the tables give medians. Also
# checks that every run's counts agree with its output file.
# With BEFORE set to another build of dictsift, each setting is also run by that build in the
# same rounds, and the table shows its rows beside, marked "before", to compare two versions.
# Usage: [BEFORE=OTHER-DICTSIFT] run-table.sh BUILD-DIR ROUNDS DICTIONARY [TEN-COPIES]
set -euo pipefail
build=$(realpath "$1") rounds=$2 one=$(realpath "$3") ten=${4:+$(realpath "$4")}
measure=$build/bench/dictsift_measure
work=$(mktemp -d "${TMPDIR:-/tmp}/dictsift-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT

configs=("0 0" "1 0" "2 0" "0 1" "0 2" "2 100 water")
names=("all, by headword" "all, by reading" "all, by gloss" "verbs, by headword"
       "i-adjectives, by headword" "gloss holds water, by gloss")
ten_configs=("0 0" "1 0" "2 0")

declare -A wall rss
record() {  # record NAME MEASURE-OUTPUT
  read -r seconds kib <<<"$2"
  wall[$1]+="$seconds "
  rss[$1]=$kib
}

# run_round TAG DICTIONARY CONFIG...: one run of each reference and each setting.
run_round() {
  local tag=$1 dictionary=$2 i
  shift 2
  record "$tag-floor" "$("$measure" -- "$build/bench/dictsift_floor" "$dictionary" "$work/$tag-floor.out")"
  record "$tag-held" "$("$measure" -- "$build/bench/dictsift_held_floor" "$dictionary" "$work/$tag-held.out")"
  record "$tag-sort" "$(LC_ALL=C "$measure" -- sort -s -t' ' -k1,1 "$dictionary" -o "$work/$tag-sort.out")"
  local field
  for field in first reading gloss; do
    record "$tag-sorted-$field" "$("$measure" -- "$build/bench/dictsift_sorted_floor" "$dictionary" "$work/$tag-sorted-$field.out" $field)"
    record "$tag-keysorted-$field" "$("$measure" -- "$build/bench/dictsift_sorted_floor" "$dictionary" "$work/$tag-keysorted-$field.out" $field keysort)"
  done
  local configs_here=("$@")
  for i in "${!configs_here[@]}"; do
    mkdir -p "$work/$tag$i"
    echo "$dictionary out.euc ${configs_here[$i]}" > "$work/$tag$i/config.dat"
    record "$tag$i" "$("$measure" -C "$work/$tag$i" -- "$build/dictsift")"
    if [ -n "${BEFORE:-}" ]; then
      mkdir -p "$work/before-$tag$i"
      cp "$work/$tag$i/config.dat" "$work/before-$tag$i/"
      record "before-$tag$i" "$("$measure" -C "$work/before-$tag$i" -- "$BEFORE")"
    fi
  done
}

for ((round = 1; round <= rounds; round++)); do
  run_round one "$one" "${configs[@]}"
  [ -z "$ten" ] || run_round ten "$ten" "${ten_configs[@]}"
done

median() { tr ' ' '\n' <<<"$1" | grep . | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

status=0
# check_counts TAG INDEX CONFIG: the report's counts agree with the output file and the other runs.
check_counts() {
  local dir=$work/$1$2 report lines_in lines_out written
  report=$(tr -d '\r' < "$dir/report.euc")
  lines_in=$(sed -n 's/^Lines In: //p' <<<"$report")
  lines_out=$(sed -n 's/^Lines Out: //p' <<<"$report")
  written=$(wc -l < "$dir/out.euc")
  if [ "$lines_out" != "$written" ] || [ "$lines_in" != "$(tr -d '\r' < "$work/${1}0/report.euc" | sed -n 's/^Lines In: //p')" ] ||
     { [ "${3#* }" = 0 ] && [ "$lines_out" != "$lines_in" ]; }; then
    echo "inconsistent counts under $3 ($1): in $lines_in, out $lines_out, written $written" >&2
    status=1
  fi
  echo "$lines_in $lines_out"
}

# table TAG DICTIONARY CONFIGS-NAME NAMES-NAME [ONE-COPY-TAG]
table() {
  local tag=$1 dictionary=$2 against=${5:-}
  local -n table_configs=$3 table_names=$4
  local bytes lines floor_s sort_s i counts
  bytes=$(stat -c %s "$dictionary")
  lines=$(LC_ALL=C grep -c . "$dictionary" || true)
  floor_s=$(median "${wall[$tag-floor]}")
  sort_s=$(median "${wall[$tag-sort]}")
  printf '\nInput: %s, %d bytes, %d lines; %d rounds; %d cores\n\n' "$(basename "$dictionary")" \
    "$bytes" "$lines" "$rounds" "$(nproc)"
  printf '| settings | what | lines in | lines out | median wall (s) | x floor | x sort | peak RSS (MiB) | RSS x input |%s\n' \
    "${against:+ time x one copy | RSS x one copy |}"
  printf '|---|---|---:|---:|---:|---:|---:|---:|---:|%s\n' "${against:+---:|---:|}"
  row() {  # row SETTINGS WHAT IN OUT NAME [ONE-COPY-NAME]
    local s one_s=0 one_k=0
    s=$(median "${wall[$5]}")
    if [ -n "${6:-}" ]; then one_s=$(median "${wall[$6]}"); one_k=${rss[$6]}; fi
    awk -v set="$1" -v what="$2" -v in_="$3" -v out="$4" -v s="$s" -v f="$floor_s" -v o="$sort_s" \
        -v k="${rss[$5]}" -v b="$bytes" -v os="$one_s" -v ok="$one_k" 'BEGIN {
      printf "| %s | %s | %s | %s | %.3f | %.2f | %.2f | %.1f | %.2f |", set, what, in_, out, s, s / f, s / o, k / 1024, k * 1024 / b
      if (os > 0) printf " %.2f | %.2f |", s / os, k / ok
      printf "\n" }'
  }
  row "-" "floor: one write() per line" "$lines" "$(wc -l < "$work/$tag-floor.out")" "$tag-floor" \
    "${against:+$against-floor}"
  row "-" "held floor: the file held first" "$lines" "$(wc -l < "$work/$tag-held.out")" \
    "$tag-held" "${against:+$against-held}"
  row "-" "sort -s -t' ' -k1,1" "$lines" "$(wc -l < "$work/$tag-sort.out")" "$tag-sort" \
    "${against:+$against-sort}"
  local field named
  for field in first reading gloss; do
    named=$field
    [ "$field" != first ] || named="first field"
    row "-" "sorted floor: held, ordered by the $named" "$lines" \
      "$(wc -l < "$work/$tag-sorted-$field.out")" "$tag-sorted-$field" \
      "${against:+$against-sorted-$field}"
    row "-" "key-sorted floor: held, ordered by the $named with dictsift's key sort" "$lines" \
      "$(wc -l < "$work/$tag-keysorted-$field.out")" "$tag-keysorted-$field" \
      "${against:+$against-keysorted-$field}"
  done
  for i in "${!table_configs[@]}"; do
    counts=$(check_counts "$tag" "$i" "${table_configs[$i]}")
    row "${table_configs[$i]}" "${table_names[$i]}" ${counts} "$tag$i" "${against:+$against$i}"
    if [ -n "${BEFORE:-}" ]; then
      cmp -s "$work/$tag$i/out.euc" "$work/before-$tag$i/out.euc" || {
        echo "the output under ${table_configs[$i]} ($tag) differs from the one before" >&2
        status=1
      }
      row "${table_configs[$i]}" "before: ${table_names[$i]}" ${counts} "before-$tag$i" \
        "${against:+before-$against$i}"
    fi
  done
}

table one "$one" configs names
if [ -n "$ten" ]; then
  ten_names=("all, by headword" "all, by reading" "all, by gloss")
  table ten "$ten" ten_configs ten_names one
fi

# dictsift-check --show on an output of one line of kana with no ASCII byte, at three lengths,
# shown in a UTF-8 locale: the time per MiB and the memory stay flat as the line grows.
printf '\n| --show of one line of kana | median wall (s) | s per MiB | peak RSS (MiB) |\n|---|---|---|---|\n'
for mib in 10 20 40; do
  dir=$work/show-$mib
  mkdir -p "$dir"
  { head -c $((mib << 20)) /dev/zero | tr '\000' '\244'; printf '\r\n'; } > "$dir/out.euc"  # い...
  echo "dict.euc out.euc 0 0" > "$dir/config.dat"
  for ((round = 1; round <= rounds; round++)); do
    record "show-$mib" "$(LC_ALL=C.UTF-8 "$measure" -C "$dir" -o /dev/null -- "$build/dictsift-check" --show)"
  done
  seconds=$(median "${wall[show-$mib]}")
  printf '| %d MiB | %.3f | %.4f | %.1f |\n' "$mib" "$seconds" \
    "$(awk -v s="$seconds" -v m="$mib" 'BEGIN { print s / m }')" \
    "$(awk -v k="${rss[show-$mib]}" 'BEGIN { print k / 1024 }')"
done
exit $status
