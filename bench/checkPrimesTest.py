#!/usr/bin/env python3
"""Tests of pimgen-check-primes: correct lists pass, planted faults fail.

The correct lists are the expected primes of small files of
tests/pla/benchmark (all of type fd; a few above 16 inputs, where the
per-output primes come from iterated consensus) and pimgen-pla's expected
answers for the files of tests/pla that use every type and a phase. Each
planted fault must end the run with status 1, the check that catches it
marked FAILED, and its message naming the row's line on standard error.

    python3 bench/checkPrimesTest.py --command build/bench/pimgen-check-primes
"""

import argparse
import gzip
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
TESTS = os.path.join(HERE, "..", "tests", "pla")
BENCHMARK = os.path.join(TESTS, "benchmark")
COMMAND = None  # set from the command line

# Benchmark files whose expected lists must pass: 4 to 39 inputs.
BENCHMARK_FILES = ["dc1", "wim", "tlex-rd53", "b11", "mark1", "vtx1", "x6dn"]
# Files of tests/pla with pimgen-pla's answer in expected/NAME.out: types
# f, fr, fdr, r, dr, a phase, no inputs, 140 inputs.
TYPE_FILES = ["f", "fr", "fdr", "r", "dr", "phase", "multi", "zero", "wide140"]


def run(pla, primes_text, options=()):
    """(status, stdout, stderr) of the checker on pla and primes_text by stdin."""
    result = subprocess.run([COMMAND, *options, pla, "-"], input=primes_text,
                            capture_output=True, text=True, check=False)
    return result.returncode, result.stdout, result.stderr


def expected_rows(name):
    """The expected primes of a benchmark file, one row a line."""
    with gzip.open(os.path.join(BENCHMARK, "expected", name + ".primes.gz"), "rt") as rows:
        return rows.read()


def read_text(path):
    with open(path, encoding="utf-8") as text:
        return text.read()


# Faults planted in a row: (name, change of one row's (inputs, outputs) or
# None where it does not apply).
def add_output(inputs, outputs):
    return None if "0" not in outputs else (inputs, outputs.replace("0", "1", 1))


def drop_output(inputs, outputs):
    return None if outputs.count("1") < 2 else (inputs, outputs.replace("1", "0", 1))


def drop_literal(inputs, outputs):
    bound = [at for at, c in enumerate(inputs) if c != "-"]
    return None if not bound else (inputs[:bound[0]] + "-" + inputs[bound[0] + 1:], outputs)


def add_literal(inputs, outputs):
    return None if "-" not in inputs else (inputs.replace("-", "0", 1), outputs)


def plant(rows_text, change):
    """rows_text with change applied to its first row that it applies to;
    (text, line of that row from 1)."""
    lines = rows_text.splitlines()
    for at, line in enumerate(lines):
        words = line.split()
        if len(words) != 2:
            continue
        changed = change(*words)
        if changed is not None:
            lines[at] = " ".join(changed)
            return "\n".join(lines) + "\n", at + 1
    raise AssertionError("no row takes the change")


class CorrectListsPass(unittest.TestCase):
    def test_expected_benchmark_primes_pass(self):
        for name in BENCHMARK_FILES:
            with self.subTest(name):
                status, out, err = run(os.path.join(BENCHMARK, name + ".pla"),
                                       expected_rows(name))
                self.assertEqual((status, err), (0, ""), out)
                self.assertEqual(out.count(": passed ("), 6, out)
                self.assertIn("verdict: every check passed: the rows are the multi-output", out)

    def test_every_type_and_phase_passes(self):
        for name in TYPE_FILES:
            with self.subTest(name):
                status, out, err = run(os.path.join(TESTS, name + ".pla"),
                                       read_text(os.path.join(TESTS, "expected", name + ".out")))
                self.assertEqual((status, err), (0, ""), out)
                self.assertEqual(out.count(": passed ("), 6, out)

    def test_both_routes_to_the_per_output_primes_are_taken(self):
        _, dense, _ = run(os.path.join(BENCHMARK, "dc1.pla"), expected_rows("dc1"))
        self.assertIn("(7 outputs by the dense engine, 0 by consensus, 0 skipped", dense)
        _, consensus, _ = run(os.path.join(BENCHMARK, "x6dn.pla"), expected_rows("x6dn"))
        self.assertIn("(0 outputs by the dense engine, 5 by consensus, 0 skipped", consensus)


class PlantedFaultsFail(unittest.TestCase):
    def assert_fails(self, pla, text, check, message, line=None):
        status, out, err = run(pla, text)
        self.assertEqual(status, 1, out + err)
        failed = [row for row in out.splitlines() if row.endswith(")") and "FAILED" in row]
        self.assertEqual(len(failed), 1, out)
        self.assertTrue(failed[0].startswith("check %d," % check), out)
        self.assertIn("verdict: a check failed", out)
        self.assertIn(message, err)
        if line is not None:
            self.assertIn("<stdin>:%d: row " % line, err)

    def test_a_changed_row_fails_the_check_that_catches_it(self):
        cases = [
            # An output added or a literal dropped: no longer an implicant.
            ("an output added", add_output, 1, "but is not inside its ON u DC"),
            ("a literal dropped", drop_literal, 1, "but is not inside its ON u DC"),
            # An output dropped or a literal added: an implicant, not prime.
            ("an output dropped", drop_output, 2, "is not prime: it is inside ON u DC of output"),
            ("a literal added", add_literal, 2, "is not prime: with input"),
        ]
        for name in ["dc1", "x6dn"]:
            pla = os.path.join(BENCHMARK, name + ".pla")
            for fault, change, check, message in cases:
                with self.subTest(name + ": " + fault):
                    text, line = plant(expected_rows(name), change)
                    self.assert_fails(pla, text, check, message, line)

    def test_a_row_twice_fails_check_3(self):
        rows = expected_rows("dc1")
        first = rows.splitlines()[0]
        self.assert_fails(os.path.join(BENCHMARK, "dc1.pla"), first + "\n" + rows, 3,
                          "<stdin>:1: row " + first + " is twice: the same row is on line 2")

    def test_a_missing_row_fails_check_4_5_or_6(self):
        # fdr.pla: 0001 is ON, and 00-- alone holds it (ON u DC, all but
        # OFF, is a complement there, of which 00-- is a cube). dc1: 0-11 alone
        # holds 0111 of out5; 00-- is out5's prime but 0-0-, 00-0 and 00-1
        # cover it.
        fdr = read_text(os.path.join(TESTS, "expected", "fdr.out")).replace("00-- 1\n", "")
        self.assert_fails(os.path.join(TESTS, "fdr.pla"), fdr, 4,
                          "output y: its ON u DC cube 00-- is not inside the rows that list it")
        dc1 = expected_rows("dc1")
        self.assert_fails(os.path.join(BENCHMARK, "dc1.pla"), dc1.replace("0-11 0010011\n", ""),
                          4, "output out5: its ON u DC cube 0111 is not inside the rows")
        self.assert_fails(os.path.join(BENCHMARK, "dc1.pla"), dc1.replace("00-- 0000010\n", ""),
                          5, "output out5: its prime 00-- is the input cube of no row that lists")
        # 00-1 0000011 is a prime of out5 and out6 together, of neither
        # alone, and not needed to cover: 0--1 (out6) and out5's prime 00--
        # meet in it.
        self.assert_fails(os.path.join(BENCHMARK, "dc1.pla"), dc1.replace("00-1 0000011\n", ""),
                          6, "<stdin>:3: row 0--1 0000001 and the prime 00-- of output out5 meet "
                          "in 00-1 0000011, an implicant inside no row (a prime is missing)")

    def test_check_6_is_not_made_when_an_output_is_skipped(self):
        # x6dn (39 inputs, 5 outputs): consensus stops at its first look.
        status, out, err = run(os.path.join(BENCHMARK, "x6dn.pla"), expected_rows("x6dn"),
                               ["--consensus-budget", "1"])
        self.assertEqual((status, err), (0, ""), out)
        self.assertIn("(0 outputs by the dense engine, 0 by consensus, 5 skipped", out)
        self.assertIn("check 6, closed: not run: the primes of 5 outputs were skipped", out)
        self.assertIn("verdict: checks 1 to 5 passed; the list is not shown to be whole", out)


class BadInputIsRefused(unittest.TestCase):
    def test_a_row_of_the_wrong_shape_or_a_missing_file(self):
        pla = os.path.join(BENCHMARK, "dc1.pla")
        status, out, err = run(pla, "-00- 000001\n")
        self.assertEqual((status, out), (1, ""))
        self.assertIn("<stdin>:1: not a row of 4 inputs (0, 1, -) and 7 outputs (0, 1)", err)
        status, _, err = run(os.path.join(TESTS, "no_such_file.pla"), "")
        self.assertEqual(status, 1)
        self.assertIn("no_such_file.pla", err)

    def test_bad_arguments_exit_2_with_the_hint(self):
        result = subprocess.run([COMMAND, "only_one.pla"], capture_output=True, text=True,
                                check=False)
        self.assertEqual(result.returncode, 2)
        self.assertIn("Try 'pimgen-check-primes --help'", result.stderr)
        result = subprocess.run([COMMAND, "--help"], capture_output=True, text=True, check=False)
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        self.assertTrue(result.stdout.startswith("Usage: pimgen-check-primes"))


def main():
    global COMMAND
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--command", required=True, help="the pimgen-check-primes binary")
    arguments, rest = parser.parse_known_args()
    COMMAND = os.path.abspath(arguments.command)
    os.chdir(tempfile.gettempdir())
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
