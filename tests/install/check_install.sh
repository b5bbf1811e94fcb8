#!/usr/bin/env bash
# Installs a configured and built folder with `cmake --install` into a temporary prefix and
# checks the tree: exactly the two binaries, their manual pages and the documentation; the pages
# render without warnings; the installed binaries run the installed example.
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
bin/dictsift-check
share/doc/dictsift/README.md
share/doc/dictsift/changelog.gz
share/doc/dictsift/copyright
share/doc/dictsift/examples/README.md
share/doc/dictsift/examples/config.dat
share/doc/dictsift/examples/dictionary.euc
share/man/man1/dictsift-check.1
share/man/man1/dictsift.1'
expected=$(with_page "$build" "$expected" share/doc/dictsift/dictsift.html)
expect_same_list "the files installed under $prefix" "$expected" "$(list_files "$prefix")"
for binary in dictsift dictsift-check; do
  [ -x "$prefix/bin/$binary" ] || fail "$prefix/bin/$binary is not executable"
done
version=$(configured_version "$build")
check_docs "$prefix/share/doc/dictsift" "$source_dir" "$version"
check_man_pages "$prefix/share/man/man1" "" "$version"
# man finds the pages by name in the installed tree.
for name in dictsift dictsift-check; do
  page=$(LC_ALL=C.UTF-8 MANPAGER=cat man -M "$prefix/share/man" "$name" 2>&1) ||
    fail "man -M $prefix/share/man $name failed: $page"
  grep -Eq "^ *$name +- " <<<"$page" || fail "man $name shows no NAME line"
done
run_example "$prefix/bin" "$prefix/share/doc/dictsift" "$work/run" "$version"
echo "install tree of $build: ok"
