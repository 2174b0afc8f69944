"""Ctrl-C and other signals stop a long call: the library call is cancelled
and really ends, the handler's exception arrives, and the module works on
afterwards. The delays are printed; bench/pythonBench.py --interrupt
measures them. The bounds asserted are generous, so that a loaded machine
does not fail the test: a call that never stops fails it."""

import random
import signal
import threading
import time

import pytest

import pimgen

CALLS = (pimgen.primes, pimgen.prime_masks, pimgen.report)
SEND_AFTER = 0.1  # seconds into the call; random 20 takes several times that
ANSWER_BOUND = 2.0  # seconds from the signal to the exception, asserted
END_BOUND = 30.0  # seconds for an interrupted library call to end, asserted


@pytest.fixture(scope="module")
def random20():
    """Random 20: each point on with 50 %, else a don't-care with 10 %."""
    draws = random.Random(20).randbytes(1 << 20)
    minterms = [m for m, draw in enumerate(draws) if draw < 128]
    dontcares = [m for m, draw in enumerate(draws) if 128 <= draw < 154]
    return pimgen.Function(20, minterms, dontcares)


@pytest.fixture(scope="module")
def random_cover():
    """300 random cubes of 24 inputs and 4 outputs: about a second of primes."""
    rng = random.Random(5)
    cubes = [("".join(rng.choice("01--") for _ in range(24)),
              "".join(rng.choice("01") for _ in range(4))) for _ in range(300)]
    return pimgen.Cover(24, 4, cubes)


def test_ctrl_c_stops_multi_output_primes(random_cover):
    sent, timer = interrupt_after(SEND_AFTER, signal.SIGINT)
    with pytest.raises(KeyboardInterrupt):
        pimgen.multi_output_primes(random_cover)
    assert time.perf_counter() - sent[0] < ANSWER_BOUND
    timer.join()
    assert_the_library_call_ended()
    still_works()


def interrupt_after(delay, signal_number):
    """Starts a timer that sends signal_number to this process's main thread;
    returns the list that receives the time it was sent."""
    sent = []

    def send():
        sent.append(time.perf_counter())
        signal.pthread_kill(threading.main_thread().ident, signal_number)

    timer = threading.Timer(delay, send)
    timer.start()
    return sent, timer


def assert_the_library_call_ended():
    """An interrupted call's exception may come before its worker thread has
    stopped; the worker must stop soon after (the module counts it)."""
    deadline = time.monotonic() + END_BOUND
    while pimgen._pimgen._running_calls() and time.monotonic() < deadline:
        time.sleep(0.01)
    assert pimgen._pimgen._running_calls() == 0


def still_works():
    assert pimgen.primes(4, [4, 8, 10, 11, 12, 15], [9, 14]) == ["1-1-", "1--0", "10--", "-100"]


@pytest.mark.parametrize("call", CALLS, ids=lambda call: call.__name__)
def test_ctrl_c_stops_a_long_call(random20, capsys, call):
    sent, timer = interrupt_after(SEND_AFTER, signal.SIGINT)
    with pytest.raises(KeyboardInterrupt):
        call(random20)
    answered = time.perf_counter() - sent[0]
    timer.join()
    with capsys.disabled():
        print(f"\n{call.__name__} on random 20: Ctrl-C answered in {answered * 1000:.1f} ms")
    assert answered < ANSWER_BOUND
    assert_the_library_call_ended()
    still_works()


class Deadline(Exception):
    pass


def test_any_exception_of_a_signal_handler_stops_a_call(random20):
    def handler(signal_number, frame):
        raise Deadline()

    previous = signal.signal(signal.SIGALRM, handler)
    try:
        sent, timer = interrupt_after(SEND_AFTER, signal.SIGALRM)
        with pytest.raises(Deadline):
            pimgen.primes(random20, engine="recursive")
        assert time.perf_counter() - sent[0] < ANSWER_BOUND
        timer.join()
        assert_the_library_call_ended()
    finally:
        signal.signal(signal.SIGALRM, previous)
    still_works()


def test_a_handler_that_returns_lets_the_call_finish(random20):
    calls = []
    previous = signal.signal(signal.SIGALRM, lambda signal_number, frame: calls.append(1))
    try:
        sent, timer = interrupt_after(SEND_AFTER, signal.SIGALRM)
        interrupted = pimgen.prime_masks(random20)
        timer.join()
    finally:
        signal.signal(signal.SIGALRM, previous)
    assert calls == [1]
    assert interrupted == pimgen.prime_masks(random20)
