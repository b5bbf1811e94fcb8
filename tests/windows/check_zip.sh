#!/usr/bin/env bash
# Checks the Windows .zip of a built folder: it holds both .exe files, README.md, LICENSE, the
# manual pages as text and the example; unpacked, the .exe files run the example under wine
# alone, with no DLL beside them but the system's, as on a Windows machine.
# Usage: check_zip.sh BUILD-FOLDER
set -euo pipefail
build=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
export WINEDEBUG=-all

zip=$(ls "$build"/dictsift-*-windows-x64.zip)
unzip -q "$zip" -d "$work"
top=$(ls -d "$work"/dictsift-*-windows-x64)
names="dictsift.exe dictsift-check.exe README.md LICENSE dictsift.txt dictsift-check.txt
       examples/dictionary.euc examples/config.dat"
# The page, beside the programs, where the build makes it (cmake/Page.cmake).
if [ -f "$build/web/dictsift.html" ]; then names="$names dictsift.html"; fi
# One page is shipped: the one of a small memory is the tests' own.
if find "$top" -name 'dictsift-*.html' | grep -q .; then fail "the .zip holds a page of the tests"; fi
for name in $names; do
  [ -s "$top/$name" ] || fail "the .zip lacks $name"
done
grep -q "MISTAKES" "$top/dictsift-check.txt" || fail "dictsift-check.txt is no manual page"
for exe in dictsift.exe dictsift-check.exe; do
  x86_64-w64-mingw32-objdump -p "$top/$exe" | sed -n 's/^\tDLL Name: //p' | while read -r dll; do
    case ${dll,,} in
      kernel32.dll | msvcrt.dll | shell32.dll) ;;
      *) fail "$exe needs $dll beside it" ;;
    esac
  done
done
cp -r "$top/examples" "$work/run"
(cd "$work/run" && wine "$top/dictsift-check.exe" >/dev/null) || fail "dictsift-check.exe"
(cd "$work/run" && wine "$top/dictsift.exe") || fail "dictsift.exe"
grep -q "Lines In: 40" "$work/run/report.euc" || fail "report: $(cat "$work/run/report.euc")"
if [ -f "$build/web/dictsift.html" ]; then
  cmp -s "$top/dictsift.html" "$build/web/dictsift.html" || fail "the .zip's dictsift.html is not the one built"
fi
echo "windows zip: ok ($(basename "$zip"), $(echo $names | wc -w) files checked)"
