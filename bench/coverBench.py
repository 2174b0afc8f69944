#!/usr/bin/env python3
"""Minimum covers: pimgen-cover in whole runs, per file.

Runs the command on every file of tests/pla/benchmark whose minimum is known
(the folder's README gives them; max1024's and prom2's were proven since) and
on random functions of 12 inputs (half the points ON, a tenth don't-care),
each run once and whole, and prints a Markdown table: the file, its primes,
the cover's cubes, the result (optimal, or best found at the budget), the
proven lower bound, the known minimum, the time (to the proof when optimal)
and the peak memory of the run, and whether the targets hold: the known
minimum proven, in 1 s (t1 in 0.5 s, max1024 and prom2 in 5 s).

`--program build/pimgen-cover` chooses the command; `--budget SECONDS` the
budget of each file's run (60 by default; the random functions have 10 s);
`--smoke` runs the small files alone with a budget of 5 s, for CI;
`--random` the random functions alone; `--readme` writes the table into
bench/README.md, section "Minimum covers" (with `--random` only its rows of
the random functions). The exit status is 1 when a cover has other than
the known number of cubes while proven optimal, or a run fails.
"""

import argparse
import json
import os
import random
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..")
BENCHMARK = os.path.join(ROOT, "tests", "pla", "benchmark")
README = os.path.join(HERE, "README.md")
SECTION = "## Minimum covers"
GNU_TIME = "/usr/bin/time"

# The known minima: the folder's README, with max1024 and prom2 as proven
# since; ex1010 has a lower bound near 221 and a best cover of 247 known.
MINIMA = {
    "dc1": 9, "wim": 9, "br1": 19, "m1": 19, "mark1": 19, "newapla": 17, "dk17": 18,
    "p82": 21, "apla": 25, "b11": 27, "risc": 28, "inc": 29, "tms": 30, "mp2d": 30,
    "tlex-rd53": 31, "sqn": 38, "b12": 41, "max46": 46, "b4": 54, "al2": 66, "alu2": 68,
    "in3": 74, "f51m": 76, "x6dn": 81, "t1": 100, "exep": 108, "vtx1": 110, "dist": 120,
    "cps": 157, "bc0": 177, "b3": 210, "spla": 248, "max1024": 259, "prom2": 287,
    "prom1": 472, "ex1010": None,
}
# The files of the smoke run: each takes well under a second.
SMOKE = ["dc1", "wim", "br1", "m1", "b11", "alu2", "dist", "f51m", "t1", "prom2"]
# Seconds a proof may take: 1 s a file, with these exceptions.
TARGET_SECONDS = {"t1": 0.5, "max1024": 5.0, "prom2": 5.0}
DEFAULT_TARGET = 1.0
RANDOM_FUNCTIONS = 3
RANDOM_INPUTS = 12
# The random functions' budget, whatever the files have: the target there is
# a result within 10 s each, proven or with the bound reached at the budget.
RANDOM_BUDGET = 10.0
RANDOM_PREFIX = "random %d inputs" % RANDOM_INPUTS


def random_description(seed, inputs):
    """A description of a random function: half ON, a tenth don't-care."""
    draw = random.Random(seed)
    on, dont_care = [], []
    for point in range(1 << inputs):
        kind = draw.randrange(10)
        if kind < 5:
            on.append(point)
        elif kind == 5:
            dont_care.append(point)
    lines = [".i %d" % inputs]
    for directive, numbers in ((".m", on), (".d", dont_care)):
        for start in range(0, len(numbers), 20):
            lines += [directive, " ".join(str(n) for n in numbers[start:start + 20])]
    return "\n".join(lines) + "\n"


def run_measured(program, path, budget):
    """One whole run: its JSON result, seconds, and its peak memory in KiB
    (from GNU time when it is at /usr/bin/time, else 0)."""
    command = [program, "--format", "json", "--budget", str(budget), path]
    timed = os.path.exists(GNU_TIME)
    if timed:
        command = [GNU_TIME, "-f", "peak %M"] + command
    started = time.perf_counter()
    done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    seconds = time.perf_counter() - started
    errors = done.stderr.decode().strip().splitlines()
    peak = 0
    if timed and errors and errors[-1].startswith("peak "):
        peak = int(errors.pop()[5:])
    if done.returncode != 0:
        raise RuntimeError("%s: status %d: %s" % (path, done.returncode, " ".join(errors)))
    return json.loads(done.stdout), seconds, peak


def verdict(name, result, seconds, known):
    """Whether the run meets its targets, as the table says it."""
    if known is None:
        return "bound only"
    if result["result"] != "optimal":
        return "not proven"
    if result["cubes"] != known:
        return "WRONG"
    target = TARGET_SECONDS.get(name, DEFAULT_TARGET)
    return "yes" if seconds <= target else "slow (target %g s)" % target


def table(rows):
    lines = ["| file | primes | cubes | result | lower bound | known | time, s | peak memory, MB | target met |",
             "|---|---:|---:|---|---:|---:|---:|---:|---|"]
    for name, result, seconds, peak, known, met in rows:
        lines.append("| %s | %s | %d | %s | %d | %s | %.2f | %.0f | %s |" % (
            name, format(result["primes"], ","), result["cubes"], result["result"],
            result["lowerBound"], "" if known is None else known, seconds, peak / 1024.0, met))
    return "\n".join(lines) + "\n"


def section_note(budget):
    return ("`bench/coverBench.py` (pimgen-cover in whole runs, once each, budget %g s, the random "
            "functions %g s; time to the proof when optimal; the machine is shared, so times vary by "
            "+-50 %%)." % (budget, RANDOM_BUDGET))


def with_random_rows(old, text):
    """old with the table's rows of the random functions replaced by those
    of text, and the note saying their budget."""
    fresh = [line for line in text.splitlines() if line.startswith("| " + RANDOM_PREFIX)]
    lines, placed = [], False
    for line in old.split("\n"):
        if line.startswith("| " + RANDOM_PREFIX):
            if not placed:
                lines += fresh
                placed = True
            continue
        if line.startswith("`bench/coverBench.py` (") and "random functions" not in line:
            line = line.replace(" s; time to", " s, the random functions %g s; time to" % RANDOM_BUDGET, 1)
        lines.append(line)
    return "\n".join(lines)


def write_readme(text, budget):
    body = "%s\n\n%s\n\n%s" % (SECTION, section_note(budget), text)
    old = open(README).read() if os.path.exists(README) else "# Benchmarks\n"
    start = old.find("\n" + SECTION + "\n")
    start = start + 1 if start >= 0 else start
    if start < 0:
        new = old.rstrip("\n") + "\n\n" + body
    else:
        end = old.find("\n## ", start + len(SECTION))
        new = old[:start] + body + ("" if end < 0 else old[end:])
    with open(README, "w") as out:
        out.write(new)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", default=os.path.join(ROOT, "build", "pimgen-cover"))
    parser.add_argument("--budget", type=float, default=60.0)
    parser.add_argument("--smoke", action="store_true")
    parser.add_argument("--random", action="store_true")
    parser.add_argument("--readme", action="store_true")
    arguments = parser.parse_args()
    budget = 5.0 if arguments.smoke else arguments.budget
    names = SMOKE if arguments.smoke else sorted(MINIMA, key=lambda n: (MINIMA[n] or 10**6, n))
    names = [] if arguments.random else names
    rows, failed = [], False
    with tempfile.TemporaryDirectory() as scratch:
        inputs = [(name, os.path.join(BENCHMARK, name + ".pla"), MINIMA[name], budget)
                  for name in names]
        for index in range(0 if arguments.smoke else RANDOM_FUNCTIONS):
            path = os.path.join(scratch, "random%d.pla" % index)
            with open(path, "w") as out:
                out.write(random_description(index, RANDOM_INPUTS))
            inputs.append(("%s #%d" % (RANDOM_PREFIX, index), path, None, RANDOM_BUDGET))
        for name, path, known, run_budget in inputs:
            try:
                result, seconds, peak = run_measured(arguments.program, path, run_budget)
            except (RuntimeError, ValueError) as error:
                print("%s: %s" % (name, error), file=sys.stderr)
                failed = True
                continue
            met = verdict(name, result, seconds, known)
            failed = failed or met == "WRONG"
            rows.append((name, result, seconds, peak, known, met))
            print("%s: %d cubes, %s, %.2f s" % (name, result["cubes"], result["result"], seconds),
                  file=sys.stderr)
    text = table(rows)
    print(text, end="")
    if arguments.readme and arguments.random:
        with open(README) as old:
            new = with_random_rows(old.read(), text)
        with open(README, "w") as out:
            out.write(new)
    elif arguments.readme:
        write_readme(text, budget)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
