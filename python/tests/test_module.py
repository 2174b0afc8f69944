"""The package as installed: its stub and py.typed beside it, the stub
naming what the module has, and the examples of its docstring."""

import ast
import doctest
from pathlib import Path

import pimgen

# Names the stub defines for its own annotations only.
STUB_ALIASES = {"Engine", "Numbers", "Path", "MinimumCover"}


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
    function_class = next(node for node in tree.body
                          if isinstance(node, ast.ClassDef) and node.name == "Function")
    for name in defined_names(function_class.body):
        assert hasattr(pimgen.Function, name), name


def test_every_public_name_has_a_docstring():
    for name in pimgen.__all__:
        if name != "__version__":
            assert getattr(pimgen, name).__doc__, name
    assert pimgen.__version__.count(".") == 1


def test_the_docstring_examples():
    failed, attempted = doctest.testmod(pimgen)
    assert attempted > 0 and failed == 0
