"""Calls in several threads at once: each gets what it gets alone, and other
threads run while a call works, as it does without the GIL."""

import random
import threading

import pimgen

THREADS = 4


def random_function(n, seed):
    draws = random.Random(seed).randbytes(1 << n)
    return pimgen.Function(n, [m for m, draw in enumerate(draws) if draw < 128],
                           [m for m, draw in enumerate(draws) if 128 <= draw < 154])


def test_threads_at_once_give_what_one_gives():
    # Two different functions and one Function object shared by two threads.
    functions = [random_function(17, 1), random_function(17, 2)]
    work = [functions[0], functions[1], functions[0], functions[0]]
    alone = [(pimgen.primes(function), pimgen.report(function)) for function in functions]
    results = [None] * len(work)
    start = threading.Barrier(len(work))

    def run(index):
        start.wait()
        results[index] = (pimgen.primes(work[index]), pimgen.report(work[index]))

    threads = [threading.Thread(target=run, args=(index,)) for index in range(len(work))]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert results == [alone[0], alone[1], alone[0], alone[0]]


def test_other_threads_run_while_a_call_works():
    function = random_function(19, 3)
    started, done = threading.Event(), threading.Event()
    result = []

    def run():
        started.set()
        result.append(len(pimgen.primes(function)))
        done.set()

    thread = threading.Thread(target=run)
    thread.start()
    started.wait()
    # With the GIL held through the call, this loop could not run until the
    # call had returned.
    turns = 0
    while not done.wait(0.001):
        turns += 1
    thread.join()
    assert result and turns >= 5
