#!/bin/sh
# The page against the console on a real dictionary as published, and on 14 copies of it: for
# rules 1, 2 and 100, the time from the click to the list shown in headless Chromium beside the
# native commands that do the same work, and the peak resident memory of all its processes.
# Usage: bench/page-table.sh WEB-BUILD NATIVE-BUILD EDICT
set -eu
exec node "$(dirname "$0")/../tests/web/page_test.mjs" "$1" "$2" --edict "$3" --bench
