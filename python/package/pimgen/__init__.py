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
read returns for a description file.

For Berkeley PLA files of several outputs, read_pla returns a Cover,
multi_output_primes its shared primes as (inputs, outputs) pairs and
pla_text the cover as a PLA again:

    >>> cover = pimgen.read_pla(b".i 2\\n.o 2\\n11 11\\n10 10\\n.e\\n")
    >>> pimgen.multi_output_primes(cover)
    [('1-', '10'), ('11', '11')]

minimum_cover and classify_primes take a function or a PLA's text and give
a minimum cover and the role of each prime.

Every call that finds primes releases the GIL and stops at Ctrl-C.
"""

from ._pimgen import (
    ENGINES,
    Cover,
    FormatError,
    Function,
    LimitError,
    OpenError,
    PlaError,
    ReadError,
    ReadFailedError,
    UnknownOptionError,
    __version__,
    multi_output_primes,
    pla_text,
    classify_primes,
    minimum_cover,
    prime_masks,
    primes,
    read,
    read_pla,
    report,
)

__all__ = [
    "Function",
    "primes",
    "prime_masks",
    "report",
    "read",
    "ENGINES",
    "minimum_cover",
    "classify_primes",
    "ReadError",
    "OpenError",
    "FormatError",
    "UnknownOptionError",
    "ReadFailedError",
    "Cover",
    "read_pla",
    "multi_output_primes",
    "pla_text",
    "PlaError",
    "LimitError",
    "__version__",
]

# Shown, and pickled, under the package's name rather than the extension's.
for _call in (primes, prime_masks, report, read, read_pla, multi_output_primes, pla_text,
              minimum_cover, classify_primes):
    _call.__module__ = __name__
del _call
