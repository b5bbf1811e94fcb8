#!/usr/bin/env bash
# The Windows build against the Linux build: each case makes two copies of one folder, runs
# dictsift.exe under wine in one and the Linux dictsift in the other, and compares the exit
# statuses, the names of the files left and every byte of them; then the same for
# dictsift-check.exe, whose status and counts must agree with the Linux check's, and whose
# status must be the run's when the run fails; and the copies that dictsift-check --fix writes.
# Usage: compare.sh DICTSIFT.EXE DICTSIFT-CHECK.EXE LINUX-BUILD SOURCE-DIR
set -euo pipefail
exe=$(realpath "$1") check_exe=$(realpath "$2") linux=$3 source_dir=$(realpath "$4")
export WINEDEBUG=-all

if [ ! -x "$linux/dictsift" ] || [ ! -x "$linux/dictsift-check" ]; then
  echo "== building the Linux reference in $linux"
  (cd "$source_dir" && cmake --preset release >/dev/null && cmake --build --preset release >/dev/null)
fi
linux=$(realpath "$linux")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0 cases=0
example=$source_dir/examples/dictionary.euc

fail() {
  echo "FAIL: $case_name: $*" >&2
  failures=$((failures + 1))
}

# The files of a folder, with their bytes, as one listing to compare.
listing() {
  (cd "$1" && for f in $(find . -mindepth 1 | LC_ALL=C sort); do
    if [ -d "$f" ]; then echo "folder $f"; else echo "file $f $(od -An -tx1 -v "$f" | tr -d ' \n')"; fi
  done)
}

# The status and the lines of the counts that a check printed.
check_summary() {
  local status=$1 output=$2
  echo "status $status"
  tr -d '\r' <<<"$output" | grep -E '^  Lines (In|Out): ' || true
}

# run_case NAME SETUP-FUNCTION: the setup function fills the folder given as its argument.
run_case() {
  case_name=$1
  cases=$((cases + 1))
  local one=$work/$cases-linux two=$work/$cases-windows status_one status_two
  mkdir -p "$one" "$two"
  "$2" "$one"
  "$2" "$two"
  local said_one said_two check_one=0 check_two=0
  said_one=$(cd "$one" && "$linux/dictsift-check" 2>&1) || check_one=$?
  said_two=$(cd "$two" && wine "$check_exe" 2>&1) || check_two=$?
  [ "$(check_summary $check_one "$said_one")" = "$(check_summary $check_two "$said_two")" ] ||
    fail "the checks disagree: Linux $check_one, Windows $check_two
$said_one
----
$said_two"
  status_one=0 status_two=0
  (cd "$one" && "$linux/dictsift") || status_one=$?
  (cd "$two" && wine "$exe") || status_two=$?
  [ "$status_one" = "$status_two" ] || fail "status: Linux $status_one, Windows $status_two"
  # The check as a gate: the run's status when it fails; 0, or 3 for a mistake named, when not.
  if [ "$status_two" != 0 ]; then
    [ "$check_two" = "$status_two" ] || fail "the Windows check said $check_two, the run $status_two"
  else
    [ "$check_two" = 0 ] || [ "$check_two" = 3 ] ||
      fail "the Windows check said $check_two, the run completed"
  fi
  [ "$(listing "$one")" = "$(listing "$two")" ] || fail "the files differ:
$(diff <(listing "$one") <(listing "$two") | cut -c1-200)"
}

settings() { printf '%b' "$1" > "$2/config.dat"; }

# begin_case NAME SUBFOLDER: a case of its own steps, in a new folder $folder.
begin_case() {
  case_name=$1
  cases=$((cases + 1))
  folder=$work/$2
  mkdir "$folder"
}

# The example under every rule and key.
for settings_line in "0 0" "1 0" "2 0" "0 1" "1 2" "2 100 water" "-1 1" "0 100"; do
  eval "setup_example() { cp '$example' \"\$1/dictionary.euc\"; settings 'dictionary.euc out.euc $settings_line' \"\$1\"; }"
  run_case "example, $settings_line" setup_example
done

# Line ends, 0x1A, 0x00, a long line, a last line without a line feed, blank lines, comments,
# corner brackets, bytes of every kind.
bytes_setup() {
  {
    printf '# comment\r\n'
    printf '\xbf\xa9\xa4\xd9\xa4\xeb \xa1\xda\xa4\xbf\xa4\xd9\xa4\xeb\xa1\xdb /(v1,vt) to eat/\r\n'
    printf 'b \xa1\xda\x78\xa1\xdb water\rlone CR\n'
    printf '\xa1\xd6\xb4\xc1\xa1\xd7\xa4\xa4 \xa1\xda\xa4\xa2\xa1\xdb /red/\n'
    printf ' \t\xa1\xa1\n\n'
    printf 'a \xa1\xda\x79\xa1\xdb cut at NUL\0unseen\n'
    head -c 100000 /dev/zero | tr '\0' 'x'
    printf ' long\n\x8e\xff\xa4 stray bytes\n'
    printf 'z last line without a line feed\x1a'
    printf 'after the end mark\n'
  } > "$1/dict.euc"
  settings 'dict.euc out.euc 0 0' "$1"
}
run_case "line ends and bytes" bytes_setup
bytes_verbs() { bytes_setup "$1"; settings 'dict.euc\r\nout.euc\r\n\t2\r\n1\r\n' "$1"; }
run_case "line ends and bytes, verbs, settings on lines" bytes_verbs
no_final_lf() { printf 'b 2\na 1' > "$1/dict.euc"; settings 'dict.euc out.euc 0 0' "$1"; }
run_case "no final line feed" no_final_lf
empty_dictionary() { : > "$1/dict.euc"; settings 'dict.euc out.euc 0 0' "$1"; }
run_case "empty dictionary" empty_dictionary

# Old files replaced, the output over the dictionary and over the report.
old_files() {
  cp "$example" "$1/dictionary.euc"
  printf 'old output\r\n' > "$1/out.euc"
  printf 'old report\r\n' > "$1/report.euc"
  settings 'dictionary.euc out.euc 1 1' "$1"
}
run_case "old files replaced" old_files
over_dictionary() { cp "$example" "$1/dictionary.euc"; settings 'dictionary.euc dictionary.euc 0 1' "$1"; }
run_case "output over the dictionary" over_dictionary
over_report() { cp "$example" "$1/dictionary.euc"; settings 'dictionary.euc report.euc 0 1' "$1"; }
run_case "output over report.euc" over_report

# The failure table: each leaves the same files and the same status.
no_settings() { cp "$example" "$1/dictionary.euc"; printf 'old\n' > "$1/report.euc"; }
run_case "no config.dat" no_settings
empty_settings() { settings '' "$1"; }
run_case "empty config.dat" empty_settings
missing_dictionary() { settings 'missing.euc out.euc 0 0' "$1"; }
run_case "missing dictionary" missing_dictionary
dictionary_folder() { mkdir "$1/folder"; settings 'folder out.euc 0 0' "$1"; }
run_case "dictionary is a folder" dictionary_folder
output_folder() { cp "$example" "$1/dictionary.euc"; mkdir "$1/folder"; settings 'dictionary.euc folder 0 0' "$1"; }
run_case "output is a folder" output_folder
output_missing_folder() { cp "$example" "$1/dictionary.euc"; settings 'dictionary.euc missing/out.euc 0 0' "$1"; }
run_case "output in a missing folder" output_missing_folder
no_output() { cp "$example" "$1/dictionary.euc"; settings 'dictionary.euc' "$1"; }
run_case "no output path" no_output
report_folder() { cp "$example" "$1/dictionary.euc"; mkdir "$1/report.euc"; settings 'dictionary.euc out.euc 0 1' "$1"; }
run_case "report.euc is a folder" report_folder
nul_path() { cp "$example" "$1/dictionary.euc"; settings 'dictionary.euc\0x out.euc 0 0' "$1"; }
run_case "a path holding a 00 byte" nul_path
bad_numbers() { cp "$example" "$1/dictionary.euc"; settings 'dictionary.euc out.euc headword verbs' "$1"; }
run_case "words where numbers belong" bad_numbers
# The published layout: the check names it on both systems with the same counts.
published() {
  printf '\xbf\xa9\xa4\xd9\xa4\xeb [\xa4\xbf\xa4\xd9\xa4\xeb] /(v1,vt) to eat/\n' > "$1/edict"
  printf '\xa4\xa2\xa4\xe4\xa4\xb9 /(v5s,vt) to cuddle/\n' >> "$1/edict"
  settings 'edict verbs.euc 0 1' "$1"
}
run_case "a published dictionary" published

# --why says the same on both systems, the word typed as UTF-8: Windows writes UTF-8 where its
# output is no console, as Linux does in a UTF-8 locale.
begin_case "--why" why
cp "$example" "$folder/dictionary.euc"
settings 'dictionary.euc out.euc 0 1' "$folder"
for word in '\xbf\xa9\xa4\xd9\xa4\xeb' '\xa4\xa2' '\xa4\xad'; do
  euc=$(printf "$word")
  utf8=$(printf '%s' "$euc" | iconv -f EUC-JP -t UTF-8)
  linux_said=$(cd "$folder" && LC_ALL=C.UTF-8 "$linux/dictsift-check" --why "$utf8")
  windows_said=$(cd "$folder" && LC_ALL=C.UTF-8 wine "$check_exe" --why "$utf8" | tr -d '\r')
  [ "$linux_said" = "$windows_said" ] || fail "--why $utf8:
$(diff <(echo "$linux_said") <(echo "$windows_said"))"
done

# "/?" alone asks for help on Windows, as --help does: the usage, status 0, nothing written.
begin_case "/?" help
cp "$example" "$folder/dictionary.euc"
settings 'dictionary.euc out.euc 0 1' "$folder"
for program in "$exe" "$check_exe"; do
  said=$(cd "$folder" && wine "$program" '/?' | tr -d '\r') || fail "$program /?: status $?"
  [ "$said" = "$(cd "$folder" && wine "$program" --help | tr -d '\r')" ] ||
    fail "$program /? is not --help: $said"
done
[ "$(ls "$folder")" = "$(printf 'config.dat\ndictionary.euc')" ] || fail "/? wrote: $(ls "$folder")"

# On Windows as on Linux the answer prints no command but its own: config.dat's new line, then
# --fix, which writes it; an empty copy left by a conversion that did not run is named beside its
# original.
begin_case "Windows answers" answers
published "$folder"
said=$(cd "$folder" && wine "$check_exe" | tr -d '\r') || true
[ "$(sed -n 's/^      //p' <<<"$said")" = "$(printf '%s\n' 'edict.euc verbs.euc 0 1' 'dictsift-check --fix')" ] ||
  fail "not the line and --fix: $said"
grep -Eq '(^| )(copy|echo|ren|sed|iconv) ' <<<"$said" && fail "a command to paste: $said"
(cd "$folder" && wine "$check_exe" --fix >/dev/null) || fail "--fix: status $?"
[ "$(cat "$folder/config.dat")" = 'edict.euc verbs.euc 0 1' ] || fail "config.dat: $(od -c "$folder/config.dat")"
(cd "$folder" && wine "$exe") || fail "the run after --fix: status $?"
: > "$folder/edict.euc"
settings 'edict.euc verbs.euc 0 1' "$folder"
said=$(cd "$folder" && wine "$check_exe" | tr -d '\r') || true
grep -q "edict.euc is empty, and edict beside it is not" <<<"$said" || fail "no empty copy: $said"
# The help names the manual texts of the .zip; a UTF-16 config.dat of ASCII is written again as
# plain text, one of other characters saved again in Notepad.
wine "$check_exe" --help | tr -d '\r' | grep -q "dictsift-check.txt beside this program" ||
  fail "the help of dictsift-check.exe names no manual text"
wine "$exe" --help | tr -d '\r' | grep -q "dictsift.txt beside this program" ||
  fail "the help of dictsift.exe names no manual text"
{ printf '\xff\xfe'; printf 'edict verbs.euc 0 1' | iconv -f ASCII -t UTF-16LE; } > "$folder/config.dat"
(cd "$folder" && wine "$check_exe" --fix >/dev/null) || true
# Plain text now, naming a copy of edict (edict.euc is the empty one).
grep -qx 'edict-2.euc verbs.euc 0 1' "$folder/config.dat" || fail "UTF-16 config.dat: $(od -c "$folder/config.dat")"
{ printf '\xff\xfe'; printf 'd\xc3\xa9.euc verbs.euc 0 1' | iconv -f UTF-8 -t UTF-16LE; } > "$folder/config.dat"
said=$(cd "$folder" && wine "$check_exe" | tr -d '\r') || true
grep -q "In Notepad, open config.dat, choose Save As" <<<"$(tr '\n' ' ' <<<"$said" | tr -s ' ')" ||
  fail "no Notepad advice for a UTF-16 config.dat: $said"
rm -f "$folder"/config-old*.dat
# A folder named as the dictionary is named as a folder, as on Linux.
mkdir "$folder/words"
settings 'words out.euc 0 1' "$folder"
said=$(cd "$folder" && wine "$check_exe" | tr -d '\r') || true
grep -q "words: Is a directory" <<<"$said" || fail "the folder is not named as one: $said"
rmdir "$folder/words"
# A select mode lost to "1>", and config.dat saved as config.dat.txt, are told in Windows terms.
settings 'edict verbs.euc 0' "$folder"
said=$(cd "$folder" && wine "$check_exe" | tr -d '\r') || true
grep -q "loses its select mode" <<<"$(tr '\n' ' ' <<<"$said" | tr -s ' ')" || fail "no word of 1>: $said"
mv "$folder/config.dat" "$folder/config.dat.txt"
said=$(cd "$folder" && wine "$check_exe" | tr -d '\r') || true
grep -q "renames it to config.dat" <<<"$(tr '\n' ' ' <<<"$said" | tr -s ' ')" ||
  fail "no word of config.dat.txt: $said"

# Names that differ only in case are one file on Windows before either exists: an output that is
# report.euc, config.dat or the dictionary in other letters is named, and the gate holds.
begin_case "names in other case" case_clash
cp "$example" "$folder/dictionary.euc"
mkdir "$folder/sub"
for line in 'dictionary.euc Report.euc 0 1|names report.euc' \
            'dictionary.euc CONFIG.DAT 0 1|names config.dat' \
            'dictionary.euc Dictionary.EUC 0 1|names the dictionary' \
            'dictionary.euc sub/../REPORT.euc 0 1|names report.euc'; do
  settings "${line%|*}" "$folder"
  status=0
  said=$(cd "$folder" && wine "$check_exe" | tr -d '\r') || status=$?
  [ "$status" = 3 ] && grep -q "The output path ${line#*|}" <<<"$said" ||
    fail "${line%|*}: status $status: $said"
done
[ "$(ls "$folder")" = "$(printf 'config.dat\ndictionary.euc\nsub')" ] || fail "wrote: $(ls "$folder")"

# The answer tells how to read the list in the console, with the check's own command alone; --show
# gives it in UTF-8 when it goes to a file.
begin_case "reading the list" reading
cp "$example" "$folder/dictionary.euc"
settings 'dictionary.euc verbs.euc 0 1' "$folder"
said=$(cd "$folder" && wine "$check_exe" | tr -d '\r') || fail "the check: status $?"
[ "$(sed -n 's/^      //p' <<<"$said")" = "dictsift-check --show" ] || fail "no way to read: $said"
(cd "$folder" && wine "$exe") || fail "the run: status $?"
(cd "$folder" && wine "$check_exe" --show > verbs.txt) || fail "--show: status $?"
[ "$(tr -d '\r' < "$folder/verbs.txt")" = "$(iconv -f EUC-JP -t UTF-8 "$folder/verbs.euc" | tr -d '\r')" ] ||
  fail "--show is not the list in UTF-8: $(head -3 "$folder/verbs.txt")"

# In a console (wine's, on a pseudo-terminal), the list shows as Japanese text whatever the code
# page, and the code page is left as it was found.
windows_check="Z:${check_exe//\//\\}"
printf 'chcp\r\n"%s" --show\r\nchcp\r\n' "$windows_check" > "$folder/console.bat"
shown=$(cd "$folder" && LC_ALL=C.UTF-8 script -qc "wine cmd /c console.bat" /dev/null |
        sed 's/\x1b\[[?0-9;]*[a-zA-Z]//g' | tr -d '\r')
first=$(iconv -f EUC-JP -t UTF-8 "$folder/verbs.euc" | head -1 | tr -d '\r')
[ -n "$first" ] && grep -qxF "$first" <<<"$shown" ||
  fail "the console does not show the list: $(head -c 600 <<<"$shown")"
[ "$(grep -c 'Active code page: 437' <<<"$shown")" = 2 ] || fail "the code page changed: $shown"

# A path with a space: --fix makes a hard link at a name without one and names it in config.dat;
# "-" as the output: no /dev/stdout, which Windows lacks.
begin_case "Windows advice" advice
cp "$example" "$folder/my dict.euc"
settings 'my dict.euc verbs.euc 0 1' "$folder"
said=$(cd "$folder" && wine "$check_exe" | tr -d '\r') || true
grep -q "makes my-dict.euc, a hard link to it" <<<"$(tr '\n' ' ' <<<"$said" | tr -s ' ')" ||
  fail "no link for the path with a space: $said"
grep -q "POSIX shell" <<<"$said" && fail "POSIX advice: $said"
(cd "$folder" && wine "$check_exe" --fix >/dev/null) || fail "--fix: status $?"
cmp -s "$folder/my dict.euc" "$folder/my-dict.euc" || fail "the link differs"
[ "$(cat "$folder/config.dat")" = 'my-dict.euc verbs.euc 0 1' ] || fail "config.dat: $(cat "$folder/config.dat")"
settings 'my-dict.euc - 0 1' "$folder"
said=$(cd "$folder" && wine "$check_exe" | tr -d '\r') || true
grep -q "Windows has no name for the standard output" <<<"$(tr '\n' ' ' <<<"$said" | tr -s ' ')" &&
  ! grep -q /dev/stdout <<<"$said" ||
  fail "POSIX advice for -: $said"

# --fix writes the same copy and config.dat on both systems, and says the same.
fix_case() {
  case_name="--fix, $1"
  cases=$((cases + 1))
  local one=$work/$cases-linux two=$work/$cases-windows said_one said_two fix_one=0 fix_two=0
  mkdir -p "$one" "$two"
  "$2" "$one"
  "$2" "$two"
  said_one=$(cd "$one" && LC_ALL=C.UTF-8 "$linux/dictsift-check" --fix 2>&1) || fix_one=$?
  said_two=$(cd "$two" && wine "$check_exe" --fix 2>&1 | tr -d '\r') || fix_two=$?
  [ "$fix_one" = "$fix_two" ] || fail "status: Linux $fix_one, Windows $fix_two"
  [ "$(grep '^Wrote' <<<"$said_one")" = "$(grep '^Wrote' <<<"$said_two")" ] || fail "they say:
$said_one
----
$said_two"
  grep -q '^Wrote' <<<"$said_two" || fail "no copy written: $said_two"
  [ "$(listing "$one")" = "$(listing "$two")" ] || fail "the files differ:
$(diff <(listing "$one") <(listing "$two") | cut -c1-200)"
}
fix_published() { published "$1"; }
fix_case "a published dictionary" fix_published
fix_published_utf8() {
  published "$1"
  iconv -f EUC-JP -t UTF-8 "$1/edict" > "$1/edict.utf8" && mv "$1/edict.utf8" "$1/edict"
}
fix_case "a published dictionary in UTF-8" fix_published_utf8
fix_utf8_marked() {
  { printf '\xef\xbb\xbf'; iconv -f EUC-JP -t UTF-8 "$example"; } > "$1/dict.euc"
  settings 'dict.euc out.euc 0 1' "$1"
}
fix_case "UTF-8 with a byte order mark" fix_utf8_marked
fix_utf16() {
  { printf '\xff\xfe'; iconv -f EUC-JP -t UTF-16LE "$example"; } > "$1/dict.euc"
  settings 'dict.euc out.euc 0 1' "$1"
}
fix_case "UTF-16" fix_utf16
# Characters of JIS X 0212, code set 3 of EUC-JP, as edict's o and u with a macron: written in
# three bytes (8F AB D7 for U+014D) on both systems.
fix_code_set_3() {
  { printf 'T\xc5\x8dky\xc5\x8d /(n) T\xc5\x8dky\xc5\x8d, a c\xc5\xabty/\n'
    iconv -f EUC-JP -t UTF-8 "$example"; } > "$1/dict.euc"
  settings 'dict.euc out.euc 0 1' "$1"
}
fix_case "characters of JIS X 0212 in UTF-8" fix_code_set_3
# As the publisher ships it: compressed with gzip, unpacked and converted into one copy.
fix_compressed() {
  published "$1"
  gzip -9n "$1/edict"
  settings 'edict.gz verbs.euc 0 1' "$1"
}
fix_case "a published dictionary, compressed" fix_compressed

echo "$cases cases, $failures differ"
echo "$((cases - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
