#!/usr/bin/env python3
"""Benchmark of pimgen: makes seeded functions in the input format, times
whole runs of pimgen (median of several), reads the number of terms made in
each generation from pimgen-bench, records peak memory, and prints a Markdown
table. The all-pairs pass runs beside the fast one where it finishes in
reasonable time.

  bench/bench.py --build build             the full table
  bench/bench.py --build build --smoke     small sizes only (CI)
  bench/bench.py make KIND N ... > f.pla   one input file
"""

import argparse
import os
import platform
import random
import statistics
import subprocess
import sys
import tempfile
import time

LINE_LIMIT = 254  # characters of a number line, its line end not counted


def write_numbers(out, directive, numbers):
    """Writes numbers as as many directive blocks as the line limit needs."""
    line = []
    length = 0
    for number in numbers:
        text = str(number)
        if line and length + 1 + len(text) > LINE_LIMIT:
            out.append(f"{directive}\n{' '.join(line)}\n")
            line, length = [], 0
        length += len(text) + (1 if line else 0)
        line.append(text)
    if line:
        out.append(f"{directive}\n{' '.join(line)}\n")


def function_text(n, minterms, dont_cares):
    out = [f".i {n}\n"]
    write_numbers(out, ".m", minterms)
    write_numbers(out, ".d", dont_cares)
    return "".join(out)


def random_function(n, on_percent, dc_percent, seed):
    rng = random.Random(seed)
    minterms, dont_cares = [], []
    for number in range(1 << n):
        draw = rng.random() * 100
        if draw < on_percent:
            minterms.append(number)
        elif draw < on_percent + dc_percent:
            dont_cares.append(number)
    return minterms, dont_cares


def parity(n):
    return [m for m in range(1 << n) if bin(m).count("1") % 2 == 1], []


def all_minterms(n):
    return list(range(1 << n)), []


def majority(n):
    return [m for m in range(1 << n) if bin(m).count("1") > n // 2], []


def carry(bits):
    """Carry out of a bits-wide adder: inputs a, b and a carry in."""
    n = 2 * bits + 1
    mask = (1 << bits) - 1
    on = []
    for m in range(1 << n):
        a, b, carry_in = (m >> (bits + 1)) & mask, (m >> 1) & mask, m & 1
        if (a + b + carry_in) >> bits:
            on.append(m)
    return on, []


def sparse(n, count, seed):
    """Clusters of nearby numbers scattered over 2^n, so that terms combine."""
    rng = random.Random(seed)
    numbers = set()
    while len(numbers) < count:
        base = rng.getrandbits(n)
        free = rng.sample(range(n), 6)
        for _ in range(16):
            number = base
            for bit in free:
                if rng.random() < 0.5:
                    number ^= 1 << bit
            numbers.add(number)
    return sorted(numbers)[:count], []


def make(kind, n, *extra):
    if kind == "random":
        on, dc, seed = extra
        return random_function(n, on, dc, seed)
    if kind == "parity":
        return parity(n)
    if kind == "all":
        return all_minterms(n)
    if kind == "majority":
        return majority(n)
    if kind == "carry":
        return carry((n - 1) // 2)
    if kind == "sparse":
        count, seed = extra
        return sparse(n, count, seed)
    raise ValueError(kind)


def timed_run(command):
    """Runs command once; returns seconds, peak memory in MB, and stderr.
    GNU time measures the peak memory (the package "time")."""
    with tempfile.NamedTemporaryFile() as peak_file, tempfile.TemporaryFile() as errors_file:
        start = time.perf_counter()
        status = subprocess.call(["/usr/bin/time", "-f", "%M", "-o", peak_file.name] + command,
                                 stdout=subprocess.DEVNULL, stderr=errors_file)
        seconds = time.perf_counter() - start
        errors_file.seek(0)
        errors = errors_file.read().decode()
        peak_kb = float(open(peak_file.name).read().split()[-1])
    if status != 0:
        raise RuntimeError(f"{command} exited with {status}: {errors}")
    return seconds, peak_kb / 1024.0, errors


def parse_stats(errors):
    fields = dict(item.split("=", 1) for item in errors.split())
    terms = [int(t) for t in fields["terms"].split(",") if t]
    return int(fields["primes"]), terms


def measure(build, path, repeats, all_pairs):
    pimgen = os.path.join(build, "pimgen")
    bench = os.path.join(build, "bench", "pimgen-bench")
    times, memory = [], 0.0
    for _ in range(repeats):
        seconds, peak, _ = timed_run([pimgen, path])
        times.append(seconds)
        memory = max(memory, peak)
    _, _, errors = timed_run([bench, path])
    primes, terms = parse_stats(errors)
    row = {
        "seconds": statistics.median(times),
        "memory": memory,
        "primes": primes,
        "terms": terms,
        "all_pairs": None,
    }
    if all_pairs:
        seconds, _, errors = timed_run([bench, "--all-pairs", path])
        if parse_stats(errors) != (primes, terms):
            raise RuntimeError(f"all-pairs pass disagrees on {path}")
        row["all_pairs"] = seconds
    return row


def cases(smoke):
    """(name, kind, n, extra, run the all-pairs pass too)"""
    if smoke:
        return [
            ("random 8, 50 % on, 10 % dc", "random", 8, (50, 10, 1), True),
            ("parity 10", "parity", 10, (), True),
            ("all minterms 8", "all", 8, (), True),
            ("majority 9", "majority", 9, (), True),
            ("carry 4-bit adder", "carry", 9, (), True),
            ("sparse 32, 500 minterms", "sparse", 32, (500, 1), True),
        ]
    rows = []
    for n in (8, 12, 14, 16, 18, 20):
        for on in (10, 30, 50):
            for dc in (0, 10):
                literal = n <= 12 or (n == 14 and on == 50 and dc == 10) or (
                    n == 16 and on == 50 and dc == 10)
                rows.append((f"random {n}, {on} % on, {dc} % dc", "random", n, (on, dc, n), literal))
    rows += [
        ("parity 16", "parity", 16, (), True),
        ("parity 20", "parity", 20, (), False),
        ("all minterms 10", "all", 10, (), True),
        ("all minterms 12", "all", 12, (), False),
        ("all minterms 14", "all", 14, (), False),
        ("majority 13", "majority", 13, (), True),
        ("majority 17", "majority", 17, (), False),
        ("carry 8-bit adder", "carry", 17, (), False),
        ("sparse 24, 4000 minterms", "sparse", 24, (4000, 24), True),
        ("sparse 28, 4000 minterms", "sparse", 28, (4000, 28), True),
        ("sparse 32, 4000 minterms", "sparse", 32, (4000, 32), True),
    ]
    return rows


def run(arguments):
    repeats = 3 if arguments.smoke else arguments.repeats
    print(f"Machine: {platform.machine()}, {os.cpu_count()} cores, "
          f"{platform.processor() or platform.platform()}; median of {repeats} whole runs.\n")
    print("| function | primes | implicants made | ns per implicant | "
          "pimgen s | peak MB | all-pairs s | speed-up |")
    print("|---|---:|---:|---:|---:|---:|---:|---:|")
    with tempfile.TemporaryDirectory() as folder:
        for name, kind, n, extra, literal in cases(arguments.smoke):
            path = os.path.join(folder, "function.pla")
            with open(path, "w") as out:
                out.write(function_text(n, *make(kind, n, *extra)))
            row = measure(arguments.build, path, repeats, literal and not arguments.no_all_pairs)
            made = sum(row["terms"])
            per = row["seconds"] * 1e9 / made if made else 0.0
            all_pairs = row["all_pairs"]
            speed = f"{all_pairs / row['seconds']:.0f}x" if all_pairs else "—"
            all_pairs_text = f"{all_pairs:.3f}" if all_pairs else "—"
            print(f"| {name} | {row['primes']} | {made} | {per:.0f} | {row['seconds']:.3f} | "
                  f"{row['memory']:.1f} | {all_pairs_text} | {speed} |", flush=True)


def main():
    if len(sys.argv) > 1 and sys.argv[1] == "make":
        kind, n = sys.argv[2], int(sys.argv[3])
        extra = tuple(int(value) for value in sys.argv[4:])
        sys.stdout.write(function_text(n, *make(kind, n, *extra)))
        return
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build", help="the CMake build folder")
    parser.add_argument("--smoke", action="store_true", help="small sizes only")
    parser.add_argument("--repeats", type=int, default=5)
    parser.add_argument("--no-all-pairs", action="store_true", help="skip the all-pairs pass")
    run(parser.parse_args())


if __name__ == "__main__":
    main()
