#!/usr/bin/env bash
# The WebAssembly build (cmake --workflow --preset web), run by Node on the real files, against
# the native Release build: dictsift on the generated cases of tools/differential-run.py, and on
# the example under every rule, must end with the same status and write the same bytes; and
# dictsift-check must say the same, with the same status, about each of those folders, the
# example as it is published and in UTF-8 included, and --fix must write the same files.
# With EDICT, a real dictionary as published, the same for it, in UTF-8 too, under each rule.
# Usage: tests/web/compare.sh WEB-BUILD NATIVE-BUILD [CASES [EDICT]]   (CASES 0: none generated)
set -euo pipefail
web=$(realpath "$1") native=$(realpath "$2") cases=${3:-300} edict=${4:+$(realpath "$4")}
source_dir=$(realpath "$(dirname "$0")/../..")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
failures=0

# The programs as commands of their own, for the differential run.
printf '#!/bin/sh\nexec node %s/dictsift.js "$@"\n' "$web" > "$work/dictsift-web"
printf '#!/bin/sh\nexec node %s/dictsift-check.js "$@"\n' "$web" > "$work/dictsift-check-web"
chmod +x "$work/dictsift-web" "$work/dictsift-check-web"
if [ "$cases" -gt 0 ]; then
  python3 "$source_dir/tools/differential-run.py" "$work/dictsift-web" "$native/dictsift" "$cases" 2027 ||
    fail "the differential run"
fi

# listing FOLDER: every file with its bytes.
listing() { (cd "$1" && for f in $(find . -type f | LC_ALL=C sort); do echo "$f $(md5sum < "$f")"; done); }

# same FOLDER-SETUP SETTINGS: both builds in two folders alike: the check, --fix, then dictsift.
same() {
  local one=$work/web-$n two=$work/native-$n said_web said_native status_web status_native
  n=$((n + 1))
  mkdir -p "$one" "$two"
  for folder in "$one" "$two"; do "$1" "$folder"; printf '%s' "$2" > "$folder/config.dat"; done
  for step in "" --fix run; do
    status_web=0 status_native=0
    if [ "$step" = run ]; then
      (cd "$one" && node "$web/dictsift.js") || status_web=$?
      (cd "$two" && "$native/dictsift") || status_native=$?
      said_web="" said_native=""
    else
      said_web=$(cd "$one" && LC_ALL=C.UTF-8 node "$web/dictsift-check.js" $step 2>&1) || status_web=$?
      said_native=$(cd "$two" && LC_ALL=C.UTF-8 "$native/dictsift-check" $step 2>&1) || status_native=$?
      said_web=${said_web//$one/FOLDER} said_native=${said_native//$two/FOLDER}
    fi
    [ "$status_web" = "$status_native" ] || fail "$2 ${step:-check}: status $status_web, native $status_native"
    [ "$said_web" = "$said_native" ] || fail "$2 ${step:-check}: the answers differ:
$(diff <(echo "$said_web") <(echo "$said_native") | head -20)"
  done
  [ "$(listing "$one")" = "$(listing "$two")" ] || fail "$2: the files differ"
}
n=0
example() { cp "$source_dir/examples/dictionary.euc" "$1/dictionary.euc"; }
published() {
  LC_ALL=C sed 's/^\([^ ]*\) \xA1\xDA\([^\xA1]*\)\xA1\xDB/\1 [\2]/' "$source_dir/examples/dictionary.euc" > "$1/edict"
}
published_utf8() { published "$1"; iconv -f EUC-JP -t UTF-8 "$1/edict" > "$1/e" && mv "$1/e" "$1/edict"; }
for rule in "0 0" "1 0" "2 0" "0 1" "0 2" "2 100 water"; do same example "dictionary.euc out.euc $rule"; done
same example "dictionary.euc dictionary.euc 0 1"
same example "dictionary.euc out.euc reading verbs"
same published "edict verbs.euc 0 1"
same published_utf8 "edict verbs.euc 0 1"
# A character of code set 3 (ō), which the copy holds in three bytes, and one that EUC-JP lacks.
rare() { published_utf8 "$1"; printf '大嘗祭 [だいじょうさい] /(n) daijōsai/\n' >> "$1/edict"; }
lacking() { rare "$1"; printf '笑顔 [えがお] /(n) smile 😀/\n' >> "$1/edict"; }
same rare "edict verbs.euc 0 0"
same lacking "edict verbs.euc 0 0"
if [ -n "$edict" ]; then
  real() { cp "$edict" "$1/edict"; }
  real_utf8() { iconv -f EUC-JP -t UTF-8 "$edict" > "$1/edict"; }
  for rule in "0 1" "1 2" "2 100 water" "0 0"; do same real "edict out.euc $rule"; done
  same real_utf8 "edict verbs.euc 0 1"
fi
echo "web: $n folders and $cases generated cases, $failures differ"
[ "$failures" -eq 0 ]
