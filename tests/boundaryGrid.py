#!/usr/bin/env python3
"""Runs the Linux and the Windows build of pimgen on a grid of inputs built
around the 255-character read boundary and checks that both print the same
bytes, line ends normalised. No expected output is kept anywhere: the two
builds must agree.

Each input is a short description, then one line of a given kind and
length whose last byte is the byte on the boundary, then a tail:

  python3 tests/boundaryGrid.py --linux build/pimgen --windows build-win32/pimgen.exe

The Windows build runs under Wine (WINEPREFIX as set), many inputs to one
cmd batch and several batches at once, since starting Wine is the cost. An
input whose Windows run fails or disagrees is run once more on its own; one
that disagrees twice is reported, and the exit status is then 1.
"""

import argparse
import concurrent.futures
import itertools
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import time

PREFIX = b".i 4\n.m\n1 2\n"

# The line before the boundary: the text before it and how that line starts
# and is padded up to the byte on the boundary.
KINDS = {
    ".p line": (PREFIX, b".p", b" "),
    ".m line": (PREFIX, b".m", b" "),
    ".d line": (PREFIX, b".d", b" "),
    "number line": (PREFIX + b".d\n", b"", b"5 "),
    "leading spaces": (PREFIX, None, b" "),  # spaces, then .p last
}

LENGTHS = [253, 254, 255, 256, 257, 509, 510, 511]

BOUNDARY_BYTES = {"CR": b"\r", "LF": b"\n", "control-Z": b"\x1a", "space": b" ", "digit": b"7"}

TAILS = {
    "nothing": b"",
    "LF": b"\n",
    "CR LF": b"\r\n",
    "CR": b"\r",
    "control-Z": b"\x1a",
    "number line": b"3 4\n",
    "CR CR LF": b"\r\r\n",
    ".p": b".p",
}

WINE_TIMEOUT = 600


def boundaryLine(kind, length, boundary):
    """The line of the kind with length bytes, boundary its last one."""
    _, start, padding = KINDS[kind]
    width = length - 1
    if start is None:
        body = b" " * (width - 2) + b".p"
    else:
        body = (start + padding * width)[:width]
    return body + boundary


def gridInputs():
    """(name, bytes) for every combination of the pieces."""
    inputs = []
    for kind, length, boundary, tail in itertools.product(KINDS, LENGTHS, BOUNDARY_BYTES, TAILS):
        name = f"{kind}, {length} characters, {boundary} on the boundary, tail {tail}"
        text = KINDS[kind][0] + boundaryLine(kind, length, BOUNDARY_BYTES[boundary]) + TAILS[tail]
        inputs.append((name, text))
    return inputs


def runLinux(program, path):
    result = subprocess.run([program, path], capture_output=True, timeout=60)
    if result.returncode != 0 or result.stderr:
        return None
    return result.stdout


def runWineBatches(directory, count, jobs):
    """Runs every case under Wine, in jobs cmd batches at once; returns the
    exit status of every case that ran, by case number."""
    batches = [list(range(first, count, jobs)) for first in range(jobs)]
    processes = []
    for number, cases in enumerate(batches):
        lines = ["@echo off"]
        for case in cases:
            lines.append(f"pimgen.exe {case}.pla > {case}.win")
            lines.append(f"echo {case} %ERRORLEVEL% >> status{number}.txt")
        (directory / f"batch{number}.bat").write_text("\r\n".join(lines) + "\r\n")
        processes.append(
            subprocess.Popen(
                ["wine", "cmd", "/c", f"batch{number}.bat"],
                cwd=directory,
                stdin=subprocess.DEVNULL,
                stdout=subprocess.DEVNULL,
                stderr=subprocess.DEVNULL,
            )
        )
    for process in processes:
        try:
            process.wait(timeout=WINE_TIMEOUT)
        except subprocess.TimeoutExpired:
            process.kill()
    return readStatuses(directory, jobs)


def readStatuses(directory, jobs):
    statuses = {}
    for number in range(jobs):
        path = directory / f"status{number}.txt"
        if not path.exists():
            continue
        for entry in path.read_text(errors="replace").splitlines():
            fields = entry.split()
            if len(fields) == 2:
                statuses[int(fields[0])] = fields[1]
    return statuses


def batchOutput(directory, statuses, case):
    path = directory / f"{case}.win"
    if statuses.get(case) != "0" or not path.exists():
        return None
    return path.read_bytes()


def runWineOnce(directory, case):
    try:
        result = subprocess.run(
            ["wine", "pimgen.exe", f"{case}.pla"],
            cwd=directory,
            stdin=subprocess.DEVNULL,
            capture_output=True,
            timeout=120,
        )
    except subprocess.TimeoutExpired:
        return None
    return result.stdout if result.returncode == 0 else None


def normalised(output):
    return None if output is None else output.replace(b"\r\n", b"\n")


def describe(output):
    return "(no output: the run failed)" if output is None else repr(output[:300])


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--linux", required=True, help="the Linux pimgen")
    parser.add_argument("--windows", required=True, help="the Windows pimgen.exe")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 4)
    arguments = parser.parse_args()
    linuxProgram = str(pathlib.Path(arguments.linux).resolve())
    inputs = gridInputs()
    jobs = max(1, min(arguments.jobs, len(inputs)))

    with tempfile.TemporaryDirectory(prefix="pimgen-grid-") as name:
        directory = pathlib.Path(name)
        shutil.copy(arguments.windows, directory / "pimgen.exe")
        for case, (_, text) in enumerate(inputs):
            (directory / f"{case}.pla").write_bytes(text)

        start = time.monotonic()
        with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
            paths = [str(directory / f"{case}.pla") for case in range(len(inputs))]
            linux = list(pool.map(lambda path: runLinux(linuxProgram, path), paths))
        linuxSeconds = time.monotonic() - start

        start = time.monotonic()
        statuses = runWineBatches(directory, len(inputs), jobs)
        windows = [normalised(batchOutput(directory, statuses, case)) for case in range(len(inputs))]
        retried = [case for case in range(len(inputs)) if windows[case] != linux[case]]
        with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
            again = list(pool.map(lambda case: runWineOnce(directory, case), retried))
        for case, output in zip(retried, again):
            windows[case] = normalised(output)
        wineSeconds = time.monotonic() - start

    failed = [case for case in range(len(inputs)) if windows[case] != linux[case] or linux[case] is None]
    for case in failed:
        print(f"differs: {inputs[case][0]}: input {inputs[case][1]!r}")
        print(f"  Linux:   {describe(linux[case])}")
        print(f"  Windows: {describe(windows[case])}")
    print(
        f"boundary grid: {len(inputs)} inputs, {len(failed)} differing; Linux {linuxSeconds:.1f} s, "
        f"Wine {wineSeconds:.1f} s with {jobs} batches ({len(retried)} run again)"
    )
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
