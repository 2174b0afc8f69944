#!/usr/bin/env python3
"""Usage: comparePrimes.py [--emulator E] PROGRAM BENCHMARK_FOLDER NAME...

Runs PROGRAM on BENCHMARK_FOLDER/NAME.pla for each NAME and compares its
rows with BENCHMARK_FOLDER/expected/NAME.primes.gz: the rows of the PLA it
writes, in the canonical form of that file (input part, a space, the output
part; a file of no inputs has no space), must be those lines, in that order.
For every NAME the status must be 0, standard error empty, and .p must count
the rows."""

import argparse
import gzip
import os
import subprocess
import sys


def rows_of(text):
    """The prime rows of a PLA, and the count its .p gives."""
    rows = []
    count = None
    for line in text.decode("utf-8", "replace").replace("\r\n", "\n").splitlines():
        if line.startswith(".p "):
            count = int(line[3:])
        elif line and not line.startswith("."):
            rows.append(line)
    return rows, count


def check(program, folder, name):
    result = subprocess.run(program + [os.path.join(folder, name + ".pla")],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False)
    if result.returncode != 0 or result.stderr:
        return f"{name}: status {result.returncode}, errors {result.stderr[:300]!r}"
    rows, count = rows_of(result.stdout)
    if count != len(rows) or not result.stdout.replace(b"\r\n", b"\n").endswith(b".e\n"):
        return f"{name}: .p {count} for {len(rows)} rows, or no .e at the end"
    expected_path = os.path.join(folder, "expected", name + ".primes.gz")
    if not os.path.exists(expected_path):
        return None
    with gzip.open(expected_path, "rt") as expected_file:
        expected = expected_file.read().splitlines()
    if rows != expected:
        missing = sorted(set(expected) - set(rows))[:3]
        extra = sorted(set(rows) - set(expected))[:3]
        return (f"{name}: {len(rows)} rows, {len(expected)} expected; missing {missing}, "
                f"extra {extra}" if missing or extra else f"{name}: the rows are out of order")
    return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("folder")
    parser.add_argument("names", nargs="+")
    parser.add_argument("--emulator", default="")
    arguments = parser.parse_args()
    program = (arguments.emulator.split(";") if arguments.emulator else []) + [arguments.program]
    failures = [failure for failure in (check(program, arguments.folder, name)
                                        for name in arguments.names) if failure]
    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
