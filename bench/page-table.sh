#!/bin/sh
# The page against the console on a real dictionary as published: for each rule, the time from
# the click to the list shown in headless Chromium, and the native commands that do the same
# work, with their ratio.
# Usage: bench/page-table.sh WEB-BUILD NATIVE-BUILD EDICT
set -eu
exec node "$(dirname "$0")/../tests/web/page_test.mjs" "$1" "$2" --edict "$3" --bench
