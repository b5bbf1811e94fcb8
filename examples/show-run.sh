#!/bin/sh
# Runs dictsift in the current folder and shows what it wrote, converted to UTF-8 for reading.
# Usage: show-run.sh PATH-TO-DICTSIFT
"$1"
status=$?
echo "dictsift exit status: $status"
[ "$status" -eq 0 ] || exit "$status"
output=$(awk 'NR == 1 { print $2 }' config.dat)
echo "--- report.euc"
iconv -f EUC-JP -t UTF-8 report.euc | tr -d '\r'
echo "--- first lines of $output"
head -n 12 "$output" | iconv -f EUC-JP -t UTF-8 | tr -d '\r'
