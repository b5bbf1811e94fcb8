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

# Fails unless the two lists of lines are equal, and shows the difference.
expect_same_list() {  # what expected actual
  if [ "$2" != "$3" ]; then
    diff <(echo "$2") <(echo "$3") >&2 || true
    fail "$1 differ from the expected list (< expected, > found)"
  fi
}

# The documentation under docdir $1 is the project's own, byte for byte.
check_docs() {
  local docdir=$1 source=$2 file
  for file in README.md examples/README.md examples/dictionary.euc examples/config.dat; do
    cmp -s "$source/$file" "$docdir/$file" || fail "$docdir/$file is not a copy of $file"
  done
}

# The manual page $1 (plain or gzip-compressed) renders with no warning and no error, with
# groff's strictest warnings in UTF-8 and in ASCII, and through man in both locales; $2 is the
# version that its title line must carry. Needs groff and man.
check_man_page() {
  local page=$1 version=$2 out err text device locale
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
  grep -q "^\.TH DICTSIFT 1 [0-9-]* \"dictsift $version\" " <<<"$text" ||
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
  for section in NAME SYNOPSIS DESCRIPTION "SETTINGS FILE" "EXIT STATUS" FILES \
    "DELIBERATE DIFFERENCES" EXAMPLES; do
    grep -qx "$section" <<<"$out" || fail "$page: no section $section in the rendered page"
  done
  grep -q "D8, paths with a 00 byte" <<<"$out" || fail "$page: the differences D1-D8 are missing"
}

# Runs the dictsift binary $1 on a copy of the example under docdir $2 in a fresh folder $3:
# exit status 0, nothing printed, the report of 40 lines in and 16 out, 16 output lines.
run_example() {
  local binary=$1 docdir=$2 run=$3 status printed
  mkdir -p "$run"
  cp "$docdir/examples/dictionary.euc" "$docdir/examples/config.dat" "$run/"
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
