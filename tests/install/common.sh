# shellcheck shell=bash
# Shared checks for check_install.sh and check_package.sh; sourced, not run.

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The version that the build folder $1 was configured with (CPack's copy of project()'s).
configured_version() {
  local version
  version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$1/CPackConfig.cmake")
  [ -n "$version" ] || fail "no CPACK_PACKAGE_VERSION in $1/CPackConfig.cmake"
  echo "$version"
}

# The files (not folders) under $1, as paths relative to it, sorted.
list_files() {
  (cd "$1" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
}

# The files a build installs but for the page: with it where the build makes dictsift.html
# (cmake/Page.cmake), at the place given, the list sorted again.
with_page() {  # build list place
  local list=$2
  if [ -f "$1/web/dictsift.html" ]; then
    grep -q 'http-equiv="Content-Security-Policy"' "$1/web/dictsift.html" ||
      fail "$1/web/dictsift.html has no Content-Security-Policy"
    list=$(printf '%s\n%s\n' "$list" "$3" | LC_ALL=C sort)
  fi
  echo "$list"
}

# Fails unless the two lists of lines are equal, and shows the difference.
expect_same_list() {  # what expected actual
  if [ "$2" != "$3" ]; then
    diff <(echo "$2") <(echo "$3") >&2 || true
    fail "$1 differ from the expected list (< expected, > found)"
  fi
}

# The documentation under docdir $1 is the project's own, byte for byte; the copyright file holds
# the licence of LICENSE in Debian's machine-readable format, and the changelog, compressed
# without a name or time stamp, names version $3.
check_docs() {
  local docdir=$1 source=$2 version=$3 file
  for file in README.md examples/README.md examples/dictionary.euc examples/config.dat; do
    cmp -s "$source/$file" "$docdir/$file" || fail "$docdir/$file is not a copy of $file"
  done
  head -1 "$docdir/copyright" |
    grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "$docdir/copyright is not in the machine-readable format"
  grep -q '^License: Expat$' "$docdir/copyright" || fail "$docdir/copyright names no licence"
  # The licence's terms, each line indented by one space and empty lines as " .".
  diff <(sed -n '/^Permission is hereby granted/,$p' "$source/LICENSE" | sed 's/^$/./; s/^/ /') \
    <(sed -n '/^ Permission is hereby granted/,$p' "$docdir/copyright") >&2 ||
    fail "$docdir/copyright does not hold the terms of LICENSE"
  gzip -t "$docdir/changelog.gz" || fail "$docdir/changelog.gz is not valid gzip"
  gzip -dc "$docdir/changelog.gz" | head -1 | grep -q "^dictsift ($version) " ||
    fail "$docdir/changelog.gz does not begin with version $version"
  [ "$(od -An -tx1 -j4 -N4 "$docdir/changelog.gz" | tr -d ' ')" = 00000000 ] ||
    fail "$docdir/changelog.gz carries a time stamp"
}

# The manual page $1 (plain or gzip-compressed) renders with no warning and no error, with
# groff's strictest warnings in UTF-8 and in ASCII, and through man in both locales; $2 is the
# version that its title line must carry, $3 its title, and the rest the sections it must have.
# Needs groff and man.
check_man_page() {
  local page=$1 version=$2 title=$3 out err text device locale
  shift 3
  if ! command -v groff >/dev/null || ! command -v man >/dev/null; then
    # ctest sets this: there, a machine without groff or man skips the test (status 77).
    if [ "${DICTSIFT_SKIP_WITHOUT_MAN:-}" = 1 ]; then
      echo "skipped: groff or man is missing (Debian packages groff-base, man-db)"
      exit 77
    fi
    fail "groff or man is missing (Debian packages groff-base, man-db)"
  fi
  case $page in
    *.gz) gzip -t "$page" || fail "$page is not valid gzip"; text=$(gzip -dc "$page") ;;
    *) text=$(cat "$page") ;;
  esac
  grep -q "^\.TH $title 1 [0-9-]* \"dictsift $version\" " <<<"$text" ||
    fail "$page: title line without version $version"
  err=$(mktemp)
  for device in utf8 ascii; do
    out=$(groff -man -T"$device" -ww <<<"$text" 2>"$err") || fail "groff -T$device failed on $page"
    [ ! -s "$err" ] || { cat "$err" >&2; fail "groff -T$device warns on $page"; }
  done
  for locale in C.UTF-8 C; do
    out=$(LC_ALL=$locale MANPAGER=cat MANWIDTH=80 man -l "$page" 2>"$err") ||
      fail "man -l failed on $page under $locale"
    [ ! -s "$err" ] || { cat "$err" >&2; fail "man -l warns on $page under $locale"; }
  done
  rm -f "$err"
  local section
  for section in NAME SYNOPSIS DESCRIPTION "EXIT STATUS" "SEE ALSO" "$@"; do
    grep -qx "$section" <<<"$out" || fail "$page: no section $section in the rendered page"
  done
}

# Both manual pages under the folder $1 (with the suffix $2: "" or ".gz") render and carry the
# version $3.
check_man_pages() {
  local folder=$1 suffix=$2 version=$3
  check_man_page "$folder/dictsift.1$suffix" "$version" DICTSIFT "SETTINGS FILE" FILES \
    "WHEN A RUN GOES WRONG" EXAMPLES
  check_man_page "$folder/dictsift-check.1$suffix" "$version" DICTSIFT-CHECK OPTIONS MISTAKES \
    LIMITS EXAMPLES
}

# Runs the binaries in the folder $1 on a copy of the example under docdir $2 in a fresh folder
# $3: dictsift-check first, which tells version $4, answers status 0 and the counts, 40 lines in
# and 16 out, and changes nothing; then dictsift: exit status 0, nothing printed, the report of
# 40 lines in and 16 out, 16 output lines.
run_example() {
  local bindir=$1 docdir=$2 run=$3 version=$4 status printed before
  local binary=$bindir/dictsift
  mkdir -p "$run"
  cp "$docdir/examples/dictionary.euc" "$docdir/examples/config.dat" "$run/"
  before=$(ls -l --time-style=full-iso "$run")
  status=0
  printed=$(cd "$run" && "$bindir/dictsift-check" </dev/null 2>&1) || status=$?
  [ "$status" -eq 0 ] || fail "$bindir/dictsift-check on the example: exit status $status"
  if ! grep -q '^  Lines In: 40$' <<<"$printed" || ! grep -q '^  Lines Out: 16$' <<<"$printed"; then
    fail "$bindir/dictsift-check on the example printed: $printed"
  fi
  [ "$(ls -l --time-style=full-iso "$run")" = "$before" ] ||
    fail "$bindir/dictsift-check changed $run"
  "$bindir/dictsift-check" --version | grep -qx "dictsift-check $version" ||
    fail "$bindir/dictsift-check --version: $("$bindir/dictsift-check" --version)"
  status=0
  printed=$(cd "$run" && "$binary" </dev/null 2>&1) || status=$?
  [ "$status" -eq 0 ] || fail "$binary on the example: exit status $status"
  [ -z "$printed" ] || fail "$binary printed: $printed"
  cmp -s "$run/report.euc" <(printf '\r\nLines In: 40\r\nLines Out: 16\r\n\r\n') ||
    fail "$run/report.euc: $(od -c "$run/report.euc" | head -5)"
  if [ "$(grep -c $'\r$' "$run/verbs.euc")" -ne 16 ] || [ "$(wc -l <"$run/verbs.euc")" -ne 16 ]; then
    fail "$run/verbs.euc does not hold 16 lines ended by CR LF"
  fi
}
