"""The named cases of each table.

Three tables, three kinds of row:
  whole    whole runs of the tool beside the lookup pass and each engine alone
  choice   the automatic engine beside each engine alone, on functions that
           test the rules of the automatic choice
  library  the library call beside the command's whole run

A case marked slow (runs of more than about a tenth of a second) is left out of
--smoke. The whole table has a smoke list of its own, at smaller sizes."""

TABLES = ("whole", "choice", "library")


class Case:
    def __init__(self, name, kind, n, extra=(), family=None, table="whole", slow=False):
        self.name = name
        self.kind = kind
        self.n = n
        self.extra = tuple(extra)
        self.family = family  # the plot's line; None keeps the case off the plot
        self.table = table  # one of TABLES
        self.slow = slow  # left out of --smoke

    def key(self):
        """Cases of one key differ in n alone: an engine over its limit at
        some n is not tried at a larger one."""
        return (self.table, self.kind) + self.extra


# ------------------------------------------------------------------ whole runs


def whole_smoke_cases():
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


def whole_full_cases():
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


# --------------------------------------------------------------- engine choice


def choice(name, kind, n, extra, slow):
    return Case(name, kind, n, extra, table="choice", slow=slow)


def choice_cases():
    """Functions on each side of the rules that pick the engine: unions of
    cubes from sparse to overlapping, adder sum bits, cubes that fill no word
    of 64, points in whole words, blocks that repeat, halves with f0 inside
    f1, threshold functions, symmetric bands, and random functions from
    sparse to nearly full."""
    cases = [
        choice("64 cubes of about 8 dashes over 20", "cubes", 20, (64, 8, 20), False),
        choice("256 cubes of about 10 dashes over 22", "cubes", 22, (256, 10, 22), True),
        choice("512 cubes of about 8 dashes over 23", "cubes", 23, (512, 8, 11), True),
        choice("1,024 cubes of about 10 dashes over 24", "cubes", 24, (1024, 10, 11), True),
        choice("256 cubes of about 8 dashes over 20", "cubes", 20, (256, 8, 5), True),
        choice("256 cubes of about 10 dashes over 20", "cubes", 20, (256, 10, 5), True),
        choice("1,024 cubes of about 6 dashes over 22", "cubes", 22, (1024, 6, 5), True),
        choice("1,024 cubes of about 8 dashes over 22", "cubes", 22, (1024, 8, 5), True),
        choice("64 cubes of about 12 dashes over 22", "cubes", 22, (64, 12, 5), True),
        choice("adder top sum bit, 8 bits", "sum", 16, (7,), False),
        choice("adder sum bit 3, 8 bits", "sum", 16, (3,), False),
        choice("adder top sum bit, 10 bits", "sum", 20, (9,), True),
        choice("adder sum bit 6, 10 bits", "sum", 20, (6,), True),
        choice("adder sum bit 3, 10 bits", "sum", 20, (3,), True),
        choice("adder top sum bit, 11 bits", "sum", 22, (10,), True),
        choice("adder sum bit 5, 11 bits", "sum", 22, (5,), True),
        choice("sub-cube of 14 above bit 6 inside 20 + 1,000 noise", "subcube-high", 20,
               (14, 1000, 20), False),
        choice("sub-cube of 16 above bit 6 inside 22 + 1,000 noise", "subcube-high", 22,
               (16, 1000, 22), True),
        choice("sub-cube of 16 above bit 6 inside 24 + 2,000 noise", "subcube-high", 24,
               (16, 2000, 24), True),
        choice("blocks of 64 under a random 14", "blocks", 20, (6, 50, 20), True),
        choice("blocks of 64 under a random 16", "blocks", 22, (6, 50, 22), True),
        choice("random 10 AND random 10", "product", 20, (10, 50, 20), True),
        choice("random 11 AND random 11", "product", 22, (11, 50, 22), True),
        choice("nested halves 16, 50 % on, 50 % kept", "nested", 16, (50, 50, 16), False),
        choice("nested halves 16, 90 % on, 90 % kept", "nested", 16, (90, 90, 16), True),
        choice("nested halves 20, 30 % on, 90 % kept", "nested", 20, (30, 90, 20), True),
        choice("nested halves 20, 50 % on, 50 % kept", "nested", 20, (50, 50, 20), True),
        choice("nested halves 20, 70 % on, 50 % kept", "nested", 20, (70, 50, 20), True),
        choice("nested halves 20, 90 % on, 10 % kept", "nested", 20, (90, 10, 20), True),
        choice("nested halves 22, 50 % on, 50 % kept", "nested", 22, (50, 50, 22), True),
        choice("nested halves 22, 70 % on, 20 % kept", "nested", 22, (70, 20, 22), True),
        choice("nested halves 22, 90 % on, 10 % kept", "nested", 22, (90, 10, 22), True),
        choice("nested halves 24, 50 % on, 50 % kept", "nested", 24, (50, 50, 24), True),
        choice("at least 5 of 18", "threshold", 18, (5,), True),
        choice("at least 9 of 18", "threshold", 18, (9,), True),
        choice("at least 4 of 20", "threshold", 20, (4,), True),
        choice("at least 6 of 20", "threshold", 20, (6,), True),
        choice("at least 14 of 20", "threshold", 20, (14,), True),
        choice("at least 6 of 22", "threshold", 22, (6,), True),
        choice("at least 11 of 22", "threshold", 22, (11,), True),
        choice("at least 12 of 24", "threshold", 24, (12,), True),
        choice("4 to 9 ones of 18", "band", 18, (4, 9), True),
        choice("8 to 12 ones of 20", "band", 20, (8, 12), True),
        choice("9 to 11 ones of 22", "band", 22, (9, 11), True),
    ]
    for n in (16, 20):
        cases += [choice(f"random {n}, {on} % on", "random", n, (on, 0, n),
                         n > 16 or on > 50) for on in (10, 30, 50, 70, 90, 97)]
    return cases


# ---------------------------------------------------------------- library call


def library(name, kind, n, extra, slow):
    return Case(name, kind, n, extra, table="library", slow=slow)


def library_cases():
    return [
        library("random 12, 50 % on, 10 % dc", "random", 12, (50, 10, 12), False),
        library("random 16, 50 % on, 10 % dc", "random", 16, (50, 10, 16), False),
        library("random 20, 50 % on, 10 % dc", "random", 20, (50, 10, 20), True),
        library("all minterms 20", "all", 20, (), True),
        library("majority 17", "majority", 17, (), True),
        library("adder carry, 8 bits", "carry", 16, (), False),
        library("parity 20", "parity", 20, (), True),
        library("200,000 + 20,000 dc random over 32", "scatter", 32, (200000, 20000, 32), True),
        library("64 sparse cubes over 32", "cubes", 32, (64, 6, 32), False),
        library("sub-cube of 20 inside 32 + 1,000 noise", "subcube", 32, (20, 1000, 32), True),
    ]


def select_cases(smoke, tables, only=None):
    """The cases of the tables asked for, table by table, in list order:
    with smoke, the whole table's smoke list and no slow case."""
    cases = []
    if "whole" in tables:
        cases += whole_smoke_cases() if smoke else whole_full_cases()
    if "choice" in tables:
        cases += choice_cases()
    if "library" in tables:
        cases += library_cases()
    return [case for case in cases
            if not (smoke and case.slow) and (only is None or only in case.name)]
