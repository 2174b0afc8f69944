#!/usr/bin/env python3
"""Multi-output primes of the benchmark PLA files: times and checks.

Runs a command on every file of tests/pla/benchmark in whole runs (the median
of three), reads the primes it prints (one per line, "INPUTS OUTPUTS", the
canonical form), compares them with expected/NAME.primes.gz and prints a
Markdown table: the file, its inputs, outputs, primes, time, peak memory
(when GNU time is at /usr/bin/time), espresso's time from the folder's
README, the ratio, and whether the target is met.

The command is a parameter: `--command "build/bench/pimgen-cube-primes {}"`
({} is the file; without it the file is appended). `--smoke` runs only the
files that espresso does in under 50 ms, once each; `--check` only compares.
With `--checker build/bench/pimgen-check-primes` a file without an expected
list has its primes checked against its function instead ("yes (checked)";
"no (check failed)" makes the exit status 1); without it they stay unchecked.
The exit status is 1 when a file's primes differ from the expected ones.

A file without an expected list that does not finish within the timeout is
shown with how far it came: the command runs again with `--max-primes N`
(before the file) for N = 10^6, 3x10^6, 10^7, ... as long as a run ends
within the timeout and the memory bound, and the row gives the largest N
passed, with that run's time and memory.
"""

import argparse
import gzip
import os
import shlex
import signal
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
BENCHMARK = os.path.join(HERE, "..", "tests", "pla", "benchmark")
GNU_TIME = "/usr/bin/time"
# A file that espresso does in under this many seconds is "small": its own
# target is this bound, not a ratio.
SMALL_SECONDS = 0.05
# On the other files the target is this fraction of espresso's time.
TARGET_RATIO = 0.5
# Files with a target of their own, in seconds.
OWN_TARGETS = {"mark1": 0.1, "bc0": 0.1, "signet": 1.0, "ex1010": 0.5, "misj": 5.0}
# Files without an expected list: the bound on a run.
UNLISTED_SECONDS = 60.0
# ... and on its peak memory, in KiB (4 GiB).
UNLISTED_KIB = 4 * 1024 * 1024
# The limits tried on a file that does not finish: 1, 3, 10, 30, ... million.
FIRST_LIMIT = 1000000


def readme_rows():
    """{file: (espresso seconds or None, primes or None)} from the README table."""
    rows = {}
    with open(os.path.join(BENCHMARK, "README.md"), encoding="utf-8") as readme:
        for line in readme:
            fields = [field.strip() for field in line.strip().strip("|").split("|")]
            if len(fields) < 3 or fields[0] in ("file", "") or fields[0].startswith("-"):
                continue
            if not os.path.exists(os.path.join(BENCHMARK, fields[0] + ".pla")):
                continue
            seconds = None if fields[2].startswith(">") else float(fields[2])
            primes = None if "not" in fields[1] else int(fields[1].replace(",", ""))
            rows[fields[0]] = (seconds, primes)
    return rows


def pla_size(path):
    """(inputs, outputs) from the .i and .o lines of a PLA file."""
    sizes = {}
    with open(path, encoding="latin-1") as pla:
        for line in pla:
            words = line.split()
            if len(words) >= 2 and words[0] in (".i", ".o"):
                sizes[words[0]] = int(words[1])
            if len(sizes) == 2:
                break
    return sizes.get(".i", 0), sizes.get(".o", 0)


def expected_rows(name):
    path = os.path.join(BENCHMARK, "expected", name + ".primes.gz")
    if not os.path.exists(path):
        return None
    with gzip.open(path, "rt", encoding="ascii") as expected:
        return expected.read().splitlines()


def command_for(template, path):
    words = shlex.split(template)
    if any("{}" in word for word in words):
        return [word.replace("{}", path) for word in words]
    return words + [path]


def run_once(template, path, timeout):
    """(seconds, peak KiB or None, stdout lines, status) of one whole run."""
    command = command_for(template, path)
    memory_file = None
    if os.path.exists(GNU_TIME):
        memory_file = path + ".time.%d" % os.getpid()
        memory_file = os.path.join("/tmp", os.path.basename(memory_file))
        command = [GNU_TIME, "-f", "%M", "-o", memory_file] + command
    start = time.perf_counter()
    # A session of its own, so that a timeout ends the command under GNU time
    # as well, not only time itself.
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                               start_new_session=True)
    try:
        stdout, _ = process.communicate(timeout=timeout)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        process.communicate()
        if memory_file and os.path.exists(memory_file):
            os.remove(memory_file)
        return None, None, None, "timeout"
    seconds = time.perf_counter() - start
    peak = None
    if memory_file:
        try:
            with open(memory_file, encoding="ascii") as memory:
                peak = int(memory.read().split()[-1])
        except (OSError, ValueError, IndexError):
            peak = None
        if os.path.exists(memory_file):
            os.remove(memory_file)
    return seconds, peak, stdout.decode("ascii", "replace").splitlines(), process.returncode


def check_rows(checker, name, rows):
    """Whether pimgen-check-primes passes every check on rows of name."""
    result = subprocess.run([checker, os.path.join(BENCHMARK, name + ".pla"), "-"],
                            input="".join(row + "\n" for row in rows), capture_output=True,
                            text=True, check=False)
    return result.returncode == 0 and "every check passed: the rows are" in result.stdout


def target_seconds(name, espresso):
    if name in OWN_TARGETS:
        return OWN_TARGETS[name]
    if espresso is None:
        return UNLISTED_SECONDS
    if espresso < SMALL_SECONDS:
        return SMALL_SECONDS
    return TARGET_RATIO * espresso


def measure(name, template, rounds, timeout):
    path = os.path.join(BENCHMARK, name + ".pla")
    times, peaks, rows, status = [], [], None, 0
    for _ in range(rounds):
        seconds, peak, rows, status = run_once(template, path, timeout)
        if seconds is None or status != 0:
            return None, None, rows, status
        times.append(seconds)
        if peak is not None:
            peaks.append(peak)
    return statistics.median(times), (max(peaks) if peaks else None), rows, status


def limit_template(template, limit):
    """The command line with --max-primes LIMIT before the file."""
    option = "--max-primes %d" % limit
    if "{}" in template:
        return template.replace("{}", option + " {}")
    return template + " " + option


def how_far(name, template, timeout):
    """(limit, seconds, peak KiB) of the largest limit passed within the bounds, or None.

    A run has passed its limit when it ends with a non-zero status and prints
    nothing."""
    path = os.path.join(BENCHMARK, name + ".pla")
    reached, step = None, 0
    while True:
        limit = FIRST_LIMIT * (3 if step % 2 else 1) * 10 ** (step // 2)  # 1, 3, 10, 30, ...
        seconds, peak, rows, status = run_once(limit_template(template, limit), path, timeout)
        if seconds is None or status == 0 or rows or (peak is not None and peak > UNLISTED_KIB):
            return reached
        reached = (limit, seconds, peak)
        step += 1


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--command", required=True,
                        help='the command line; {} stands for the PLA file')
    parser.add_argument("--smoke", action="store_true",
                        help="only the files espresso does in under 50 ms, one run each")
    parser.add_argument("--check", action="store_true", help="one run each, no table")
    parser.add_argument("--large", action="store_true",
                        help="only the files with an expected list that --smoke leaves out")
    parser.add_argument("--checker", help="pimgen-check-primes, for the files without a list")
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--timeout", type=float, default=UNLISTED_SECONDS)
    parser.add_argument("files", nargs="*", help="names (without .pla); all by default")
    arguments = parser.parse_args()

    readme = readme_rows()
    names = arguments.files or sorted(readme)
    if arguments.smoke:
        names = [name for name in names
                 if readme[name][0] is not None and readme[name][0] < SMALL_SECONDS]
    if arguments.large:
        names = [name for name in names
                 if readme[name][0] is not None and readme[name][0] >= SMALL_SECONDS]
    rounds = 1 if (arguments.smoke or arguments.check) else arguments.rounds

    failed = False
    lines = ["| file | inputs | outputs | primes | time, s | peak memory, MiB | espresso, s "
             "| ratio | target met |", "|---|---:|---:|---:|---:|---:|---:|---:|---|"]
    for name in names:
        espresso = readme[name][0]
        inputs, outputs = pla_size(os.path.join(BENCHMARK, name + ".pla"))
        seconds, peak, rows, status = measure(name, arguments.command, rounds, arguments.timeout)
        expected = expected_rows(name)
        reached = None
        if seconds is None and expected is None and status == "timeout":
            reached = how_far(name, arguments.command, arguments.timeout)
        if reached is not None:
            limit, limit_seconds, limit_peak = reached
            verdict = "shown: more than {:,} primes in {:.1f} s{}".format(
                limit, limit_seconds,
                "" if limit_peak is None else ", %.0f MiB" % (limit_peak / 1024.0))
            count = "> {:,}".format(limit)
        elif seconds is None:
            verdict, count = "no (%s)" % status, "-"
            failed = failed or expected is not None
        elif expected is not None and rows != expected:
            verdict, count = "no (wrong primes)", str(len(rows))
            failed = True
        elif expected is None and arguments.checker and not check_rows(arguments.checker, name,
                                                                       rows):
            verdict, count = "no (check failed)", str(len(rows))
            failed = True
        else:
            within = seconds <= target_seconds(name, espresso)
            unlisted = " (checked)" if arguments.checker else " (unchecked)"
            verdict = ("yes" if within else "no") + ("" if expected is not None else unlisted)
            count = "{:,}".format(len(rows))
        if arguments.check or arguments.smoke:
            correct = seconds is not None and "wrong" not in verdict
            print("%-12s %-8s %s" % (name, "ok" if correct else "FAILED", verdict))
            continue
        ratio = "-" if (seconds is None or espresso is None) else "%.2f" % (seconds / espresso)
        lines.append("| %s | %d | %d | %s | %s | %s | %s | %s | %s |" % (
            name, inputs, outputs, count, "-" if seconds is None else "%.3f" % seconds,
            "-" if peak is None else "%.1f" % (peak / 1024.0),
            "> 60" if espresso is None else "%.3f" % espresso, ratio, verdict))
        sys.stdout.flush()
    if not (arguments.check or arguments.smoke):
        print("\n".join(lines))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
