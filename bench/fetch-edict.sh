#!/bin/sh
# Fetches the EUC-JP dictionary of Debian's package edict into DIR as it is published
# (DIR/edict, readings written as [READING]) and converts it to the line format of dictsift with
# the command that dictsift-check prints for it: DIR/edict.euc, plus DIR/edict-x10.euc, ten plain
# copies of it one after the other, so that every key is there ten times. The data stays in DIR
# and is never committed: its licence is the package's (see DIR/copyright).
# Usage: fetch-edict.sh DIR [--one]    (--one: skip the ten copies)
set -eu
dir=$1
one=${2:-}
mkdir -p "$dir"
cd "$dir"
if [ ! -s edict.euc ] || [ ! -s edict ]; then
  rm -rf deb unpacked && mkdir deb
  (cd deb && apt-get download edict 2>/dev/null) || {
    apt-get update -q >/dev/null
    (cd deb && apt-get download edict)
  }
  dpkg-deb -x deb/edict_*.deb unpacked
  cp unpacked/usr/share/doc/edict/copyright copyright
  cp unpacked/usr/share/edict/edict edict
  # "HEAD [READING] /gloss/" becomes "HEAD 【READING】 /gloss/" (A1 DA, A1 DB), bytes untouched.
  LC_ALL=C sed 's/^\([^ ]*\) \[\([^]]*\)\]/\1 \xA1\xDA\2\xA1\xDB/' edict > edict.tmp
  mv edict.tmp edict.euc
  rm -rf deb unpacked
fi
if [ "$one" != --one ] && [ ! -s edict-x10.euc ]; then
  for copy in 0 1 2 3 4 5 6 7 8 9; do
    cat edict.euc
  done > edict-x10.tmp
  mv edict-x10.tmp edict-x10.euc
fi
