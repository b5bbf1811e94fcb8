#!/usr/bin/env bash
# A new user's first verbs list, from the dictionary as Debian's edict package publishes it:
# dictsift-check is run on it, the command it prints is run as printed (in a UTF-8 locale and in
# the C locale), config.dat gets the line it prints, and dictsift must then write the very list
# that the converted dictionary gives, with the check saying no mistake.
# Usage: new_user.sh BUILD-FOLDER DATA-FOLDER   (DATA-FOLDER as bench/fetch-edict.sh leaves it)
set -euo pipefail
build=$(realpath "$1") data=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir "$work/reference"
echo "edict.euc verbs.euc 0 1" > "$work/reference/config.dat"
ln -s "$data/edict.euc" "$work/reference/edict.euc"
(cd "$work/reference" && "$build/dictsift") || fail "dictsift on the converted dictionary"

for locale in C.UTF-8 C; do
  folder=$work/$locale
  mkdir "$folder"
  cp "$data/edict" "$folder/edict"
  echo "edict verbs.euc 0 1" > "$folder/config.dat"
  said=$(cd "$folder" && LC_ALL=$locale "$build/dictsift-check") || true
  # The lines printed on their own, to copy: the command, then what config.dat takes.
  mapfile -t printed < <(sed -n 's/^      //p' <<<"$said")
  [ "${#printed[@]}" -eq 2 ] || fail "$locale: expected a command and a settings line:\n$said"
  (cd "$folder" && LC_ALL=$locale sh -c "${printed[0]}") || fail "$locale: ${printed[0]}"
  cmp -s "$folder/edict" "$data/edict" || fail "$locale: the published dictionary changed"
  printf '%s\n' "${printed[1]}" > "$folder/config.dat"
  again=$(cd "$folder" && LC_ALL=$locale "$build/dictsift-check")
  grep -q "No mistake found" <<<"$again" || fail "$locale: the check still finds:\n$again"
  # As the manual says to run them: the check as a gate, then dictsift.
  (cd "$folder" && "$build/dictsift-check" >/dev/null && "$build/dictsift") || fail "$locale: dictsift"
  cmp "$folder/verbs.euc" "$work/reference/verbs.euc" || fail "$locale: another verbs list"
  cmp "$folder/report.euc" "$work/reference/report.euc" || fail "$locale: another report"
  echo "new user ($locale): $(tr -d '\r' < "$folder/report.euc" | grep 'Lines Out')"
done
