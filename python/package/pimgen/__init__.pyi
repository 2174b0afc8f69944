"""Every prime implicant of a single-output Boolean function.

The primes are those that the tabular (Quine-McCluskey) method finds, in the
order it leaves them: the order of the pimgen command's report.
"""

import os
from typing import IO, Dict, Iterable, List, Literal, SupportsIndex, Tuple, TypedDict, Union, overload

__version__: str

# The library's engine names, as ENGINES lists them (a test checks both).
Engine = Literal["automatic", "dense", "recursive"]
ENGINES: Tuple[Engine, ...]
Numbers = Iterable[SupportsIndex]
Path = Union[str, bytes, "os.PathLike[str]", "os.PathLike[bytes]"]

class Function:
    """A Boolean function: a variable count, its minterms and its don't-cares.

    Numbers run from 0 to 2**variables - 1 (from 32 variables on, to
    2**32 - 1). Copies are kept: like the order, they change the report but
    not the set of primes. Equal when all three attributes are; pickles.
    """

    def __init__(
        self, variables: SupportsIndex, minterms: Numbers = ..., dontcares: Numbers = ...
    ) -> None: ...
    @property
    def variables(self) -> int:
        """The variable count."""
    @property
    def minterms(self) -> Tuple[int, ...]:
        """The ON-set, in input order."""
    @property
    def dontcares(self) -> Tuple[int, ...]:
        """The don't-care set, in input order."""
    def __eq__(self, other: object) -> bool: ...

class ReadError(Exception):
    """A description file could not be read; str(error) is the command's message."""

    path: Path

class OpenError(ReadError, OSError):
    """'File open error!!': the file could not be opened."""

class FormatError(ReadError):
    """'Format Error!!': a line is neither blank nor a directive, or a bad count line."""

class UnknownOptionError(ReadError):
    """'Unknown Options!!': a directive letter other than i, m, d and p."""

class ReadFailedError(ReadError):
    """'Read PLA file failed!!': reading stopped before the end of the file."""

@overload
def primes(
    variables: SupportsIndex,
    minterms: Numbers,
    dontcares: Numbers = ...,
    engine: Engine = ...,
) -> List[str]:
    """Every prime implicant, in the report's order, as '0', '1' and '-' per variable."""

@overload
def primes(function: Function, /, *, engine: Engine = ...) -> List[str]: ...
@overload
def prime_masks(
    variables: SupportsIndex,
    minterms: Numbers,
    dontcares: Numbers = ...,
    engine: Engine = ...,
) -> List[Tuple[int, int]]:
    """The primes as (ones, dashes) masks; bit b is text position variables - 1 - b."""

@overload
def prime_masks(function: Function, /, *, engine: Engine = ...) -> List[Tuple[int, int]]: ...
@overload
def report(
    variables: SupportsIndex,
    minterms: Numbers,
    dontcares: Numbers = ...,
    engine: Engine = ...,
) -> str:
    """The pimgen command's report of the function, byte for byte."""

@overload
def report(function: Function, /, *, engine: Engine = ...) -> str: ...
def read(path: Path) -> Function:
    """Reads a description file as the pimgen command does; raises a ReadError."""

PlaType = Literal["f", "fd", "fr", "fdr", "r", "dr"]
CubePair = Tuple[str, str]

class Cover:
    """A cover of cubes with several outputs, as a Berkeley PLA file gives it.

    The cubes are (inputs, outputs) pairs of strings in file order. Equal
    when every attribute is; pickles.
    """

    warnings: Tuple[Tuple[int, str], ...]
    def __init__(
        self,
        inputs: SupportsIndex,
        outputs: SupportsIndex,
        cubes: Iterable[CubePair] = ...,
        type: PlaType = ...,
        input_names: Iterable[str] = ...,
        output_names: Iterable[str] = ...,
        phase: str = ...,
    ) -> None: ...
    @property
    def inputs(self) -> int:
        """The input count (.i)."""
    @property
    def outputs(self) -> int:
        """The output count (.o)."""
    @property
    def type(self) -> PlaType:
        """The PLA type (.type)."""
    @property
    def input_names(self) -> Tuple[str, ...]:
        """The names of .ilb; empty when not given."""
    @property
    def output_names(self) -> Tuple[str, ...]:
        """The names of .ob; empty when not given."""
    @property
    def phase(self) -> str:
        """The .phase, one '0' or '1' per output; empty when not given."""
    @property
    def cubes(self) -> Tuple[CubePair, ...]:
        """The cubes in file order."""
    def __eq__(self, other: object) -> bool: ...

class PlaError(ValueError):
    """A PLA file or cover the library refuses: "NAME:LINE: message"."""

    line: int
    message: str

class LimitError(RuntimeError):
    """A call found more primes than its max_primes allows."""

def read_pla(source: Union[Path, bytes, bytearray, memoryview, IO[str], IO[bytes]]) -> Cover:
    """Reads a Berkeley PLA file (a path, its bytes or a file object) as pimgen-pla does."""

def multi_output_primes(cover: Cover, *, max_primes: int = ...) -> List[CubePair]:
    """Every multi-output prime of cover as (inputs, outputs), sorted by text."""

def pla_text(cover: Cover) -> str:
    """The cover as a PLA file."""

class MinimumCover(TypedDict):
    cubes: List[str]
    optimal: bool
    lower_bound: int
    input_literals: int
    output_ones: int
    primes: int

@overload
def minimum_cover(
    variables: SupportsIndex,
    minterms: Numbers,
    dontcares: Numbers = ...,
    *,
    budget: float = ...,
) -> MinimumCover:
    """The fewest primes that cover the function; checked before it is returned."""

@overload
def minimum_cover(
    function: Union[Function, Cover, str], /, *, budget: float = ...
) -> MinimumCover: ...
@overload
def classify_primes(
    variables: SupportsIndex, minterms: Numbers, dontcares: Numbers = ...
) -> Dict[str, List[str]]:
    """The primes by role: 'essential', 'totally_redundant', 'partially_redundant'."""

@overload
def classify_primes(function: Union[Function, Cover, str], /) -> Dict[str, List[str]]: ...
