"""The PLA calls: read_pla, multi_output_primes and pla_text against the
pimgen-pla command on the tree's PLA files, the Cover object, and the
errors with the reader's own message and line."""

import io
import os
import pickle
import subprocess
from pathlib import Path

import pytest

import pimgen
from conftest import command_path

PLA_FOLDER = Path(__file__).resolve().parents[2] / "tests" / "pla"
# The benchmark files that pimgen-pla finds the primes of in milliseconds.
BENCHMARK_FILES = ["tlex-con1.pla", "dc1.pla", "wim.pla", "tlex-rd53.pla", "p82.pla",
                   "max46.pla", "inc.pla", "br1.pla"]
COMMAND_PREFIX = "pimgen-pla: "


def pla_command():
    path = command_path().resolve().with_name("pimgen-pla")
    if not os.access(path, os.X_OK):
        pytest.fail(f"pimgen-pla is not at {path}: build it beside the pimgen command")
    return path


def command_rows(path):
    """The cube rows that pimgen-pla writes for path, and its exit status."""
    done = subprocess.run([str(pla_command()), path.name], cwd=path.parent, capture_output=True,
                          text=True)
    # A row is "INPUTS OUTPUTS", or "OUTPUTS" alone for no inputs.
    rows = [line.rpartition(" ")[::2] for line in done.stdout.splitlines()
            if line and not line.startswith(".")]
    return rows, done.returncode, done.stderr


def tree_files():
    return sorted(PLA_FOLDER.glob("*.pla")) + [PLA_FOLDER / "benchmark" / name
                                               for name in BENCHMARK_FILES]


@pytest.mark.parametrize("path", tree_files(), ids=lambda path: path.name)
def test_read_and_primes_give_what_the_command_writes(path, monkeypatch):
    rows, status, stderr = command_rows(path)
    if status != 0:
        # A file the command refuses: the same message, without the command's name.
        monkeypatch.chdir(path.parent)
        with pytest.raises((pimgen.PlaError, pimgen.LimitError, OSError)) as raised:
            pimgen.multi_output_primes(pimgen.read_pla(path.name))
        if isinstance(raised.value, pimgen.PlaError):
            assert stderr.splitlines()[-1] == COMMAND_PREFIX + str(raised.value)
        return
    cover = pimgen.read_pla(path)
    assert pimgen.multi_output_primes(cover) == rows
    # Every form of source reads the same cover, and the text reads back to it.
    data = path.read_bytes()
    for source in (str(path), data, bytearray(data), memoryview(data), io.BytesIO(data),
                   io.StringIO(data.decode("utf-8"))):
        assert pimgen.read_pla(source) == cover
    assert pimgen.read_pla(pimgen.pla_text(cover).encode()) == cover
    warnings = [line for line in stderr.splitlines() if ": warning: " in line]
    assert len(cover.warnings) == len(warnings)
    for (line, text), message in zip(cover.warnings, warnings):
        assert message == f"{COMMAND_PREFIX}{path.name}:{line}: warning: {text}"


def test_the_cover_object():
    cover = pimgen.Cover(3, 2, [("1-0", "10"), ("-11", "1~")], type="fr",
                         input_names=["a", "b", "c"], output_names=("x", "y"), phase="01")
    assert (cover.inputs, cover.outputs, cover.type, cover.phase) == (3, 2, "fr", "01")
    assert (cover.input_names, cover.output_names) == (("a", "b", "c"), ("x", "y"))
    assert cover.cubes == (("1-0", "10"), ("-11", "1~"))
    assert cover.warnings == ()
    for protocol in range(pickle.HIGHEST_PROTOCOL + 1):
        assert pickle.loads(pickle.dumps(cover, protocol=protocol)) == cover
    assert cover != pimgen.Cover(3, 2, [("1-0", "10")], type="fr")
    assert repr(pimgen.Cover(1, 1)) == "pimgen.Cover(1, 1, (), 'fd', (), (), '')"
    assert pimgen.read_pla(pimgen.pla_text(cover).encode()) == cover
    assert pimgen.pla_text(pimgen.Cover(2, 1, [("1-", "1")])) == ".i 2\n.o 1\n.p 1\n1- 1\n.e\n"


@pytest.mark.parametrize("arguments, keywords, message", [
    ((2, 0), {}, "output count 0 is outside 1.."),
    ((-1, 1), {}, "input count -1 is outside 0.."),
    ((2, 1, [("1", "1")]), {}, "the input part '1' is not 2 of"),
    ((2, 1, [("12", "1")]), {}, "the input part '12' is not 2 of"),
    ((2, 1, [("11", "2")]), {}, "the output part '2' is not 1 of"),
    ((2, 1, [("11",)]), {}, "a cube is a pair"),
    ((2, 1), {"type": "x"}, "the PLA type is one of"),
    ((2, 1), {"phase": "2"}, "the phase '2'"),
    ((2, 1), {"input_names": ["a"]}, "there are 1 input names for 2 inputs"),
    ((2, 1), {"output_names": ["a b"]}, "the output name 'a b' is empty or holds a blank"),
], ids=lambda value: str(value)[:24])
def test_a_bad_cover_is_refused(arguments, keywords, message):
    with pytest.raises(ValueError, match=message):
        pimgen.Cover(*arguments, **keywords)


def test_errors_carry_the_readers_message_and_line():
    with pytest.raises(pimgen.PlaError) as raised:
        pimgen.read_pla(b".i 2\n.o 1\n1x 1\n.e\n")
    assert raised.value.line == 3 and str(raised.value).startswith("<bytes>:3: ")
    assert str(raised.value) == f"<bytes>:3: {raised.value.message}"
    with pytest.raises(OSError):
        pimgen.read_pla(PLA_FOLDER / "no_such_file.pla")
    with pytest.raises(TypeError):
        pimgen.read_pla(42)
    cover = pimgen.read_pla(PLA_FOLDER / "multi.pla")
    count = len(pimgen.multi_output_primes(cover))
    assert len(pimgen.multi_output_primes(cover, max_primes=count)) == count
    with pytest.raises(pimgen.LimitError):
        pimgen.multi_output_primes(cover, max_primes=count - 1)
    with pytest.raises(ValueError):
        pimgen.multi_output_primes(cover, max_primes=-1)
    with pytest.raises(TypeError):
        pimgen.multi_output_primes((2, 1))
    # A point both ON and OFF, given as a cover rather than read.
    clash = pimgen.Cover(1, 1, [("1", "1"), ("1", "0")], type="fr")
    with pytest.raises(pimgen.PlaError):
        pimgen.multi_output_primes(clash)
