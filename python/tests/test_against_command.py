"""The module against the pimgen command: the same report and the same primes,
in the same order, for the bundled files, the surprises of doc/format.md and a few
hundred seeded functions, through every engine."""

import array
import re
import subprocess

import pytest

import pimgen
from conftest import (ROOT, description_text, random_function, report_primes,
                      text_from_masks)

ENGINES = ("automatic", "dense", "recursive")
DENSE_MAX_VARIABLES = 24  # the dense engine's widest function
SEEDS = range(300)

# The command's first line for each failure of the reader.
READ_ERRORS = {
    "File open error!!": pimgen.OpenError,
    "Format Error!!": pimgen.FormatError,
    "Unknown Options!!": pimgen.UnknownOptionError,
    "Read PLA file failed!!": pimgen.ReadFailedError,
}

FILES = sorted((ROOT / "examples").glob("*.pla")) + sorted((ROOT / "tests" / "data").glob("*.pla"))


def engines_for(n):
    return [engine for engine in ENGINES if engine != "dense" or n <= DENSE_MAX_VARIABLES]


def check_primes(function, expected):
    """Every call of the module on function against the command's report."""
    for engine in engines_for(function.variables):
        assert pimgen.primes(function, engine=engine) == expected, engine
    masks = pimgen.prime_masks(function)
    assert [text_from_masks(function.variables, *pair) for pair in masks] == expected


def check_read(path, output):
    """read(path) against the command's output for path: the same report, or
    the exception of the command's first message with its text."""
    first_line = output.split("\n")[0]
    if first_line:
        with pytest.raises(READ_ERRORS[first_line]) as raised:
            pimgen.read(path)
        assert str(raised.value) == first_line
        assert raised.value.path == path
        return
    function = pimgen.read(path)
    assert pimgen.report(function) == output
    check_primes(function, report_primes(output))


@pytest.mark.parametrize("path", FILES, ids=lambda path: path.name)
def test_files_read_as_the_command_reads_them(command, path):
    check_read(path, command(path))


def test_a_missing_file_is_an_open_error(command, tmp_path):
    path = tmp_path / "missing.pla"
    check_read(path, command(path))
    with pytest.raises(OSError):
        pimgen.read(path)


def test_a_directory_opens_but_fails_the_read(command, tmp_path):
    check_read(tmp_path, command(tmp_path))


def readme_surprises():
    """(command, output) of every example of the section on the surprises of
    the format in doc/format.md: a printf that writes f.pla, then the output
    shown."""
    text = (ROOT / "doc" / "format.md").read_text(encoding="utf-8")
    section = text.split("## Surprises of the format", 1)[1].split("\n## ", 1)[0]
    blocks = re.findall(r"```console\n\$ (.*?) && pimgen f\.pla\n(.*?)```", section, re.S)
    assert blocks, "doc/format.md shows no surprises"
    return blocks


@pytest.mark.parametrize("make_input, output", readme_surprises())
def test_readme_surprises_read_as_shown(tmp_path, make_input, output):
    subprocess.run(["sh", "-c", make_input], cwd=tmp_path, check=True)
    check_read(tmp_path / "f.pla", output)


def numbers_as(kind, numbers):
    """numbers as another iterable of ints, by kind."""
    if kind == "tuple":
        return tuple(numbers)
    if kind == "array":
        return array.array("l", numbers)
    if kind == "generator":
        return (number for number in numbers)
    return list(numbers)


@pytest.mark.parametrize("seed", SEEDS)
def test_random_functions_match_the_command(command, tmp_path, seed):
    n, minterms, dontcares = random_function(seed)
    path = tmp_path / "f.pla"
    path.write_text(description_text(n, minterms, dontcares))
    output = command(path)

    kind = ("list", "tuple", "array", "generator")[seed % 4]
    assert pimgen.report(n, numbers_as(kind, minterms), numbers_as(kind, dontcares)) == output
    function = pimgen.Function(n, minterms, dontcares)
    assert pimgen.read(path) == function
    check_primes(function, report_primes(output))
