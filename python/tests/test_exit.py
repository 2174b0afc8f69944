"""The interpreter exits cleanly while other threads are inside calls: their
waiting threads end as Python ends them, with nothing left to unwind that
could stop the process."""

import os
import subprocess
import sys
import textwrap

import pimgen

# Daemon threads in calls when the main thread ends, and runs of it: the
# fault this guards against struck in about half the runs of one thread.
THREADS = 8
RUNS = 3

SCRIPT = textwrap.dedent("""
    import random, threading, time
    import pimgen
    draws = random.Random(20).randbytes(1 << 20)
    function = pimgen.Function(20, [m for m, d in enumerate(draws) if d < 128],
                               [m for m, d in enumerate(draws) if 128 <= d < 154])
    calls = (pimgen.primes, pimgen.prime_masks, pimgen.report)
    started = threading.Barrier({threads} + 1)
    def work(call):
        started.wait()
        while True:
            call(function)
    for index in range({threads}):
        threading.Thread(target=work, args=(calls[index % 3],), daemon=True).start()
    started.wait()
    time.sleep(0.2)
""").format(threads=THREADS)


def test_the_interpreter_exits_cleanly_with_calls_in_flight():
    package_root = os.path.dirname(os.path.dirname(pimgen.__file__))
    env = dict(os.environ, PYTHONPATH=package_root)
    for _ in range(RUNS):
        done = subprocess.run([sys.executable, "-c", SCRIPT], capture_output=True, env=env,
                              timeout=120)
        assert (done.returncode, done.stderr) == (0, b"")
