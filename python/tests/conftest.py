"""Shared helpers of the module's tests: the pimgen command to compare with,
description files for it, and the pieces of its report."""

import os
import random
import subprocess
from pathlib import Path

import pytest

ROOT = Path(__file__).resolve().parents[2]
# Numbers per line of a description file: 16 of at most 8 digits and a
# space stay well inside the 255 characters the command reads at a time.
NUMBERS_PER_LINE = 16


def command_path():
    """The pimgen command: PIMGEN_COMMAND, else build/pimgen of this checkout."""
    return Path(os.environ.get("PIMGEN_COMMAND", ROOT / "build" / "pimgen"))


@pytest.fixture(scope="session")
def command():
    """A function that runs the pimgen command on a file and returns its output."""
    path = command_path()
    if not os.access(path, os.X_OK):
        pytest.fail(f"the pimgen command is not at {path}: build it "
                    "(cmake -S . -B build && cmake --build build) or set PIMGEN_COMMAND")

    def run(description):
        done = subprocess.run([str(path), str(description)], capture_output=True, check=True)
        assert done.stderr == b""
        return done.stdout.decode("ascii")

    return run


def description_text(n, minterms, dontcares):
    """A description file for the command, every number line a short one."""
    lines = [f".i {n}"]
    for directive, numbers in ((".m", minterms), (".d", dontcares)):
        for start in range(0, len(numbers), NUMBERS_PER_LINE):
            lines += [directive, " ".join(map(str, numbers[start:start + NUMBERS_PER_LINE]))]
    return "\n".join(lines) + "\n"


def report_primes(report):
    """The prime lines of a report, between its .p line and .end."""
    lines = report.split("\n")
    start = next(index for index, line in enumerate(lines) if line.startswith(".p "))
    count = int(lines[start][3:])
    assert lines[start + 1 + count] == ".end"
    return lines[start + 1:start + 1 + count]


def text_from_masks(n, ones, dashes):
    """The text of a prime from its masks, bit b at position n - 1 - b."""
    return "".join("-" if dashes >> bit & 1 else "1" if ones >> bit & 1 else "0"
                   for bit in range(n - 1, -1, -1))


def cube_points(n, rng, dash_count):
    """The points of a random cube of dash_count dashes over n variables."""
    dashes = rng.sample(range(n), dash_count)
    base = rng.getrandbits(n) if n else 0
    for bit in dashes:
        base &= ~(1 << bit)
    points = [base]
    for bit in dashes:
        points += [point | 1 << bit for point in points]
    return points


def random_function(seed, max_variables=24):
    """A seeded function of up to max_variables variables: (n, minterms, dontcares).

    Up to 12 variables each point is drawn on, don't-care or off; above, the
    points are those of a few random cubes of up to 8 dashes and some noise,
    so that the primes have dashes yet the function stays small. A few
    numbers come twice, some both as minterm and don't-care, and the order
    is shuffled: copies and order change the report."""
    rng = random.Random(seed)
    n = seed % (max_variables + 1)
    if n <= 12:
        on, dc = rng.random(), rng.random() * 0.3
        draws = [rng.random() for _ in range(1 << n)]
        minterms = [m for m, draw in enumerate(draws) if draw < on]
        dontcares = [m for m, draw in enumerate(draws) if on <= draw < on + dc]
    else:
        points = []
        for _ in range(rng.randint(1, 12)):
            points += cube_points(n, rng, rng.randint(0, 8))
        points += [rng.getrandbits(n) for _ in range(rng.randint(0, 200))]
        split = rng.random()
        minterms = [point for point in points if rng.random() < split]
        dontcares = [point for point in points if rng.random() >= split]
    for numbers in (minterms, dontcares):
        if numbers:
            numbers += rng.choices(numbers, k=rng.randint(0, 3))
        rng.shuffle(numbers)
    return n, minterms, dontcares
