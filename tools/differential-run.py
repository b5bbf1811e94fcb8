#!/usr/bin/env python3
"""Runs two builds of dictsift side by side on generated dictionaries and settings, and fails at
the first case where their exit statuses, the files they leave or any byte of those differ.

Usage: tools/differential-run.py NEW-DICTSIFT OLD-DICTSIFT [CASES] [SEED]

Each case is a fresh pair of folders holding the same config.dat and dictionary: lines of EUC-JP
words, readings in lenticular brackets or not, corner brackets, ideographic and ASCII space, verb
and i-adjective endings, verb markers, comment lines, CR LF and lone CR, 0x00 and 0x1A bytes,
stray bytes, lines of up to 100,000 bytes and a last line without a line feed; and settings with
every key field and rule, patterns, bad numbers, outputs that name the dictionary, the report
or a device, and files that cannot be opened. A tool for a person to run by hand (it needs python3); no test runs it.
"""
import os
import random
import shutil
import subprocess
import sys
import tempfile

PIECES = [
    b"\xb4\xc1\xbb\xfa", b"\xbf\xa9", b"\xa4\xd9", b"\xa4\xeb", b"\xa4\xb9", b"\xa4\xa6",
    b"\xa4\xa4", b"\xa4\xab\xa4\xf3\xa4\xb8", b"\xa1\xda", b"\xa1\xdb", b"\xa1\xd6", b"\xa1\xd7",
    b"\xa1\xa1", b" ", b"\t", b"(vt)", b"(vi)", b"to ", b"potato", b"water", b"/", b"#", b"\r",
    b"\x00", b"\x1a", b"\x8e\xb1", b"\xff", b"\x80", b"a", b"Z", b"[", b"]",
]


def line(rng):
    if rng.random() < 0.01:
        return bytes(rng.randrange(256) for _ in range(rng.randrange(1, 100000))).replace(b"\n", b"")
    count = rng.randrange(0, 14)
    weights = [8 if p not in (b"\x00", b"\x1a", b"\r") else 1 for p in PIECES]
    return b"".join(rng.choices(PIECES, weights, k=count))


def dictionary(rng):
    lines = [line(rng) for _ in range(rng.randrange(0, 60))]
    text = b"".join(l + (b"\r\n" if rng.random() < 0.2 else b"\n") for l in lines)
    if text and rng.random() < 0.3:
        text = text[:-1]  # a last line without a line feed
    return text


def settings(rng):
    if rng.random() < 0.02:
        return rng.choice([b"", b"dict.euc", b"missing.euc out.euc 0 0", b"\xef\xbb\xbfdict.euc o 0 0"])
    output = rng.choice([b"out.euc", b"out.euc", b"dict.euc", b"report.euc", b"config.dat",
                         b"missing/out.euc", b"/dev/full", b"/dev/null"])
    key = rng.choice([b"0", b"1", b"2", b"3", b"-1", b"x", b"1x", b"+2", b"99999999999"])
    mode = rng.choice([b"0", b"1", b"2", b"100", b"100", b"-7", b"verbs", b"007"])
    pattern = rng.choice([b"", b" water", b" to", b" \xa4\xeb", b" (vt)"])
    return b"dict.euc " + output + b" " + key + b" " + mode + pattern


def run(binary, folder):
    status = subprocess.run([binary], cwd=folder, capture_output=True)
    files = {}
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name), "rb") as f:
            files[name] = f.read()
    return status.returncode, status.stdout, status.stderr, files


def main():
    new, old = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    cases = int(sys.argv[3]) if len(sys.argv) > 3 else 10000
    rng = random.Random(int(sys.argv[4]) if len(sys.argv) > 4 else 20261214)
    work = tempfile.mkdtemp(prefix="dictsift-differential-")
    statuses = {}
    for case in range(cases):
        config, dict_bytes = settings(rng), dictionary(rng)
        results = []
        for side, binary in (("new", new), ("old", old)):
            folder = os.path.join(work, side)
            shutil.rmtree(folder, ignore_errors=True)
            os.mkdir(folder)
            with open(os.path.join(folder, "config.dat"), "wb") as f:
                f.write(config)
            with open(os.path.join(folder, "dict.euc"), "wb") as f:
                f.write(dict_bytes)
            results.append(run(binary, folder))
        if results[0] != results[1]:
            print(f"case {case} differs: config.dat {config!r}; folders kept in {work}")
            return 1
        statuses[results[0][0]] = statuses.get(results[0][0], 0) + 1
    shutil.rmtree(work)
    print(f"{cases} cases, identical statuses, files and bytes; statuses {sorted(statuses.items())}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
