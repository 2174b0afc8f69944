"""What the module's calls take and what they refuse: numbers at the edges of
their range, the iterables that hold them, the Function object, and the
exceptions for everything else."""

import array
import ctypes
import pickle
import subprocess
import sys
import textwrap

import pytest

import pimgen

MAX_VARIABLES = 0x3FFFFFFF
CALLS = (pimgen.primes, pimgen.prime_masks, pimgen.report)

# (n, minterms, dontcares, primes): numbers at the edges of the range.
ACCEPTED = [
    (0, [0], [], [""]),  # no variables: the one point is the empty term
    (0, [], [0], [""]),  # a don't-care alone is prime too
    (0, [], [], []),
    (1, [0, 1], [], ["-"]),
    (3, [7], [0], ["111", "000"]),
    (31, [2**31 - 1], [], ["1" * 31]),
    (32, [2**32 - 1, 2**31], [], ["1" * 32, "1" + "0" * 31]),
    (33, [2**32 - 1], [], ["0" + "1" * 32]),
    (40, [0, 1], [], ["0" * 39 + "-"]),
    # The same number twice, and as minterm and don't-care: one prime per copy.
    (3, [5, 5], [5], ["101", "101", "101"]),
]


@pytest.mark.parametrize("n, minterms, dontcares, expected", ACCEPTED)
def test_numbers_at_the_edges_of_the_range(n, minterms, dontcares, expected):
    assert pimgen.primes(n, minterms, dontcares) == expected
    assert pimgen.primes(pimgen.Function(n, minterms, dontcares)) == expected


# (arguments, exception, the message's start): one row per way to get a call wrong.
REFUSED = [
    ((3, [8]), ValueError, "minterm 8 is outside 0..7 for 3 variables"),
    ((3, [0], [-1]), ValueError, "don't-care -1 is outside 0..7 for 3 variables"),
    ((0, [1]), ValueError, "minterm 1 is outside 0..0 for 0 variables"),
    ((1, [2]), ValueError, "minterm 2 is outside 0..1 for 1 variable"),
    ((31, [2**31]), ValueError, "minterm 2147483648 is outside 0..2147483647"),
    ((32, [2**32]), ValueError, "minterm 4294967296 is outside 0..4294967295 for 32"),
    ((33, [2**32 + 1]), ValueError, "minterm 4294967297 is outside 0..4294967295 for 33"),
    ((3, [2**100]), ValueError, f"minterm {2**100} is outside"),
    ((3, [-2**100]), ValueError, f"minterm {-2**100} is outside"),
    ((3, [1, 2, 9, 3]), ValueError, "minterm 9 is outside"),
    ((-1, []), ValueError, "the variable count -1 is outside 0..1073741823"),
    ((MAX_VARIABLES + 1, []), ValueError, "the variable count 1073741824 is outside"),
    ((2**64, []), ValueError, f"the variable count {2**64} is outside"),
    ((3, [1], [], "fast"), ValueError, "the engine is 'automatic', 'dense' or 'recursive'"),
    ((3.0, [1]), TypeError, "the variable count must be an int, not 'float'"),
    (("3", [1]), TypeError, "the variable count must be an int, not 'str'"),
    ((3, 5), TypeError, "the minterms must be an iterable of ints, not 'int'"),
    ((3, [1], None, None), TypeError, ""),
    ((3, [1.0]), TypeError, "a minterm must be an int, not 'float'"),
    ((3, "12"), TypeError, "a minterm must be an int, not 'str'"),
    ((3, [1], [None]), TypeError, "a don't-care must be an int, not 'NoneType'"),
    ((3, [[1]]), TypeError, "a minterm must be an int, not 'list'"),
    ((3,), TypeError, "the minterms are missing"),
    ((pimgen.Function(3, [1]), [1]), TypeError, "a Function carries its own minterms"),
    ((pimgen.Function(3, [1]), None, [1]), TypeError, "a Function carries its own"),
    ((pimgen.Function(3, [1]), None, None, "fast"), ValueError, "the engine is"),
]


@pytest.mark.parametrize("call", CALLS, ids=lambda call: call.__name__)
@pytest.mark.parametrize("arguments, exception, message", REFUSED)
def test_bad_arguments_are_refused(call, arguments, exception, message):
    with pytest.raises(exception) as raised:
        call(*arguments)
    assert str(raised.value).startswith(message)


@pytest.mark.parametrize("arguments, exception, message", [
    row for row in REFUSED if len(row[0]) in (2, 3) and not isinstance(row[0][0], pimgen.Function)])
def test_the_function_object_checks_its_numbers_as_the_calls_do(arguments, exception, message):
    with pytest.raises(exception) as raised:
        pimgen.Function(*arguments)
    assert str(raised.value).startswith(message)


class Index:
    """An object that is an int only through __index__, as numpy's scalars are."""

    def __init__(self, value):
        self.value = value

    def __index__(self):
        return self.value


NUMBERS = [4, 8, 10, 11, 12, 15]
DONTCARES = [9, 14]
EXPECTED = ["1-1-", "1--0", "10--", "-100"]


def iterables():
    """(name, minterms): the same numbers in every kind of iterable a caller may hold."""
    rows = [("list", NUMBERS), ("tuple", tuple(NUMBERS)), ("generator", iter(NUMBERS)),
            ("dict keys", dict.fromkeys(NUMBERS)), ("bytes", bytes(NUMBERS)),
            ("bytearray", bytearray(NUMBERS)), ("__index__", [Index(m) for m in NUMBERS]),
            ("bools", [True, False]), ("range", range(4, 16, 4))]
    rows += [(f"array {code}", array.array(code, NUMBERS)) for code in "bBhHiIlLqQ"]
    # Every second element of a buffer: a stride of two elements.
    rows.append(("strided memoryview", memoryview(array.array("q", [n for m in NUMBERS
                                                                    for n in (m, 99)]))[::2]))
    for name, element in (("little-endian", ctypes.c_int32.__ctype_le__),
                          ("big-endian", ctypes.c_int32.__ctype_be__),
                          ("big-endian unsigned", ctypes.c_uint16.__ctype_be__)):
        rows.append((f"ctypes {name}", (element * len(NUMBERS))(*NUMBERS)))
    return rows


@pytest.mark.parametrize("name, minterms", iterables(), ids=lambda value: str(value))
def test_any_iterable_of_ints(name, minterms):
    expected = pimgen.primes(4, list(minterms) if name in ("bools", "range") else NUMBERS,
                             DONTCARES)
    assert pimgen.primes(4, minterms, DONTCARES) == expected
    if name not in ("bools", "range"):
        assert expected == EXPECTED


def test_numpy_arrays_of_every_integer_type():
    numpy = pytest.importorskip("numpy")
    for dtype in ("int8", "uint8", "int16", "uint16", "int32", "uint32", "int64", "uint64",
                  ">i4", "<u8", "bool"):
        values = numpy.array(NUMBERS if dtype != "bool" else [1, 0], dtype=dtype)
        expected = pimgen.primes(4, [int(value) for value in values], DONTCARES)
        assert pimgen.primes(4, values, numpy.array(DONTCARES, dtype="int64")) == expected, dtype
    grid = numpy.array([[4, 99], [8, 99], [10, 99], [11, 99], [12, 99], [15, 99]])
    assert pimgen.primes(4, grid[:, 0], DONTCARES) == EXPECTED  # a strided column
    assert pimgen.primes(4, list(numpy.array(NUMBERS)), DONTCARES) == EXPECTED  # numpy scalars
    with pytest.raises(ValueError, match="minterm 16 is outside"):
        pimgen.primes(4, numpy.array([3, 16], dtype="uint8"))
    with pytest.raises(TypeError):
        pimgen.primes(4, numpy.array([1.0, 2.0]))
    with pytest.raises(TypeError):
        pimgen.primes(4, grid)  # rows are not ints


# (minterms buffer, n, the number named): a buffer element out of range.
BUFFERS_OUT_OF_RANGE = [
    (array.array("b", [1, -1]), 3, "-1"),
    (array.array("q", [-2**63]), 40, str(-2**63)),
    (array.array("Q", [2**64 - 1]), 40, str(2**64 - 1)),
    (array.array("I", [2**32 - 1]), 31, str(2**32 - 1)),
    (bytes([0, 255]), 7, "255"),
]


@pytest.mark.parametrize("minterms, n, number", BUFFERS_OUT_OF_RANGE)
def test_a_buffer_number_out_of_range_is_named(minterms, n, number):
    with pytest.raises(ValueError) as raised:
        pimgen.primes(n, minterms)
    assert str(raised.value).startswith(f"minterm {number} is outside")


def test_the_function_object():
    function = pimgen.Function(4, range(4, 7), dontcares=iter([9]))
    assert (function.variables, function.minterms, function.dontcares) == (4, (4, 5, 6), (9,))
    assert pimgen.Function(4) == pimgen.Function(4, [], [])
    assert function == pimgen.Function(4, [4, 5, 6], [9])
    assert function != pimgen.Function(4, [6, 5, 4], [9])  # the order is part of it
    assert function != pimgen.Function(5, [4, 5, 6], [9])
    assert function != (4, (4, 5, 6), (9,))
    assert repr(function) == "pimgen.Function(4, (4, 5, 6), (9,))"
    assert repr(pimgen.Function(20, range(100))).startswith("<pimgen.Function of 20 variables")
    with pytest.raises(AttributeError):
        function.variables = 5
    for call in CALLS:
        assert call(function) == call(4, [4, 5, 6], [9])
        assert call(function, engine="recursive") == call(4, [4, 5, 6], [9])


@pytest.mark.parametrize("protocol", range(pickle.HIGHEST_PROTOCOL + 1))
def test_a_function_pickles_at_every_protocol(protocol):
    function = pimgen.Function(33, [0, 2**32 - 1], [2**31])
    copy = pickle.loads(pickle.dumps(function, protocol=protocol))
    assert copy == function and type(copy) is pimgen.Function


class Raised(Exception):
    pass


class RaisingIterable:
    def __iter__(self):
        raise Raised("from __iter__")


class RaisingHint:
    def __iter__(self):
        return iter([1])

    def __length_hint__(self):
        raise Raised("from __length_hint__")


class RaisingIndex:
    def __index__(self):
        raise Raised("from __index__")


def raising_generator():
    yield 1
    raise Raised("from the generator")


@pytest.mark.parametrize("make_numbers", [
    RaisingIterable, RaisingHint, raising_generator, lambda: [1, RaisingIndex()],
    lambda: iter([RaisingIndex()]),
], ids=["iter", "length_hint", "generator", "list_item", "iterator_item"])
@pytest.mark.parametrize("place", ["minterms", "dontcares"])
def test_an_exception_of_the_numbers_own_reaches_the_caller(make_numbers, place):
    arguments = {"minterms": [0], "dontcares": []}
    arguments[place] = make_numbers()
    with pytest.raises(Raised):
        pimgen.primes(3, **arguments)
    with pytest.raises(Raised):
        pimgen.primes(RaisingIndex(), [1])


def test_read_folds_numbers_by_the_file_format(tmp_path):
    # The format keeps the low min(n, 32) bits of a number; the Function
    # holds them as the caller would give them, unsigned.
    path = tmp_path / "f.pla"
    path.write_text(".i 3\n.m\n13 5\n.d\n8\n")
    assert pimgen.read(path) == pimgen.Function(3, [5, 5], [0])
    path.write_text(".i 33\n.m\n4294967297 2147483648\n")
    function = pimgen.read(str(path))
    assert function.minterms == (1, 2**31)
    assert pimgen.report(function).split("\n")[3] == "1 -2147483648 "
    assert pimgen.read(bytes(path)) == function


def test_read_takes_paths_only():
    with pytest.raises(TypeError):
        pimgen.read(3)
    with pytest.raises(ValueError):
        pimgen.read("a\0b")


def run_limited(code):
    """The last line that code prints, run in a fresh interpreter whose
    address space is limited to 1.5 GB."""
    program = textwrap.dedent("""
        import resource, sys
        limit = 1536 * 1024 * 1024
        resource.setrlimit(resource.RLIMIT_AS, (limit, limit))
        import pimgen
        try:
            CODE
        except MemoryError:
            print("MemoryError")
        """).replace("CODE", code)
    done = subprocess.run([sys.executable, "-c", program], capture_output=True, text=True,
                          env={"PYTHONPATH": ":".join(sys.path)}, check=True)
    return done.stdout.strip().split("\n")[-1]


@pytest.mark.skipif(not sys.platform.startswith("linux"), reason="needs RLIMIT_AS")
@pytest.mark.parametrize("call", ["primes", "report"])
def test_running_out_of_memory_is_a_memory_error(call):
    # A prime over 2^30 - 1 variables is a line of a gigabyte: the strings
    # of the primes of a million points cannot fit, nor can their report.
    code = f"print(len(pimgen.{call}(pimgen.Function({MAX_VARIABLES}, range(10**6)))))"
    assert run_limited(code) == "MemoryError"
