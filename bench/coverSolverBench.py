#!/usr/bin/env python3
"""The covering solver's benchmark: runs pimgen-cover-bench on the benchmark
PLA files (with their primes from tests/pla/benchmark/expected) and on seeded
random functions of 12 inputs (50 % ON, 10 % don't-care, primes from pimgen),
and prints one Markdown table row per input.

    python3 bench/coverSolverBench.py --build build [--only NAME ...]
"""

import argparse
import gzip
import os
import random
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BENCHMARK = os.path.join(ROOT, "tests", "pla", "benchmark")

# name, published minimum, time budget in seconds
FILES = [
    ("alu2", 68, 1), ("apla", 25, 1), ("b11", 27, 1), ("b12", 41, 1), ("br1", 19, 1),
    ("dc1", 9, 1), ("dist", 120, 1), ("dk17", 18, 1), ("f51m", 76, 1), ("inc", 29, 1),
    ("m1", 19, 1), ("max46", 46, 1), ("newapla", 17, 1), ("p82", 21, 1), ("risc", 28, 1),
    ("sqn", 38, 1), ("tms", 30, 1), ("wim", 9, 1), ("tlex-rd53", 31, 1), ("spla", 248, 1),
    ("t1", 100, 0.5), ("prom1", 472, 1), ("mp2d", 30, 1), ("b4", 54, 1), ("in3", 74, 1),
    ("x6dn", 81, 1), ("cps", 157, 1), ("exep", 108, 1), ("bc0", 177, 1), ("mark1", 19, 1),
    ("vtx1", 110, 1), ("b3", 210, 1), ("al2", 66, 1), ("max1024", 259, 5), ("prom2", 287, 5),
    ("ex1010", None, 60),
]
RANDOM_SEEDS = [1, 2, 3, 4, 5]
RANDOM_INPUTS = 12
# Lines of numbers stay within the 254 characters the reader takes.
NUMBERS_PER_LINE = 40


def random_function(folder, seed, pimgen):
    """Writes rSEED.pla and rSEED.primes for a seeded random function."""
    generator = random.Random(seed)
    on, dc = [], []
    for point in range(1 << RANDOM_INPUTS):
        draw = generator.random()
        if draw < 0.5:
            on.append(point)
        elif draw < 0.6:
            dc.append(point)

    def blocks(directive, numbers):
        return "".join(directive + "\n" + " ".join(map(str, numbers[k:k + NUMBERS_PER_LINE])) + "\n"
                       for k in range(0, len(numbers), NUMBERS_PER_LINE))

    description = os.path.join(folder, "r%d.desc" % seed)
    with open(description, "w") as out:
        out.write(".i %d\n%s%s" % (RANDOM_INPUTS, blocks(".m", on), blocks(".d", dc)))
    report = subprocess.run([pimgen, description], capture_output=True, text=True,
                            check=True).stdout.split("\n")
    start = next(k for k, line in enumerate(report) if line.startswith(".p"))
    primes = [line for line in report[start + 1:] if line and not line.startswith(".")]
    with open(os.path.join(folder, "r%d.primes" % seed), "w") as out:
        out.writelines(prime + " 1\n" for prime in primes)
    with open(os.path.join(folder, "r%d.pla" % seed), "w") as out:
        out.write(".i %d\n.o 1\n.type fd\n" % RANDOM_INPUTS)
        out.writelines(format(x, "0%db" % RANDOM_INPUTS) + " 1\n" for x in on)
        out.writelines(format(x, "0%db" % RANDOM_INPUTS) + " -\n" for x in dc)
        out.write(".e\n")


def run(solver, pla, primes, seconds):
    line = subprocess.run([solver, pla, primes, str(seconds)], capture_output=True, text=True,
                          check=True).stdout.split()
    return line[1:]  # columns rows coreRows cover bound status seconds


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--only", nargs="*", help="run only these names (rSEED for random ones)")
    arguments = parser.parse_args()
    solver = os.path.join(arguments.build, "bench", "pimgen-cover-bench")
    pimgen = os.path.join(arguments.build, "pimgen")
    print("| input | columns | rows | core rows | cover | bound | known | status | s | budget s |")
    print("|---|---:|---:|---:|---:|---:|---:|---|---:|---:|")
    with tempfile.TemporaryDirectory() as folder:
        for name, known, seconds in FILES:
            if arguments.only and name not in arguments.only:
                continue
            primes = os.path.join(folder, name + ".primes")
            with gzip.open(os.path.join(BENCHMARK, "expected", name + ".primes.gz"), "rb") as packed:
                with open(primes, "wb") as out:
                    out.write(packed.read())
            fields = run(solver, os.path.join(BENCHMARK, name + ".pla"), primes, seconds)
            print("| %s | %s | %s | %s | %s | %s | %s | %s | %s | %s |" %
                  (name, *fields[:5], known if known else "", *fields[5:], seconds))
            sys.stdout.flush()
        for seed in RANDOM_SEEDS:
            name = "r%d" % seed
            if arguments.only and name not in arguments.only:
                continue
            random_function(folder, seed, pimgen)
            fields = run(solver, os.path.join(folder, name + ".pla"),
                         os.path.join(folder, name + ".primes"), 10)
            print("| random %s | %s | %s | %s | %s | %s |  | %s | %s | 10 |" %
                  (name, *fields[:5], *fields[5:]))
            sys.stdout.flush()


if __name__ == "__main__":
    main()
