#!/bin/sh
# Runs dictsift on a copy of the example in a folder of its own and shows what it wrote,
# converted from EUC-JP to UTF-8 for reading; first, when given, what dictsift-check says.
# Usage: show-run.sh DICTSIFT EXAMPLE-FOLDER RUN-FOLDER [DICTSIFT-CHECK]
set -u
dictsift=$1 example=$2 run=$3 check=${4:-}
rm -rf "$run" && mkdir -p "$run" || exit 1
cp "$example/dictionary.euc" "$example/config.dat" "$run/" || exit 1
cd "$run" || exit 1
if [ -n "$check" ]; then
  echo "--- dictsift-check"
  "$check" || exit $?
  echo "---"
fi
"$dictsift"
status=$?
echo "dictsift exit status: $status (in $run)"
[ "$status" -eq 0 ] || exit "$status"
output=$(awk 'NR == 1 { print $2 }' config.dat)
echo "--- report.euc"
iconv -f EUC-JP -t UTF-8 report.euc | tr -d '\r'
echo "--- first lines of $output"
head -n 12 "$output" | iconv -f EUC-JP -t UTF-8 | tr -d '\r'
