#!/usr/bin/env python3
"""Runs pimgen-pla on each PLA file given, in its four forms (one PLA or one
JSON document of the multi-output primes; with --each-output, one PLA with a
block per output or one JSON line per output), parses the JSON with the json
module and checks it against the PLA of the same run: the fields and their
types, the counts, the names, and every prime, in order."""

import argparse
import json
import re
import subprocess
import sys

DOCUMENT_FIELDS = ["inputs", "outputs", "inputNames", "outputNames", "primeCount", "primes"]
LINE_FIELDS = ["name", "variables", "primeCount", "primes"]


def run(command):
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False)
    if result.returncode != 0 or result.stderr:
        sys.exit(f"{command}: status {result.returncode}, errors {result.stderr!r}")
    return result.stdout.replace(b"\r\n", b"\n").decode("utf-8")


def pla_of(text):
    """The header words and the rows (input part, output part) of a PLA."""
    header = {}
    rows = []
    for line in text.splitlines():
        if line.startswith("."):
            words = line.split(" ")
            header[words[0]] = words[1:]
        elif line:
            parts = line.split(" ")
            rows.append(("", parts[0]) if len(parts) == 1 else (parts[0], parts[1]))
    assert text.endswith(".e\n") and int(header[".p"][0]) == len(rows), text[-200:]
    return header, rows


def check_document(program, path):
    header, rows = pla_of(run(program + [path]))
    document = json.loads(run(program + ["--format", "json", path]))
    assert list(document) == DOCUMENT_FIELDS, document.keys()
    assert document["inputs"] == int(header[".i"][0]), document["inputs"]
    assert document["outputs"] == int(header[".o"][0]), document["outputs"]
    assert all(isinstance(name, str) for name in document["inputNames"] + document["outputNames"])
    assert len(document["inputNames"]) == document["inputs"]
    assert document["outputNames"] == header.get(".ob", document["outputNames"])
    assert document["primeCount"] == len(document["primes"]) == len(rows)
    assert [tuple(prime) for prime in document["primes"]] == rows
    return document


def check_lines(program, path):
    header, rows = pla_of(run(program + ["--each-output", path]))
    objects = [json.loads(line)
               for line in run(program + ["--each-output", "--format", "json", path]).splitlines()]
    assert len(objects) == int(header[".o"][0]), (path, len(objects))
    for index, record in enumerate(objects):
        assert list(record) == LINE_FIELDS, record
        own = [inputs for inputs, outputs in rows if outputs[index] == "1"]
        assert all(outputs.count("1") == 1 for _, outputs in rows), rows
        assert record["primeCount"] == len(record["primes"]) == len(own), record
        assert record["primes"] == own, (record, own)
        assert ".ob" not in header or header[".ob"][index] == record["name"]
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
        document = check_document(program, path)
        objects = check_lines(program, path)
        if path == "escapes.pla":
            names = ['say"hi"', "back\\slash", "bell\x01", "\u00e9t\u00e9"]
            assert [record["name"] for record in objects] == names, objects
            assert document["outputNames"] == names, document
    print(f"{len(arguments.files)} files: the JSON parses and matches the PLA of each form")


if __name__ == "__main__":
    main()
