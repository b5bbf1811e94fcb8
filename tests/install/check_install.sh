#!/usr/bin/env bash
# Installs a configured and built folder with `cmake --install` into a temporary prefix and
# checks the tree: exactly the binary, the manual page and the documentation; the page renders
# without warnings; the installed binary runs the installed example.
# Usage: check_install.sh BUILD-FOLDER
set -euo pipefail
build=$(realpath "${1:?usage: check_install.sh BUILD-FOLDER}")
source_dir=$(realpath "$(dirname "$0")/../..")
# shellcheck source=tests/install/common.sh
source "$(dirname "$0")/common.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install $build failed"

expected='bin/dictsift
share/doc/dictsift/README.md
share/doc/dictsift/examples/README.md
share/doc/dictsift/examples/config.dat
share/doc/dictsift/examples/dictionary.euc
share/man/man1/dictsift.1'
expect_same_list "the files installed under $prefix" "$expected" "$(list_files "$prefix")"
[ -x "$prefix/bin/dictsift" ] || fail "$prefix/bin/dictsift is not executable"
check_docs "$prefix/share/doc/dictsift" "$source_dir"
check_man_page "$prefix/share/man/man1/dictsift.1" "$(configured_version "$build")"
# man finds the page by name in the installed tree.
page=$(LC_ALL=C.UTF-8 MANPAGER=cat man -M "$prefix/share/man" dictsift 2>&1) ||
  fail "man -M $prefix/share/man dictsift failed: $page"
grep -q "dictsift - sort and filter" <<<"$page" || fail "man dictsift shows no NAME line"
run_example "$prefix/bin/dictsift" "$prefix/share/doc/dictsift" "$work/run"
echo "install tree of $build: ok"
