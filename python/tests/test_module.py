"""The package as installed: its stub and py.typed beside it, the stub
naming what the module has, and the examples of its docstring."""

import ast
import doctest
import inspect
import os
import subprocess
import sys
from pathlib import Path

import pytest

import pimgen

# Names the stub defines for its own annotations only.
STUB_ALIASES = {"Engine", "Numbers", "Path", "PlaType", "CubePair", "MinimumCover"}


def stub_tree():
    stub = Path(pimgen.__file__).with_name("__init__.pyi")
    assert stub.is_file(), "the stub is not installed beside the package"
    return ast.parse(stub.read_text(encoding="utf-8"))


def defined_names(body):
    names = set()
    for node in body:
        if isinstance(node, (ast.FunctionDef, ast.ClassDef)):
            names.add(node.name)
        elif isinstance(node, ast.AnnAssign):
            names.add(node.target.id)
        elif isinstance(node, ast.Assign):
            names.update(target.id for target in node.targets)
    return names


def test_the_stub_and_py_typed_are_installed_and_name_the_module():
    assert Path(pimgen.__file__).with_name("py.typed").is_file()
    tree = stub_tree()
    assert defined_names(tree.body) - STUB_ALIASES == set(pimgen.__all__)
    for class_name in ("Function", "Cover"):
        stub_class = next(node for node in tree.body
                          if isinstance(node, ast.ClassDef) and node.name == class_name)
        for name in defined_names(stub_class.body):
            assert hasattr(getattr(pimgen, class_name), name), (class_name, name)


def test_every_public_name_has_a_docstring():
    for name in pimgen.__all__:
        if name != "__version__":
            assert getattr(pimgen, name).__doc__, name
    major_minor = pimgen.__version__.rsplit(".", 1)[0]
    assert pimgen.__version__.count(".") == 2 and major_minor.count(".") == 1


def test_the_docstring_examples():
    failed, attempted = doctest.testmod(pimgen)
    assert attempted > 0 and failed == 0


def stub_engine_names(tree):
    alias = next(node for node in tree.body if isinstance(node, ast.Assign)
                 and node.targets[0].id == "Engine")
    return tuple(ast.literal_eval(element) for element in alias.value.slice.elts)


def test_engine_names_come_from_the_library_and_the_stub_and_docs_match_them():
    assert pimgen.ENGINES[0] == "automatic" and len(set(pimgen.ENGINES)) == len(pimgen.ENGINES)
    assert stub_engine_names(stub_tree()) == pimgen.ENGINES
    for call in (pimgen.primes, pimgen.prime_masks, pimgen.report):
        assert call(3, [1, 3], engine=pimgen.ENGINES[-1]) == call(3, [1, 3])
    with pytest.raises(ValueError) as raised:
        pimgen.primes(3, [1], engine="fastest")
    message = str(raised.value)
    for name in pimgen.ENGINES:
        assert f"'{name}'" in message and f"'{name}'" in pimgen.primes.__doc__


def stub_parameters(tree):
    """Each function's parameter names in the stub, the first form of an
    overloaded one, and the constructor's under Function."""
    parameters = {}
    for node in tree.body:
        if isinstance(node, ast.FunctionDef):
            parameters.setdefault(node.name,
                                  [a.arg for a in node.args.args + node.args.kwonlyargs])
        elif isinstance(node, ast.ClassDef) and node.name in ("Function", "Cover"):
            init = next(item for item in node.body if getattr(item, "name", "") == "__init__")
            parameters[node.name] = [a.arg for a in init.args.args[1:]]
    return parameters


def test_inspect_signature_names_the_stubs_parameters():
    stub = stub_parameters(stub_tree())
    for name in pimgen.__all__:
        value = getattr(pimgen, name)
        if callable(value) and not isinstance(value, type) or value in (pimgen.Function,
                                                                         pimgen.Cover):
            assert list(inspect.signature(value).parameters) == stub[name], name


def test_python_started_in_the_source_folder_imports_the_built_package():
    package_root = str(Path(pimgen.__file__).resolve().parents[1])
    done = subprocess.run(
        [sys.executable, "-c", "import pimgen; print(pimgen.__file__); pimgen.primes(1, [0])"],
        cwd=Path(__file__).resolve().parents[1], capture_output=True, text=True,
        env=dict(os.environ, PYTHONPATH=package_root))
    assert done.returncode == 0, done.stderr
    assert Path(done.stdout.strip()) == Path(pimgen.__file__).resolve()
