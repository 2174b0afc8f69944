#!/usr/bin/env python3
"""Tests of the benchmark package: the families make the functions they
name, the input text keeps pimgen's line limit, bad arguments are refused,
the runner's rounds, checks and engine list, and the choice verdict."""

import os
import stat
import sys
import tempfile
import unittest
from unittest import mock

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from pimgenbench import families, runner, table  # noqa: E402
from pimgenbench.cases import TABLES, Case, select_cases  # noqa: E402
from pimgenbench.errors import BenchError, UsageError  # noqa: E402


def adder_parts(n, point):
    """(a, b, carry in) of a point of the adder families, natural order."""
    bits, carry_in = n // 2, n % 2
    low = point >> carry_in
    return low >> bits, low & ((1 << bits) - 1), point & carry_in


class FamiliesMakeTheirFunctions(unittest.TestCase):
    def test_the_on_set_is_the_predicate_on_every_point(self):
        rows = [
            ("sum", 8, (3,), lambda n, m: (sum(adder_parts(n, m)) >> 3) & 1),  # top sum bit
            ("sum", 8, (0,), lambda n, m: sum(adder_parts(n, m)) & 1),
            ("sum", 9, (4,), lambda n, m: sum(adder_parts(n, m)) >> 4),  # carry out, carry in
            ("sum", 10, (2,), lambda n, m: (sum(adder_parts(n, m)) >> 2) & 1),
            ("carry", 9, (), lambda n, m: sum(adder_parts(n, m)) >> 4),
            ("majority", 9, (), lambda n, m: bin(m).count("1") > 4),
            ("parity", 7, (), lambda n, m: bin(m).count("1") % 2),
            ("threshold", 8, (3,), lambda n, m: bin(m).count("1") >= 3),
            ("band", 8, (2, 5), lambda n, m: 2 <= bin(m).count("1") <= 5),
        ]
        for kind, n, extra, predicate in rows:
            with self.subTest(kind=kind, n=n, extra=extra):
                minterms, dont_cares = families.make_function(kind, n, extra)
                self.assertEqual([m for m in range(1 << n) if predicate(n, m)], minterms)
                self.assertEqual([], dont_cares)

    def test_the_default_sum_bit_is_the_top_one(self):
        self.assertEqual(families.make_function("sum", 12, (5,)),
                         families.make_function("sum", 12))

    def test_nested_halves_keep_the_lower_half_inside_the_upper(self):
        for n, on, keep in ((2, 100, 100), (10, 50, 50), (12, 90, 10), (11, 30, 0)):
            with self.subTest(n=n, on=on, keep=keep):
                minterms, _ = families.make_function("nested", n, (on, keep, 7))
                half = 1 << (n - 1)
                lower = {m for m in minterms if m < half}
                upper = {m - half for m in minterms if m >= half}
                self.assertLessEqual(lower, upper)
                self.assertEqual(sorted(minterms), minterms)
                if keep == 0:
                    self.assertEqual(set(), lower)
                if on == keep == 100:
                    self.assertEqual(list(range(1 << n)), minterms)

    def test_a_high_sub_cube_frees_no_bit_of_the_low_six(self):
        for n, free, noise in ((7, 1, 0), (20, 14, 1000), (40, 10, 50)):
            with self.subTest(n=n, free=free, noise=noise):
                minterms, _ = families.make_function("subcube-high", n, (free, noise, n))
                self.assertEqual(len(set(minterms)), len(minterms))
                self.assertEqual((1 << free) + noise, len(minterms))
                # The cube's points are those that share the most common low six bits.
                lows = [m & 63 for m in minterms]
                low = max(set(lows), key=lows.count)
                self.assertGreaterEqual(lows.count(low), 1 << free)

    def test_random_cubes_list_each_point_once_in_order(self):
        minterms, _ = families.make_function("cubes", 23, (64, 8, 11))
        self.assertEqual(sorted(set(minterms)), minterms)


class InputText(unittest.TestCase):
    def test_every_number_line_stays_within_the_limit(self):
        for numbers in ([0], list(range(200)), [2 ** 32 - 1] * 30, list(range(99990, 100090))):
            with self.subTest(first=numbers[0], count=len(numbers)):
                text = families.function_text(32, numbers, numbers[:3])
                lines = text.splitlines()
                self.assertTrue(all(len(line) <= families.LINE_LIMIT for line in lines))
                read = [int(word) for line in lines if line[0].isdigit() for word in line.split()]
                self.assertEqual(numbers + numbers[:3], read)

    def test_no_numbers_make_no_block(self):
        self.assertEqual(".i 3\n", families.function_text(3, [], []))


class KindArgumentsAreChecked(unittest.TestCase):
    def test_bad_arguments_are_refused(self):
        rows = [
            ("random", 8, (60, 50)),  # more than 100 %
            ("random", 25, ()),  # walks 2^25 points
            ("sum", 16, (9,)),  # above the carry out
            ("nested", 1, ()),  # no halves
            ("nested", 8, (101,)),
            ("subcube-high", 20, (15,)),  # 14 bits above the low six
            ("subcube-high", 6, ()),  # no bit above them
            ("subcube", 20, (20,)),  # no bit left fixed
            ("cubes", 20, (4, 20)),
            ("scatter", 8, (100, 100)),
            ("carry", 8, (1,)),  # takes no argument
            ("threshold", 8, (9,)),  # more ones than bits
            ("band", 8, (5, 4)),  # empty band
            ("band", 8, (2, 9)),
            ("random", 8, (-1,)),
        ]
        for kind, n, extra in rows:
            with self.subTest(kind=kind, n=n, extra=extra):
                with self.assertRaises(UsageError):
                    families.make_function(kind, n, extra)

    def test_the_largest_good_arguments_are_taken(self):
        for kind, n, extra in (("sum", 16, (8,)), ("subcube-high", 20, (14, 0)),
                               ("subcube", 20, (19, 0)), ("nested", 2, (100, 100))):
            with self.subTest(kind=kind, n=n, extra=extra):
                families.make_function(kind, n, extra)


class CaseLists(unittest.TestCase):
    def test_every_case_makes_its_function(self):
        for case in select_cases(False, TABLES) + select_cases(True, TABLES):
            with self.subTest(case=case.name):
                families.check_kind_arguments(case.kind, case.n, case.extra)

    def test_smoke_leaves_out_the_slow_cases(self):
        smoke = select_cases(True, TABLES)
        self.assertFalse(any(case.slow for case in smoke))
        for name in TABLES:
            with self.subTest(table=name):
                self.assertTrue(any(case.table == name for case in smoke))


def fake_driver(folder, script):
    path = os.path.join(folder, "driver")
    with open(path, "w") as out:
        out.write(f"#!/bin/sh\n{script}\n")
    os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR)
    return path


class EngineList(unittest.TestCase):
    def test_engines_alone_are_those_the_tool_picks_from(self):
        with tempfile.TemporaryDirectory() as folder:
            driver = fake_driver(folder, "printf 'automatic\\ndense\\nsparse\\nlookup\\n"
                                         "all-pairs\\nrecursive\\n'")
            programs = runner.Programs(folder)
            programs.engines = runner.list_engines(driver)
        self.assertEqual(["dense", "sparse", "recursive"], programs.alone())
        self.assertEqual(["all-pairs"], programs.checked_only())

    def test_a_driver_without_the_list_is_an_error(self):
        with tempfile.TemporaryDirectory() as folder:
            for script in ("echo 'usage: pimgen-bench' >&2; exit 2", "exit 0"):
                with self.subTest(script=script):
                    with self.assertRaisesRegex(BenchError, "rebuild"):
                        runner.list_engines(fake_driver(folder, script))


class Clock:
    """A perf_counter that moves only when a fake run takes time."""

    def __init__(self):
        self.now = 0.0

    def __call__(self):
        return self.now


def fake_runs(clock, seconds, digests=None, primes=None):
    """A timed_run that takes seconds[name] on the clock and reports the
    digest and prime count given for the program's last argument's column."""

    def run(command, limit, folder):
        name = command[2] if len(command) > 2 else os.path.basename(command[0])
        if seconds[name] >= limit:
            clock.now += limit
            return None
        clock.now += seconds[name]
        fields = {"generation_seconds": str(seconds[name] / 2)}
        if primes and name in primes:
            fields["primes"] = str(primes[name])
        return {"seconds": seconds[name], "peak_mb": 1.0,
                "digest": (digests or {}).get(name, "same"), "primes": 7, "fields": fields}

    return run


class Arguments:
    repeats = 5
    case_budget = 90.0
    tool_limit = 300.0
    engine_limit = 20.0
    oracle_limit = 20.0
    no_oracle = no_engines = smoke = callgrind = False


def choice_case():
    case = Case("cubes", "cubes", 20, (4, 2, 1), table="choice")
    case.path, case.folder = "function.pla", "."
    return case


def measured(case, seconds, digests=None, primes=None, over=None):
    clock = Clock()
    programs = runner.Programs("build")
    programs.engines = ["automatic", "dense", "recursive", "lookup", "all-pairs"]
    columns = runner.MAKE_COLUMNS[case.table](case, programs, Arguments, over or {})
    mismatches = []
    with mock.patch.object(runner, "timed_run", fake_runs(clock, seconds, digests, primes)), \
            mock.patch.object(runner.time, "perf_counter", clock):
        _, rounds = runner.measure(case, columns, Arguments, over or {}, mismatches)
    return columns, rounds, mismatches


class Rounds(unittest.TestCase):
    def test_rounds_stop_before_the_budget_runs_out(self):
        rows = [  # seconds of each column, rounds expected
            ({"automatic": 1.0, "dense": 1.0, "recursive": 1.0}, 5),
            ({"automatic": 15.0, "dense": 15.0, "recursive": 10.0}, 2),  # 40 s a round
            ({"automatic": 19.0, "dense": 19.0, "recursive": 19.0}, 1),
            # An engine over its limit runs once; the others go on within the budget.
            ({"automatic": 5.0, "dense": 50.0, "recursive": 5.0}, 5),
        ]
        for seconds, expected in rows:
            with self.subTest(seconds=seconds):
                columns, rounds, mismatches = measured(choice_case(), seconds)
                self.assertEqual(expected, rounds)
                self.assertEqual([], mismatches)
                over = [column.name for column in columns if column.state == "over"]
                self.assertEqual([name for name, value in seconds.items() if value >= 20], over)

    def test_a_report_that_differs_is_a_mismatch(self):
        seconds = {"automatic": 1.0, "dense": 1.0, "recursive": 1.0}
        columns, _, mismatches = measured(choice_case(), seconds, {"recursive": "other"})
        self.assertEqual(["run", "run", "differs"], [column.state for column in columns])
        self.assertEqual(["recursive differs from automatic on cubes"], mismatches)

    def test_the_library_call_is_checked_by_its_prime_count(self):
        case = Case("random", "random", 8, (), table="library")
        case.path, case.folder = "function.pla", "."
        seconds = {"pimgen": 1.0, "pimgen-library-call": 0.5}
        for primes, states in ((7, ["run", "run"]), (8, ["run", "differs"])):
            with self.subTest(primes=primes):
                columns, _, mismatches = measured(case, seconds, {"pimgen-library-call": "x"},
                                                  {"pimgen-library-call": primes})
                self.assertEqual(states, [column.state for column in columns])
                self.assertEqual(states[1] == "differs", bool(mismatches))

    def test_an_engine_over_at_a_smaller_n_is_skipped(self):
        case = choice_case()
        over = {("dense", case.key()): 18}
        columns, _, _ = measured(case, {"automatic": 1.0, "dense": 1.0, "recursive": 1.0},
                                 over=over)
        self.assertEqual(["run", "skipped", "run"], [column.state for column in columns])


class ChoiceVerdict(unittest.TestCase):
    def test_the_automatic_engine_against_the_fastest_alone(self):
        def entry(seconds, state="run"):
            return {"state": state, "generation_seconds": seconds}

        rows = [  # automatic, dense, recursive, cells expected
            (entry(1.2), entry(1.0), entry(3.0), ("1.20x", "yes")),  # on the margin
            (entry(1.21), entry(2.0), entry(1.0), ("1.21x", "**no**")),
            (entry(0.5), entry(1.0), entry(1.0), ("0.50x", "yes")),
            # A column over its limit or with another report takes no part.
            (entry(2.0), entry(0.1, "differs"), entry(2.0), ("1.00x", "yes")),
            (entry(2.0), {"state": "over"}, {"state": "skipped"}, ("—", "—")),
            ({"state": "over"}, entry(1.0), entry(1.0), ("—", "—")),
        ]
        for automatic, dense, recursive, expected in rows:
            with self.subTest(automatic=automatic, dense=dense, recursive=recursive):
                row = {"automatic": automatic, "dense": dense, "recursive": recursive}
                self.assertEqual(expected, table.choice_verdict(row, ["dense", "recursive"]))


class MeasurementLine(unittest.TestCase):
    def test_the_last_measurement_line_is_read(self):
        rows = [
            ("generation_seconds=0.5 primes=3 terms=1,2\n", {"generation_seconds": "0.5",
                                                              "primes": "3", "terms": "1,2"}),
            ("warning: x=1\ncall_seconds=0.25 primes=9\n", {"call_seconds": "0.25",
                                                             "primes": "9"}),
            ("call_seconds=1 primes=1\ncall_seconds=2 primes=2\n", {"call_seconds": "2",
                                                                    "primes": "2"}),
            ("", {}),
        ]
        for text, expected in rows:
            with self.subTest(text=text):
                self.assertEqual(expected, runner.measurement_fields(text))


if __name__ == "__main__":
    unittest.main()
