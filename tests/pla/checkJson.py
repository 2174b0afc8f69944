#!/usr/bin/env python3
"""Runs pimgen-pla --format json on each PLA file given, parses every line
with the json module, and checks it against the same file's PLA blocks:
the fields and their types, the prime count, and the name and primes of
every output, in order."""

import argparse
import json
import re
import subprocess
import sys

FIELDS = ["name", "variables", "primeCount", "primes"]


def run(command):
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False)
    if result.returncode != 0 or result.stderr:
        sys.exit(f"{command}: status {result.returncode}, errors {result.stderr!r}")
    return result.stdout.replace(b"\r\n", b"\n")


def blocks_of(text):
    """The (name, primes) of each PLA block, names decoded as UTF-8."""
    blocks = []
    for block in text.decode("utf-8").split(".e\n")[:-1]:
        name = re.search(r"^\.ob (.*)$", block, re.MULTILINE).group(1)
        primes = [line[:-1].rstrip(" ") for line in block.splitlines() if line.endswith("1")
                  and not line.startswith(".")]
        blocks.append((name, primes))
    return blocks


def check(program, path):
    objects = [json.loads(line) for line in run(program + ["--format", "json", path]).splitlines()]
    blocks = blocks_of(run(program + [path]))
    assert len(objects) == len(blocks), (path, len(objects), len(blocks))
    for record, (name, primes) in zip(objects, blocks):
        assert list(record) == FIELDS, record
        assert isinstance(record["name"], str) and record["name"] == name, (record, name)
        assert isinstance(record["variables"], int) and isinstance(record["primeCount"], int)
        assert record["primeCount"] == len(record["primes"]) == len(primes), record
        assert record["primes"] == primes, (record, primes)
        for prime in record["primes"]:
            assert len(prime) == record["variables"] and set(prime) <= set("01-"), prime
    return objects


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--emulator", default="")
    parser.add_argument("files", nargs="+")
    arguments = parser.parse_args()
    program = arguments.emulator.split(";") if arguments.emulator else []
    program.append(arguments.program)
    for path in arguments.files:
        objects = check(program, path)
        if path == "escapes.pla":
            names = [record["name"] for record in objects]
            assert names == ['say"hi"', "back\\slash", "bell\x01", "\u00e9t\u00e9"], names
    print(f"{len(arguments.files)} files: every JSON line parses and matches its PLA block")


if __name__ == "__main__":
    main()
