#!/usr/bin/env python3
"""Benchmark of pimgen.

Makes seeded functions in pimgen's input format, times whole runs of the tool
(build/pimgen) beside whole runs of pimgen-bench with the lookup pass (the
tabular oracle) and with the dense and the recursive engine alone, checks that
every run prints the tool's report byte for byte, records peak memory with GNU
time and prints a Markdown table. It can also count instructions under
callgrind and draw the timings as an SVG plot.

  bench/bench.py --build build --smoke                 small sizes only (CI)
  bench/bench.py run --build build --json t.json --svg bench/timings.svg
  bench/bench.py make carry 16 > carry16.pla           one input file
  bench/bench.py plot --json t.json --svg bench/timings.svg

Subcommands: run (the default), make, plot. Each has --help.
"""

import argparse
import hashlib
import json
import math
import mmap
import os
import platform
import random
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time
from itertools import compress

LINE_LIMIT = 254  # characters of a number line, its line end not counted
NUMBER_BITS = 32  # only the low 32 bits of a number exist in pimgen
DENSE_MAX_N = 24  # families that walk all 2^n points stop here
DENSE_ENGINE_MAX_N = 24  # above this the dense engine falls back to the chosen one
GNU_TIME = "/usr/bin/time"


class BenchError(Exception):
    """A failure that ends the run with a one-line message and status 1."""

    status = 1


class UsageError(BenchError):
    """A bad argument: a one-line message and status 2."""

    status = 2


# ---------------------------------------------------------------- input files


def number_blocks(directive, numbers):
    """The numbers as directive blocks, each number line within LINE_LIMIT.

    Every line holds the same count of numbers, as many as the widest number
    allows, so the lines are joined by str.join and not built one by one."""
    if not numbers:
        return []
    width = max(len(str(max(numbers))), 1)
    per_line = (LINE_LIMIT + 1) // (width + 1)
    blocks = []
    for start in range(0, len(numbers), per_line):
        chunk = numbers[start:start + per_line]
        blocks.append(f"{directive}\n{' '.join(map(str, chunk))}\n")
    return blocks


def function_text(n, minterms, dont_cares):
    return "".join([f".i {n}\n"] + number_blocks(".m", minterms) + number_blocks(".d", dont_cares))


# ------------------------------------------------------------------- families


def one_counts(n):
    """bytes whose entry m is the number of 1s of m, for every m below 2^n."""
    counts = bytearray(b"\0")
    plus_one = bytes((value + 1) % 256 for value in range(256))
    for _ in range(n):
        counts += counts.translate(plus_one)
    return bytes(counts)


def points_where(n, table):
    """Every m below 2^n whose count of 1s c has table[c] set, ascending."""
    selector = one_counts(n).translate(bytes(table) + bytes(256 - len(table)))
    return list(compress(range(1 << n), selector))


def random_function(n, on_percent, dc_percent, seed):
    """Each point is on with on_percent, else a don't-care with dc_percent."""
    rng = random.Random(seed)
    on_limit, dc_limit = on_percent / 100, (on_percent + dc_percent) / 100
    draws = [rng.random() for _ in range(1 << n)]
    on = [m for m, draw in enumerate(draws) if draw < on_limit]
    dc = [m for m, draw in enumerate(draws) if on_limit <= draw < dc_limit]
    return on, dc


def all_points(n):
    return list(range(1 << n)), []


def majority(n):
    """On where more than half of the n bits are 1."""
    return points_where(n, [1 if count > n // 2 else 0 for count in range(n + 1)]), []


def parity(n):
    """On where an odd number of bits are 1."""
    return points_where(n, [count % 2 for count in range(n + 1)]), []


def spread_bits(value):
    """value's bits moved to the even bit positions: 0b111 -> 0b10101."""
    spread = 0
    for bit in range(value.bit_length()):
        spread |= ((value >> bit) & 1) << (2 * bit)
    return spread


def adder(n, wanted, interleaved):
    """Points (a, b, carry in) of an adder of n // 2 bits where wanted[a + b
    + carry in] is set. An odd n adds a carry in as the lowest bit. In the
    natural order a is the high half and b the low half; interleaved, a and
    b bits alternate, a's bit i above b's bit i."""
    bits, carry_in = n // 2, n % 2
    size = 1 << bits
    if interleaved:
        a_codes = [spread_bits(value) << (1 + carry_in) for value in range(size)]
        b_codes = [spread_bits(value) << carry_in for value in range(size)]
    else:
        a_codes = [value << (bits + carry_in) for value in range(size)]
        b_codes = [value << carry_in for value in range(size)]
    carries = (0, 1) if carry_in else (0,)
    points = [a_code | b_code | carry
              for a, a_code in enumerate(a_codes)
              for b, b_code in enumerate(b_codes)
              for carry in carries if wanted[a + b + carry]]
    points.sort()
    return points, []


def adder_carry(n):
    """Carry out of an adder of n // 2 bits: a + b (+ carry in) >= 2^bits."""
    size = 1 << (n // 2)
    return adder(n, [total >= size for total in range(2 * size)], False)


def adder_carry_interleaved(n):
    size = 1 << (n // 2)
    return adder(n, [total >= size for total in range(2 * size)], True)


def adder_sum(n):
    """The most significant sum bit of an adder of n // 2 bits."""
    bits = n // 2
    return adder(n, [(total >> (bits - 1)) & 1 for total in range(2 << bits)], False)


def cube_points(base, free_bits):
    """Every point of the cube that fixes base and frees free_bits, ascending
    when free_bits is ascending."""
    points = [base]
    for bit in free_bits:
        points += [point | (1 << bit) for point in points]
    return points


def scattered(n, count, dc_count, seed):
    """count minterms and dc_count don't-cares, distinct, drawn uniformly."""
    rng = random.Random(seed)
    width = min(n, NUMBER_BITS)
    drawn = {}
    while len(drawn) < count + dc_count:
        drawn.setdefault(rng.getrandbits(width), len(drawn))
    numbers = list(drawn)
    return sorted(numbers[:count]), sorted(numbers[count:])


def sparse_cubes(n, count, dashes, seed):
    """count random cubes of about dashes dashes each (one more or one fewer),
    every minterm of each listed once."""
    rng = random.Random(seed)
    width = min(n, NUMBER_BITS)
    points = set()
    for _ in range(count):
        dash_count = max(0, min(width, dashes + rng.randint(-1, 1)))
        free_bits = sorted(rng.sample(range(width), dash_count))
        base = rng.getrandbits(width) & ~sum(1 << bit for bit in free_bits)
        points.update(cube_points(base, free_bits))
    return sorted(points), []


def sub_cube(n, free, noise, seed):
    """A cube of free dashes at random positions (the other bits fixed at
    random) plus noise random minterms outside it."""
    rng = random.Random(seed)
    width = min(n, NUMBER_BITS)
    free_bits = sorted(rng.sample(range(width), free))
    free_mask = sum(1 << bit for bit in free_bits)
    base = rng.getrandbits(width) & ~free_mask
    points = cube_points(base, free_bits)
    outside = set()
    while len(outside) < noise:
        number = rng.getrandbits(width)
        if number & ~free_mask != base:
            outside.add(number)
    return sorted(points + list(outside)), []


class Kind:
    def __init__(self, make, parameters, defaults, summary, dense=True, min_n=1):
        self.make = make
        self.parameters = parameters  # names of the arguments after N
        self.defaults = defaults  # N -> default arguments
        self.summary = summary
        self.dense = dense  # walks all 2^n points: n is capped
        self.min_n = min_n


KINDS = {
    "random": Kind(random_function, ("ON%", "DC%", "SEED"), lambda n: (50, 10, n),
                   "each point on with ON %, else a don't-care with DC %"),
    "all": Kind(lambda n: all_points(n), (), lambda n: (), "every point on"),
    "majority": Kind(majority, (), lambda n: (), "on where more than half the bits are 1"),
    "parity": Kind(parity, (), lambda n: (), "on where an odd number of bits are 1"),
    "carry": Kind(adder_carry, (), lambda n: (),
                  "carry out of an n//2-bit adder, a = high half, b = low half; "
                  "odd n: carry in as the lowest bit", min_n=2),
    "carry-interleaved": Kind(adder_carry_interleaved, (), lambda n: (),
                              "the same carry with a and b bits alternating", min_n=2),
    "sum": Kind(adder_sum, (), lambda n: (),
                "most significant sum bit of the same adder", min_n=2),
    "scatter": Kind(scattered, ("COUNT", "DC_COUNT", "SEED"), lambda n: (200000, 20000, n),
                    "COUNT random minterms and DC_COUNT random don't-cares", dense=False),
    "cubes": Kind(sparse_cubes, ("COUNT", "DASHES", "SEED"), lambda n: (64, 6, n),
                  "COUNT random cubes of about DASHES dashes, their minterms listed",
                  dense=False),
    "subcube": Kind(sub_cube, ("FREE", "NOISE", "SEED"), lambda n: (20, 1000, n),
                    "a cube of FREE dashes (the other bits fixed) plus NOISE random minterms",
                    dense=False),
}


def check_kind_arguments(kind_name, n, extra):
    """The full argument tuple of a kind; raises BenchError if it is bad."""
    kind = KINDS[kind_name]
    if len(extra) > len(kind.parameters):
        raise UsageError(f"{kind_name} takes at most {len(kind.parameters)} arguments after N")
    arguments = tuple(extra) + kind.defaults(n)[len(extra):]
    if n < kind.min_n or (kind.dense and n > DENSE_MAX_N) or n > 64:
        top = DENSE_MAX_N if kind.dense else 64
        raise UsageError(f"{kind_name} needs N from {kind.min_n} to {top}")
    if any(value < 0 for value in arguments):
        raise UsageError(f"{kind_name} takes no negative argument")
    width = min(n, NUMBER_BITS)
    if kind_name == "random" and arguments[0] + arguments[1] > 100:
        raise UsageError("ON% and DC% add up to more than 100")
    if kind_name == "scatter" and arguments[0] + arguments[1] > (1 << width) // 2:
        raise UsageError(f"scatter: at most {(1 << width) // 2} numbers over {n} variables")
    if kind_name == "cubes" and arguments[1] > width - 1:
        raise UsageError(f"cubes: at most {width - 1} dashes over {n} variables")
    if kind_name == "subcube" and (arguments[0] > min(width - 1, 24)
                                   or arguments[1] > (1 << width) // 4):
        raise UsageError(f"subcube: FREE at most {min(width - 1, 24)}, NOISE at most "
                         f"{(1 << width) // 4} over {n} variables")
    return arguments


def make_function(kind_name, n, extra=()):
    """(minterms, don't-cares) of one family member."""
    return KINDS[kind_name].make(n, *check_kind_arguments(kind_name, n, extra))


# ---------------------------------------------------------------------- cases


class Case:
    def __init__(self, name, kind, n, extra=(), family=None):
        self.name = name
        self.kind = kind
        self.n = n
        self.extra = tuple(extra)
        self.family = family  # the plot's line; None keeps the case off the plot

    def key(self):
        """Cases of one key differ in n alone: an engine over its limit at
        some n is not tried at a larger one."""
        return (self.kind,) + self.extra


def smoke_cases():
    return [
        Case("random 8, 50 % on, 10 % dc", "random", 8, (50, 10, 1), "random"),
        Case("random 10, 30 % on, 0 % dc", "random", 10, (30, 0, 2)),
        Case("random 12, 50 % on, 10 % dc", "random", 12, (50, 10, 3), "random"),
        Case("all minterms 8", "all", 8, (), "all minterms"),
        Case("all minterms 10", "all", 10, (), "all minterms"),
        Case("majority 9", "majority", 9, (), "majority"),
        Case("majority 11", "majority", 11, (), "majority"),
        Case("adder carry, 4 bits", "carry", 8, (), "adder carry"),
        Case("adder carry, 4 bits + carry in", "carry", 9, (), "adder carry"),
        Case("adder carry, 5 bits", "carry", 10, (), "adder carry"),
        Case("adder carry, 4 bits, interleaved", "carry-interleaved", 8, (), "carry interleaved"),
        Case("adder top sum bit, 4 bits", "sum", 8, (), "adder top sum bit"),
        Case("parity 10", "parity", 10, (), "parity"),
        Case("2,000 + 200 dc random over 32", "scatter", 32, (2000, 200, 1), "scattered"),
        Case("16 sparse cubes over 32", "cubes", 32, (16, 4, 1), "sparse cubes"),
        Case("16 sparse cubes over 40", "cubes", 40, (16, 4, 2), "sparse cubes"),
        Case("sub-cube of 8 inside 32 + 50 noise", "subcube", 32, (8, 50, 1), "sub-cube"),
    ]


def full_cases():
    cases = [Case(f"random {n}, 50 % on, 10 % dc", "random", n, (50, 10, n), "random 50 % / 10 %")
             for n in (14, 16, 18, 20, 22)]
    cases += [Case(f"random 16, {on} % on, {dc} % dc", "random", 16, (on, dc, 16))
              for on, dc in ((10, 0), (30, 10), (50, 0), (70, 10))]
    cases += [Case(f"all minterms {n}", "all", n, (), "all minterms") for n in (14, 16, 20)]
    cases += [Case(f"majority {n}", "majority", n, (), "majority") for n in (15, 17, 19)]
    cases += [
        Case("adder carry, 6 bits", "carry", 12, (), "adder carry"),
        Case("adder carry, 8 bits", "carry", 16, (), "adder carry"),
        Case("adder carry, 8 bits + carry in", "carry", 17, (), "adder carry"),
        Case("adder carry, 10 bits", "carry", 20, (), "adder carry"),
        Case("adder carry, 8 bits, interleaved", "carry-interleaved", 16, (), "carry interleaved"),
        Case("adder top sum bit, 6 bits", "sum", 12, (), "adder top sum bit"),
        Case("adder top sum bit, 8 bits", "sum", 16, (), "adder top sum bit"),
        Case("adder top sum bit, 10 bits", "sum", 20, (), "adder top sum bit"),
    ]
    cases += [Case(f"parity {n}", "parity", n, (), "parity") for n in (16, 18, 20, 22)]
    cases += [
        Case("200,000 + 20,000 dc random over 32", "scatter", 32, (200000, 20000, 32),
             "scattered"),
        Case("64 sparse cubes over 32", "cubes", 32, (64, 6, 32), "sparse cubes"),
        Case("64 sparse cubes over 40", "cubes", 40, (64, 6, 40), "sparse cubes"),
        Case("sub-cube of 20 inside 32 + 1,000 noise", "subcube", 32, (20, 1000, 32),
             "sub-cube"),
        Case("sub-cube of 20 inside 40 + 1,000 noise", "subcube", 40, (20, 1000, 40),
             "sub-cube"),
    ]
    return cases


# ---------------------------------------------------------------------- runs

# The columns of the table besides the tool, in the order they run.
ENGINES = ("lookup", "dense", "recursive")


def check_programs(arguments):
    for path in (arguments.pimgen, arguments.bench):
        if not os.access(path, os.X_OK):
            raise BenchError(f"{path} is missing: build it first "
                             f"(cmake -S . -B build && cmake --build build -j4)")
    if not os.access(GNU_TIME, os.X_OK):
        raise BenchError(f"{GNU_TIME} is missing: install GNU time (Debian package time)")


def report_digest(path):
    """(sha-256 of the file, the prime count of its .p line or None)."""
    if os.path.getsize(path) == 0:
        return hashlib.sha256(b"").hexdigest(), None
    with open(path, "rb") as stream, mmap.mmap(stream.fileno(), 0, access=mmap.ACCESS_READ) as data:
        digest = hashlib.sha256(data).hexdigest()
        start = data.find(b"\n.p ")
        if start < 0:
            return digest, None
        end = data.find(b"\n", start + 1)
        return digest, int(data[start + 4:end if end >= 0 else len(data)])


def kill_group(group):
    """Kills the process group of a run that is over its limit (GNU time and
    the program under it); a group that has just ended is no error."""
    try:
        os.killpg(group, signal.SIGKILL)
    except ProcessLookupError:
        pass


def timed_run(command, limit, folder):
    """Runs command once under GNU time, its output in a file of folder.

    Returns a dict with seconds, peak_mb, digest, primes (from the report),
    stderr; or None when the run took longer than limit seconds (it is then
    killed with its process group)."""
    out_path, peak_path = os.path.join(folder, "stdout"), os.path.join(folder, "peak")
    with open(out_path, "wb") as out, tempfile.TemporaryFile() as errors:
        start = time.perf_counter()
        process = subprocess.Popen([GNU_TIME, "-f", "%M", "-o", peak_path] + command,
                                   stdout=out, stderr=errors, stdin=subprocess.DEVNULL,
                                   start_new_session=True)
        # A blocking wait returns as the process ends; wait(timeout=...)
        # polls with growing sleeps, which would round the short runs up.
        timer = threading.Timer(limit, kill_group, (process.pid,))
        timer.start()
        status = process.wait()
        seconds = time.perf_counter() - start
        timer.cancel()
        if seconds >= limit:
            return None
        errors.seek(0)
        error_text = errors.read().decode(errors="replace")
    if status != 0:
        raise BenchError(f"{' '.join(command)} exited with status {status}: "
                         f"{error_text.strip().splitlines()[-1:] or ''}")
    with open(peak_path) as peak:
        peak_kb = float(peak.read().split()[-1])
    digest, primes = report_digest(out_path)
    os.remove(out_path)
    return {"seconds": seconds, "peak_mb": peak_kb / 1024, "digest": digest, "primes": primes,
            "stderr": error_text}


def bench_fields(error_text):
    """The key=value fields of pimgen-bench's measurement line."""
    lines = [line for line in error_text.splitlines() if line.startswith("generation_seconds=")]
    if not lines:
        return {}
    return dict(item.split("=", 1) for item in lines[-1].split())


class Column:
    """One program's runs on one case."""

    def __init__(self, name, command, limit, state="run"):
        self.name = name
        self.command = command
        self.limit = limit
        self.state = state  # run, over (the limit), skipped (after a smaller n), n/a
        self.runs = []

    def result(self):
        if not self.runs:
            return {"state": self.state}
        return {"state": self.state,
                "seconds": statistics.median(run["seconds"] for run in self.runs),
                "peak_mb": max(run["peak_mb"] for run in self.runs),
                "generation_seconds": statistics.median(
                    float(bench_fields(run["stderr"]).get("generation_seconds", "nan"))
                    for run in self.runs)}


def make_columns(case, arguments, over):
    """The tool's column and one per engine, each with its state."""
    path = case.path
    columns = [Column("pimgen", [arguments.pimgen, path], arguments.tool_limit)]
    for engine in ENGINES:
        limit = arguments.oracle_limit if engine == "lookup" else arguments.engine_limit
        column = Column(engine, [arguments.bench, "--engine", engine, path], limit)
        if (engine == "lookup" and arguments.no_oracle) or (engine != "lookup"
                                                             and arguments.no_engines):
            column.state = "off"
        elif engine == "dense" and case.n > DENSE_ENGINE_MAX_N:
            column.state = "n/a"
        elif (engine, case.key()) in over and over[(engine, case.key())] < case.n:
            column.state = "skipped"
        columns.append(column)
    return columns


def check_agreement(case, reference, column, run, mismatches):
    if run["digest"] != reference:
        mismatches.append(f"{column.name} differs from pimgen on {case.name}")
        column.state = "differs"


def measure(case, arguments, folder, over, mismatches):
    """Interleaved runs (tool, lookup, dense, recursive, tool, ...) of one case."""
    columns = make_columns(case, arguments, over)
    reference = None
    for _ in range(arguments.repeats):
        for column in columns:
            if column.state != "run":
                continue
            run = timed_run(column.command, column.limit, folder)
            if run is None:
                column.state = "over"
                over[(column.name, case.key())] = case.n
                continue
            column.runs.append(run)
            if column.name == "pimgen":
                reference = reference or run["digest"]
                check_agreement(case, reference, column, run, mismatches)
            elif reference is not None:
                check_agreement(case, reference, column, run, mismatches)
    if columns[0].state == "over":
        raise BenchError(f"pimgen took longer than {arguments.tool_limit} s on {case.name}")
    return columns


def check_all_pairs(case, arguments, folder, reference, mismatches):
    """One all-pairs run that must print the tool's report too."""
    run = timed_run([arguments.bench, "--engine", "all-pairs", case.path], arguments.oracle_limit,
                    folder)
    if run is not None and run["digest"] != reference:
        mismatches.append(f"all-pairs differs from pimgen on {case.name}")


def callgrind_instructions(command, folder):
    """Instructions of one run under callgrind, from its summary line."""
    out_file = os.path.join(folder, "callgrind.out")
    status = subprocess.call(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out_file}"]
                             + command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                             stdin=subprocess.DEVNULL)
    if status != 0:
        raise BenchError(f"valgrind exited with status {status} on {' '.join(command)}")
    with open(out_file) as profile:
        for line in profile:
            if line.startswith(("summary:", "totals:")):
                return int(line.split()[1])
    raise BenchError(f"no summary line in the callgrind output of {' '.join(command)}")


def run_case(case, arguments, folder, over, mismatches):
    case.path = os.path.join(folder, "function.pla")
    with open(case.path, "w") as out:
        out.write(function_text(case.n, *make_function(case.kind, case.n, case.extra)))
    columns = measure(case, arguments, folder, over, mismatches)
    tool = columns[0].runs[0]
    if arguments.smoke:
        check_all_pairs(case, arguments, folder, tool["digest"], mismatches)
    row = {"name": case.name, "kind": case.kind, "n": case.n, "family": case.family,
           "primes": tool["primes"], "implicants": None, "instructions": None}
    row.update({column.name: column.result() for column in columns})
    lookup = columns[1]
    if lookup.runs:
        terms = bench_fields(lookup.runs[0]["stderr"]).get("terms", "")
        row["implicants"] = sum(int(count) for count in terms.split(",") if count)
    if arguments.callgrind and row["pimgen"]["seconds"] <= arguments.callgrind_max:
        row["instructions"] = callgrind_instructions(columns[0].command, folder)
    return row


# --------------------------------------------------------------------- table


def milliseconds(entry):
    """A time cell: milliseconds, or why there is none."""
    state = entry["state"]
    if "seconds" not in entry or state == "over":
        return {"over": "—", "skipped": "—", "n/a": "n/a", "off": "", "differs": "differs"}.get(
            state, "—")
    text = f"{entry['seconds'] * 1000:,.1f}" if entry["seconds"] < 10 else \
        f"{entry['seconds'] * 1000:,.0f}"
    return text + (" (differs)" if state == "differs" else "")


def speed_up(row):
    tool, oracle = row["pimgen"], row["lookup"]
    if oracle["state"] == "off":
        return ""
    if "seconds" not in oracle or oracle["state"] == "over":
        return "—"
    ratio = oracle["seconds"] / tool["seconds"]
    return f"{ratio:,.0f}x" if ratio >= 10 else f"{ratio:.1f}x"


def count_text(value):
    return "—" if value is None else f"{value:,}"


def table_header(arguments):
    head = ["function", "n", "primes", "tabular implicants", "pimgen ms", "peak MB",
            "lookup ms", "lookup MB", "speed-up", "dense ms", "recursive ms"]
    if arguments.callgrind:
        head.append("pimgen instructions")
    align = ["---", "---:"] + ["---:"] * (len(head) - 2)
    return f"| {' | '.join(head)} |\n|{'|'.join(align)}|"


def table_row(row, arguments):
    lookup = row["lookup"]
    lookup_mb = "" if lookup["state"] == "off" else "—"
    if "peak_mb" in lookup and lookup["state"] != "over":
        lookup_mb = f"{lookup['peak_mb']:.1f}"
    cells = [row["name"], str(row["n"]), count_text(row["primes"]),
             count_text(row["implicants"]), milliseconds(row["pimgen"]),
             f"{row['pimgen']['peak_mb']:.1f}", milliseconds(lookup), lookup_mb, speed_up(row),
             milliseconds(row["dense"]), milliseconds(row["recursive"])]
    if arguments.callgrind:
        cells.append(count_text(row["instructions"]))
    return f"| {' | '.join(cells)} |"


def machine_line():
    model = platform.processor() or platform.machine()
    try:
        with open("/proc/cpuinfo") as info:
            names = [line.split(":", 1)[1].strip() for line in info
                     if line.startswith("model name")]
        model = names[0] if names else model
    except OSError:
        pass
    return f"{model}, {os.cpu_count()} cores, {platform.system()} {platform.release()}"


def spawn_floor(folder):
    """Median seconds of an empty run (/bin/true) measured like the others."""
    runs = [timed_run(["true"], 10, folder) for _ in range(5)]
    return statistics.median(run["seconds"] for run in runs if run is not None)


def table_notes(arguments, floor):
    return (f"Whole runs, median of {arguments.repeats}, each under GNU time (an empty run, "
            f"/bin/true, takes {floor * 1000:.1f} ms so); peak MB is the largest resident size "
            f"GNU time saw. Limits: lookup {arguments.oracle_limit:g} s, dense and recursive "
            f"{arguments.engine_limit:g} s a run; — : over the limit (or over it at a smaller n "
            f"of the same family), n/a: the dense engine above {DENSE_ENGINE_MAX_N} variables, "
            f"where it falls back to the chosen one.")


# ---------------------------------------------------------------------- plot

PALETTE = ("#1f77b4", "#d62728", "#2ca02c", "#9467bd", "#ff7f0e", "#17becf", "#8c564b",
           "#e377c2", "#7f7f7f", "#bcbd22", "#000000", "#393b79")


def plot_series(rows):
    """{family: {"pimgen": [(n, s)], "lookup": [(n, s)]}} in first-seen order."""
    series = {}
    for row in rows:
        if row.get("family") is None:
            continue
        lines = series.setdefault(row["family"], {"pimgen": [], "lookup": []})
        for name in ("pimgen", "lookup"):
            entry = row[name]
            if "seconds" in entry and entry["state"] not in ("over", "differs"):
                lines[name].append((row["n"], entry["seconds"]))
    return series


def svg_text(x, y, text, anchor="middle", size=12, extra=""):
    text = text.replace("&", "&amp;").replace("<", "&lt;")
    return (f'<text x="{x:.1f}" y="{y:.1f}" font-size="{size}" text-anchor="{anchor}" '
            f'font-family="sans-serif"{extra}>{text}</text>')


def time_label(seconds):
    if seconds < 1:
        return f"{seconds * 1000:g} ms"
    return f"{seconds:g} s"


class Frame:
    """The plot area and its scales: n on x, log10 seconds on y."""

    def __init__(self, n_range, decade_range, left=70, top=40, width=560, height=400):
        self.n_low, self.n_high = n_range
        self.decade_low, self.decade_high = decade_range
        self.left, self.top, self.width, self.height = left, top, width, height

    def x(self, n):
        return self.left + (n - self.n_low) / (self.n_high - self.n_low) * self.width

    def y(self, seconds):
        position = (math.log10(seconds) - self.decade_low) / (self.decade_high - self.decade_low)
        return self.top + self.height - position * self.height


def svg_axes(frame):
    parts = [f'<rect x="{frame.left}" y="{frame.top}" width="{frame.width}" '
             f'height="{frame.height}" fill="none" stroke="#000"/>']
    bottom = frame.top + frame.height
    first_even = math.ceil(frame.n_low / 2) * 2
    for n in range(first_even, math.floor(frame.n_high) + 1, 2):
        x = frame.x(n)
        parts.append(f'<line x1="{x:.1f}" y1="{bottom}" x2="{x:.1f}" y2="{bottom + 5}" '
                     f'stroke="#000"/>')
        parts.append(svg_text(x, bottom + 19, str(n)))
    for decade in range(frame.decade_low, frame.decade_high):
        for step in (2, 5):
            y = frame.y(step * 10.0 ** decade)
            parts.append(f'<line x1="{frame.left}" y1="{y:.1f}" x2="{frame.left + frame.width}" '
                         f'y2="{y:.1f}" stroke="#f0f0f0"/>')
            parts.append(f'<line x1="{frame.left - 3}" y1="{y:.1f}" x2="{frame.left}" '
                         f'y2="{y:.1f}" stroke="#000"/>')
    for decade in range(frame.decade_low, frame.decade_high + 1):
        y = frame.y(10.0 ** decade)
        parts.append(f'<line x1="{frame.left}" y1="{y:.1f}" x2="{frame.left + frame.width}" '
                     f'y2="{y:.1f}" stroke="#ddd"/>')
        parts.append(f'<line x1="{frame.left - 5}" y1="{y:.1f}" x2="{frame.left}" y2="{y:.1f}" '
                     f'stroke="#000"/>')
        parts.append(svg_text(frame.left - 8, y + 4, time_label(10.0 ** decade), "end"))
    parts.append(svg_text(frame.left + frame.width / 2, bottom + 40, "variables n"))
    parts.append(svg_text(18, frame.top + frame.height / 2, "whole-run time (log scale)",
                          extra=f' transform="rotate(-90 18 {frame.top + frame.height / 2})"'))
    return parts


def svg_line(frame, points, colour, dashed):
    if not points:
        return []
    points = sorted(points)
    coordinates = " ".join(f"{frame.x(n):.1f},{frame.y(s):.1f}" for n, s in points)
    dash = ' stroke-dasharray="6,4"' if dashed else ""
    fill = "#fff" if dashed else colour
    parts = [f'<polyline points="{coordinates}" fill="none" stroke="{colour}" '
             f'stroke-width="2"{dash}/>']
    parts += [f'<circle cx="{frame.x(n):.1f}" cy="{frame.y(s):.1f}" r="3.5" fill="{fill}" '
              f'stroke="{colour}" stroke-width="1.5"/>' for n, s in points]
    return parts


def svg_legend(x, y, families):
    parts = [f'<line x1="{x}" y1="{y}" x2="{x + 30}" y2="{y}" stroke="#000" stroke-width="2"/>',
             svg_text(x + 38, y + 4, "pimgen", "start"),
             f'<line x1="{x}" y1="{y + 20}" x2="{x + 30}" y2="{y + 20}" stroke="#000" '
             f'stroke-width="2" stroke-dasharray="6,4"/>',
             svg_text(x + 38, y + 24, "lookup oracle", "start")]
    for index, family in enumerate(families):
        row_y = y + 52 + 20 * index
        colour = PALETTE[index % len(PALETTE)]
        parts.append(f'<rect x="{x}" y="{row_y - 6}" width="30" height="12" fill="{colour}"/>')
        parts.append(svg_text(x + 38, row_y + 4, family, "start"))
    return parts


def draw_svg(rows, title):
    """The whole-run times of rows as SVG text."""
    series = plot_series(rows)
    points = [point for lines in series.values() for line in lines.values() for point in line]
    if not points:
        raise BenchError("nothing to plot: no timed case belongs to a family")
    n_values = [n for n, _ in points]
    seconds = [s for _, s in points]
    frame = Frame((min(n_values) - 1, max(n_values) + 1),
                  (math.floor(math.log10(min(seconds))), math.ceil(math.log10(max(seconds)))))
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" width="860" height="500" '
             f'viewBox="0 0 860 500">', '<rect width="860" height="500" fill="#fff"/>',
             svg_text(frame.left + frame.width / 2, 24, title, size=14)]
    parts += svg_axes(frame)
    for index, (family, lines) in enumerate(series.items()):
        colour = PALETTE[index % len(PALETTE)]
        parts += svg_line(frame, lines["lookup"], colour, True)
        parts += svg_line(frame, lines["pimgen"], colour, False)
    parts += svg_legend(frame.left + frame.width + 25, frame.top + 10, list(series))
    parts.append("</svg>")
    return "\n".join(parts) + "\n"


def write_svg(path, rows, title):
    with open(path, "w") as out:
        out.write(draw_svg(rows, title))


# ----------------------------------------------------------------- commands


def command_run(arguments):
    arguments.pimgen = arguments.pimgen or os.path.join(arguments.build, "pimgen")
    arguments.bench = os.path.join(arguments.build, "bench", "pimgen-bench")
    if arguments.smoke:
        arguments.repeats = min(arguments.repeats, 3)
        arguments.oracle_limit = min(arguments.oracle_limit, 10)
        arguments.engine_limit = min(arguments.engine_limit, 10)
    check_programs(arguments)
    if arguments.callgrind and subprocess.call(["which", "valgrind"],
                                               stdout=subprocess.DEVNULL) != 0:
        raise BenchError("--callgrind needs valgrind")
    cases = smoke_cases() if arguments.smoke else full_cases()
    cases = [case for case in cases if arguments.only is None or arguments.only in case.name]
    if not cases:
        raise UsageError(f"no case name contains {arguments.only!r}")
    print(f"Machine: {machine_line()}.\n")
    print(table_header(arguments), flush=True)
    rows, over, mismatches = [], {}, []
    started = time.perf_counter()
    with tempfile.TemporaryDirectory(prefix="pimgen-bench-") as folder:
        for case in cases:
            rows.append(run_case(case, arguments, folder, over, mismatches))
            print(table_row(rows[-1], arguments), flush=True)
        floor = spawn_floor(folder)
    print(f"\n{table_notes(arguments, floor)}")
    print(f"({time.perf_counter() - started:.1f} s in all.)")
    if arguments.json:
        with open(arguments.json, "w") as out:
            json.dump({"machine": machine_line(), "repeats": arguments.repeats, "rows": rows},
                      out, indent=1)
    if arguments.svg:
        write_svg(arguments.svg, rows, f"pimgen, whole runs ({machine_line()})")
    if mismatches:
        for line in mismatches[:20]:
            print(f"bench.py: {line}", file=sys.stderr)
        raise BenchError(f"{len(mismatches)} reports differ from pimgen's")


def command_make(arguments):
    minterms, dont_cares = make_function(arguments.kind, arguments.n, arguments.arguments)
    sys.stdout.write(function_text(arguments.n, minterms, dont_cares))


def command_plot(arguments):
    try:
        with open(arguments.json) as stream:
            results = json.load(stream)
        rows = results["rows"]
    except (OSError, ValueError, KeyError, TypeError) as error:
        raise BenchError(f"cannot read results from {arguments.json}: {error}") from None
    write_svg(arguments.svg, rows, f"pimgen, whole runs ({results.get('machine', '')})")


class Parser(argparse.ArgumentParser):
    """argparse whose errors are one line."""

    def error(self, message):
        raise UsageError(f"{self.prog}: {message}")


def positive_number(text):
    try:
        value = float(text)
    except ValueError:
        raise argparse.ArgumentTypeError(f"not a number: {text!r}") from None
    if not value > 0:
        raise argparse.ArgumentTypeError(f"must be above 0: {text!r}")
    return value


def positive_count(text):
    value = positive_number(text)
    if value != int(value):
        raise argparse.ArgumentTypeError(f"not a whole number: {text!r}")
    return int(value)


def add_run_parser(commands):
    run = commands.add_parser("run", help="time the cases and print the table (the default)",
                              description="Times whole runs of pimgen beside the lookup pass "
                                          "and the two engines alone, checks that every run "
                                          "prints pimgen's report, prints a Markdown table.")
    run.add_argument("--build", default="build", help="the CMake build folder (default: build)")
    run.add_argument("--pimgen", help="the tool to time (default: BUILD/pimgen)")
    run.add_argument("--smoke", action="store_true",
                     help="small sizes only, about ten seconds; also checks the all-pairs pass")
    run.add_argument("--repeats", type=positive_count, default=5,
                     help="runs of each program per case; the median is shown (default: 5)")
    run.add_argument("--oracle-limit", type=positive_number, default=60.0, metavar="SECONDS",
                     help="time limit of one lookup run (default: 60)")
    run.add_argument("--engine-limit", type=positive_number, default=60.0, metavar="SECONDS",
                     help="time limit of one dense or recursive run (default: 60)")
    run.add_argument("--tool-limit", type=positive_number, default=300.0, metavar="SECONDS",
                     help="time limit of one pimgen run; over it is an error (default: 300)")
    run.add_argument("--no-oracle", action="store_true", help="skip the lookup pass")
    run.add_argument("--no-engines", action="store_true",
                     help="skip the dense and recursive engines alone")
    run.add_argument("--only", metavar="TEXT", help="only the cases whose name contains TEXT")
    run.add_argument("--callgrind", action="store_true",
                     help="count instructions of pimgen under callgrind on the small cases")
    run.add_argument("--callgrind-max", type=positive_number, default=0.1, metavar="SECONDS",
                     help="a case is small when pimgen's median run is within this (default: 0.1)")
    run.add_argument("--json", metavar="FILE", help="write the results to FILE")
    run.add_argument("--svg", metavar="FILE", help="draw the timings to FILE")
    run.set_defaults(handler=command_run)


def add_make_parser(commands):
    kinds = "\n".join(f"  {name:18} {kind.summary}; arguments: "
                      f"{' '.join(kind.parameters) or 'none'}" for name, kind in KINDS.items())
    make = commands.add_parser("make", help="write one input file to standard output",
                               formatter_class=argparse.RawDescriptionHelpFormatter,
                               description="Writes one seeded function in pimgen's input "
                                           "format to standard output.",
                               epilog=f"kinds:\n{kinds}\n\nMissing arguments take their "
                                      f"defaults (random: 50 10 N; scatter: 200000 20000 N; "
                                      f"cubes: 64 6 N; subcube: 20 1000 N).")
    make.add_argument("kind", choices=sorted(KINDS), metavar="KIND",
                      help=f"one of: {', '.join(KINDS)}")
    make.add_argument("n", type=positive_count, metavar="N", help="the number of variables")
    make.add_argument("arguments", nargs="*", type=int, metavar="ARG",
                      help="the kind's arguments (whole numbers)")
    make.set_defaults(handler=command_make)


def add_plot_parser(commands):
    plot = commands.add_parser("plot", help="draw the SVG plot from saved results",
                               description="Draws whole-run time against n for each family "
                                           "from the results that run --json saved.")
    plot.add_argument("--json", required=True, metavar="FILE", help="results of run --json")
    plot.add_argument("--svg", default="bench/timings.svg", metavar="FILE",
                      help="the plot to write (default: bench/timings.svg)")
    plot.set_defaults(handler=command_plot)


def parse(argv):
    parser = Parser(prog="bench.py", description=__doc__,
                    formatter_class=argparse.RawDescriptionHelpFormatter)
    commands = parser.add_subparsers(metavar="{run,make,plot}", parser_class=Parser)
    add_run_parser(commands)
    add_make_parser(commands)
    add_plot_parser(commands)
    if not argv or argv[0] not in ("run", "make", "plot", "-h", "--help"):
        argv = ["run"] + argv
    return parser.parse_args(argv)


def main(argv):
    try:
        arguments = parse(argv)
        arguments.handler(arguments)
    except BenchError as error:
        message = str(error)
        print(message if message.startswith("bench.py") else f"bench.py: {message}",
              file=sys.stderr)
        return error.status
    except BrokenPipeError:
        # A reader that stops early (head, say) is no failure of ours.
        sys.stderr.close()
        return 0
    except KeyboardInterrupt:
        return 130
    except OSError as error:
        print(f"bench.py: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
