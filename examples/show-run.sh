#!/bin/sh
# Runs dictsift on a copy of the example in a folder of its own and shows what it wrote,
# converted from EUC-JP to UTF-8 for reading; first, when given, what dictsift-check says. The
# output file is the one the run created: the settings are read by the tool alone.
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
echo "--- report.euc"
iconv -f EUC-JP -t UTF-8 report.euc | tr -d '\r' || exit 1
for output in *; do
  case $output in
    dictionary.euc | config.dat | report.euc) ;;
    *)
      echo "--- first lines of $output"
      head -n 12 "$output" | iconv -f EUC-JP -t UTF-8 | tr -d '\r' || exit 1
      ;;
  esac
done
