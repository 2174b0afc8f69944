"""Every prime implicant of a single-output Boolean function.

The primes are those that the tabular (Quine-McCluskey) method finds, in the
order it leaves them: the order of the pimgen command's report.

    >>> import pimgen
    >>> pimgen.primes(4, [4, 8, 10, 11, 12, 15], [9, 14])
    ['1-1-', '1--0', '10--', '-100']
    >>> pimgen.prime_masks(4, [4, 8, 10, 11, 12, 15], [9, 14])
    [(10, 5), (8, 6), (8, 3), (4, 8)]

primes, prime_masks and report take a variable count and two iterables of
ints (the minterms and the don't-cares), or a Function in their place, which
read returns for a description file. Every call that finds primes releases
the GIL and stops at Ctrl-C.
"""

from ._pimgen import (
    ENGINES,
    FormatError,
    Function,
    OpenError,
    ReadError,
    ReadFailedError,
    UnknownOptionError,
    __version__,
    prime_masks,
    primes,
    read,
    report,
)

__all__ = [
    "Function",
    "primes",
    "prime_masks",
    "report",
    "read",
    "ENGINES",
    "ReadError",
    "OpenError",
    "FormatError",
    "UnknownOptionError",
    "ReadFailedError",
    "__version__",
]

# Shown, and pickled, under the package's name rather than the extension's.
for _call in (primes, prime_masks, report, read):
    _call.__module__ = __name__
del _call
