"""The build backend of pip install .: it needs nothing downloaded, finds
setuptools where the isolated build hides it, and says what to type where
setuptools is missing. (CI runs the whole pip install offline.)"""

import subprocess
import sys
import textwrap
from pathlib import Path

BACKEND_FOLDER = Path(__file__).resolve().parents[1] / "packaging"

# Imports the backend as pip's isolated build does: without the site folders
# (python -S), optionally with setuptools made unimportable.
SCRIPT = textwrap.dedent("""
    import sys
    if {hide}:
        class Hide:
            def find_spec(self, name, path=None, target=None):
                if name.split(".")[0] == "setuptools":
                    raise ImportError("hidden")
        sys.meta_path.insert(0, Hide())
    sys.path.insert(0, {folder!r})
    import backend
    assert backend.get_requires_for_build_wheel() == []
    print(backend.build_wheel.__module__)
""")


def run_backend(hide):
    return subprocess.run([sys.executable, "-S", "-c",
                           SCRIPT.format(hide=hide, folder=str(BACKEND_FOLDER))],
                          capture_output=True, text=True)


def test_the_backend_takes_setuptools_from_this_python():
    done = run_backend(hide=False)
    assert done.returncode == 0, done.stderr
    assert done.stdout.startswith("setuptools")


def test_without_setuptools_the_backend_says_what_to_type():
    done = run_backend(hide=True)
    assert done.returncode != 0
    assert "pip install --no-build-isolation ." in done.stderr
