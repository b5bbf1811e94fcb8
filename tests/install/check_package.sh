#!/usr/bin/env bash
# Checks the Debian package of a configured and built folder: first its install tree (see
# check_install.sh), then builds the package with `cpack -G DEB` into a temporary folder,
# checks its control fields and contents, unpacks it with `dpkg -x` into a temporary root, runs
# the unpacked binaries on the unpacked example, and runs lintian, which must report no error
# and no warning.
# Needs cpack, dpkg-deb and dpkg-shlibdeps (Debian package dpkg-dev), groff, man, readelf,
# lintian.
# Usage: check_package.sh BUILD-FOLDER
set -euo pipefail
build=$(realpath "${1:?usage: check_package.sh BUILD-FOLDER}")
here=$(dirname "$0")
source_dir=$(realpath "$here/../..")
# shellcheck source=tests/install/common.sh
source "$here/common.sh"

"$here/check_install.sh" "$build"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
version=$(configured_version "$build")
architecture=$(dpkg --print-architecture)
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack -G DEB failed"; }
deb=$work/out/dictsift_${version}_${architecture}.deb
[ -f "$deb" ] || fail "no $(basename "$deb"); cpack made: $(ls "$work/out")"

# Control fields.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = dictsift ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), expected $version"
[ "$(field Architecture)" = "$architecture" ] || fail "Architecture: $(field Architecture)"
[ "$(field Section)" = utils ] || fail "Section: $(field Section)"
# Maintainer, Upstream-Contact and Homepage come from the build's cache variables.
cached() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
maintainer=$(cached DICTSIFT_MAINTAINER)
[ -n "$maintainer" ] && [ "$(field Maintainer)" = "$maintainer" ] ||
  fail "Maintainer: $(field Maintainer), expected $maintainer"
[ "$(field Homepage)" = "$(cached DICTSIFT_HOMEPAGE)" ] || fail "Homepage: $(field Homepage)"
[ -n "$(field Description)" ] || fail "no Description"
depends=$(field Depends)
for library in libc6 libstdc++6; do
  grep -Eq "(^|, )${library//+/\\+}( |,|$)" <<<"$depends" || fail "Depends lacks $library: $depends"
done

# Contents, as listed and as unpacked.
listing=$(dpkg-deb -c "$deb")
if grep -v ' root/root ' <<<"$listing" >&2; then fail "files not owned by root/root"; fi
root=$work/root
dpkg -x "$deb" "$root"
grep -qxF "Upstream-Contact: $maintainer" "$root/usr/share/doc/dictsift/copyright" ||
  fail "the copyright's Upstream-Contact is not $maintainer"
expected='usr/bin/dictsift
usr/bin/dictsift-check
usr/share/doc/dictsift/README.md
usr/share/doc/dictsift/changelog.gz
usr/share/doc/dictsift/copyright
usr/share/doc/dictsift/examples/README.md
usr/share/doc/dictsift/examples/config.dat
usr/share/doc/dictsift/examples/dictionary.euc
usr/share/lintian/overrides/dictsift
usr/share/man/man1/dictsift-check.1.gz
usr/share/man/man1/dictsift.1.gz'
expected=$(with_page "$build" "$expected" usr/share/doc/dictsift/dictsift.html)
expect_same_list "the files in $(basename "$deb")" "$expected" "$(list_files "$root")"
for binary in dictsift dictsift-check; do
  grep -Eq "^-rwxr-xr-x .* \./usr/bin/$binary\$" <<<"$listing" ||
    fail "usr/bin/$binary is not mode 755"
  if readelf -S "$root/usr/bin/$binary" | grep -q '\.symtab'; then
    fail "usr/bin/$binary is not stripped"
  fi
done
check_docs "$root/usr/share/doc/dictsift" "$source_dir" "$version"
check_man_pages "$root/usr/share/man/man1" .gz "$version"
run_example "$root/usr/bin" "$root/usr/share/doc/dictsift" "$work/run" "$version"

# lintian: no error and no warning. The overrides say why the example dictionary is EUC-JP.
command -v lintian >/dev/null || fail "lintian is missing (Debian package lintian)"
lintian --fail-on error,warning --no-tag-display-limit "$deb" >"$work/lintian.log" 2>&1 ||
  { cat "$work/lintian.log" >&2; fail "lintian reports errors or warnings on $(basename "$deb")"; }

echo "package $(basename "$deb"): ok"
dpkg-deb -f "$deb" Package Version Architecture Depends Section
