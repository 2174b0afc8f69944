#!/usr/bin/env python3
"""The Python module against the pimgen command, on the same functions.

For each function (random N, ON % on, DC % don't-care, seeded as
bench.py make random makes it) it times whole runs of the command (report
written to a file) beside pimgen.primes (the list of strings included),
pimgen.prime_masks and pimgen.report, each the median of --repeats runs,
and checks that the module's report is the command's byte for byte. With
--interrupt it also sends SIGINT into calls of pimgen.primes on random 20,
at points spread over the call, and times the answers.

  python3 bench/pythonBench.py --pimgen build/pimgen            random 16, 50 %, 10 %
  python3 bench/pythonBench.py --pimgen build/pimgen --n 14 16 18 --interrupt

The module is the one that import pimgen finds (a venv with it installed,
or PYTHONPATH=build/python after a build with -DPIMGEN_PYTHON=ON).
"""

import argparse
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

import pimgen

sys.path.insert(0, str(Path(__file__).resolve().parent))
import bench  # noqa: E402  (the benchmark's function families and file writer)


def median_seconds(run, repeats):
    times = []
    for _ in range(repeats):
        start = time.perf_counter()
        run()
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def command_run(command, path, output):
    with open(output, "wb") as sink:
        subprocess.run([command, str(path)], stdout=sink, check=True)


def measure(arguments, n, folder):
    minterms, dontcares = bench.random_function(n, arguments.on, arguments.dc, n)
    path = folder / f"random{n}.pla"
    path.write_text(bench.function_text(n, minterms, dontcares))
    output = folder / "report.txt"
    command_run(arguments.pimgen, path, output)
    if pimgen.report(n, minterms, dontcares) != output.read_text():
        raise SystemExit(f"random {n}: the module's report differs from the command's")
    function = pimgen.Function(n, minterms, dontcares)
    repeats = arguments.repeats
    command = median_seconds(lambda: command_run(arguments.pimgen, path, output), repeats)
    primes = median_seconds(lambda: pimgen.primes(n, minterms, dontcares), repeats)
    on_function = median_seconds(lambda: pimgen.primes(function), repeats)
    masks = median_seconds(lambda: pimgen.prime_masks(function), repeats)
    report = median_seconds(lambda: pimgen.report(function), repeats)
    count = len(pimgen.primes(function))
    print(f"| random {n}, {arguments.on} % on, {arguments.dc} % dc | {count:,} "
          f"| {command * 1e3:.1f} | {primes * 1e3:.1f} | {primes / command:.2f}x "
          f"| {on_function * 1e3:.1f} | {masks * 1e3:.1f} | {report * 1e3:.1f} |")


def interrupt_delay(function, delay):
    """Seconds from a SIGINT sent delay seconds into pimgen.primes(function)
    to the KeyboardInterrupt; None if the call ended first."""
    sent = []

    def send():
        sent.append(time.perf_counter())
        signal.pthread_kill(threading.main_thread().ident, signal.SIGINT)

    timer = threading.Timer(delay, send)
    timer.start()
    try:
        pimgen.primes(function)
    except KeyboardInterrupt:
        answered = time.perf_counter() - sent[0]
        timer.join()
        return answered
    try:
        timer.join()
        time.sleep(0.1)  # the late signal's KeyboardInterrupt arrives here
    except KeyboardInterrupt:
        pass
    return None


def measure_interrupt(arguments):
    minterms, dontcares = bench.random_function(20, 50, 10, 20)
    function = pimgen.Function(20, minterms, dontcares)
    whole = median_seconds(lambda: pimgen.primes(function), 3)
    # Signals spread from 5 % to 60 % of the call, so that every phase gets some.
    points = max(arguments.repeats, 2)
    delays = [interrupt_delay(function, whole * (0.05 + 0.55 * index / (points - 1)))
              for index in range(points)]
    answered = [delay for delay in delays if delay is not None]
    if not answered:
        raise SystemExit("every call ended before its interrupt")
    print(f"\nCtrl-C in pimgen.primes on random 20 (a call of {whole * 1e3:.0f} ms): answered in "
          f"{statistics.median(answered) * 1e3:.1f} ms (median of {len(answered)}, "
          f"largest {max(answered) * 1e3:.1f} ms)")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--pimgen", default="build/pimgen", help="the command (build/pimgen)")
    parser.add_argument("--n", type=int, nargs="+", default=[16], help="variable counts (16)")
    parser.add_argument("--on", type=int, default=50, help="ON %% (50)")
    parser.add_argument("--dc", type=int, default=10, help="don't-care %% (10)")
    parser.add_argument("--repeats", type=int, default=7, help="runs per median (7)")
    parser.add_argument("--interrupt", action="store_true", help="time Ctrl-C on random 20")
    arguments = parser.parse_args()
    print("| function | primes | command ms | primes() ms | primes() / command "
          "| primes(Function) ms | prime_masks() ms | report() ms |")
    print("|---|---:|---:|---:|---:|---:|---:|---:|")
    with tempfile.TemporaryDirectory() as folder:
        for n in arguments.n:
            measure(arguments, n, Path(folder))
    if arguments.interrupt:
        measure_interrupt(arguments)


if __name__ == "__main__":
    main()
