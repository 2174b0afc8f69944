#!/usr/bin/env python3
"""The Python module against the pimgen command, on the same functions.

For each function (random N, ON % on, DC % don't-care, seeded as
bench.py make random makes it) it times whole runs of the command (report
written to a file) beside pimgen.primes (the list of strings included),
pimgen.prime_masks and pimgen.report, each the median of --repeats runs,
and checks that the module's report is the command's byte for byte. With
--interrupt it also sends SIGINT into calls of pimgen.primes on random 20,
at points spread over the call, and times the answers, while --busy other
threads call pimgen.primes on the same function all along (0 by default).

  python3 bench/pythonBench.py --pimgen build/pimgen            random 16, 50 %, 10 %
  python3 bench/pythonBench.py --pimgen build/pimgen --n 14 16 18 --interrupt --busy 8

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
# The benchmark's function families and file writer, found through the line above.
from pimgenbench.families import function_text, random_function  # noqa: E402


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
    minterms, dontcares = random_function(n, arguments.on, arguments.dc, n)
    path = folder / f"random{n}.pla"
    path.write_text(function_text(n, minterms, dontcares))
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
    to the KeyboardInterrupt; None if the call ended first. The sending
    thread is started before the call and told to go as it begins, so that
    a busy GIL does not delay the start of the clock."""
    sent = []
    go = threading.Event()

    def send():
        go.wait()
        time.sleep(delay)
        sent.append(time.perf_counter())
        signal.pthread_kill(threading.main_thread().ident, signal.SIGINT)

    sender = threading.Thread(target=send)
    sender.start()
    answered = None
    try:
        go.set()
        pimgen.primes(function)
        sender.join()
        time.sleep(0.2)  # the late signal's KeyboardInterrupt arrives here
    except KeyboardInterrupt:
        if sent:
            answered = time.perf_counter() - sent[0]
    sender.join()
    return answered


def measure_interrupt(arguments):
    minterms, dontcares = random_function(20, 50, 10, 20)
    function = pimgen.Function(20, minterms, dontcares)
    stop = threading.Event()

    def busy():
        while not stop.is_set():
            pimgen.primes(function)

    others = [threading.Thread(target=busy) for _ in range(arguments.busy)]
    for other in others:
        other.start()
    try:
        whole = median_seconds(lambda: pimgen.primes(function), 3)
        # Signals spread from 5 % to 60 % of the call, so that every phase gets some.
        points = max(arguments.repeats, 2)
        delays = [interrupt_delay(function, whole * (0.05 + 0.55 * index / (points - 1)))
                  for index in range(points)]
    finally:
        stop.set()
        for other in others:
            other.join()
    answered = [delay for delay in delays if delay is not None]
    if not answered:
        raise SystemExit("every call ended before its interrupt")
    print(f"\nCtrl-C in pimgen.primes on random 20 (a call of {whole * 1e3:.0f} ms, "
          f"{arguments.busy} other threads calling): answered in "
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
    parser.add_argument("--busy", type=int, default=0,
                        help="other threads calling during --interrupt (0)")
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
