"""The build backend that pip runs for pip install .: setuptools' own, with
setup.py driving CMake.

pyproject.toml asks for no build requirements, so that pip, which builds in
an isolated environment by default, has nothing to download: offline, as on
a machine with Debian's packages alone, pip install . works. The backend
then takes setuptools from the installing Python's own site folders (the
isolated environment hides them). Where setuptools is not installed at all,
it says what to install and type.
"""

import site
import sys

HINT = (
    "pimgen builds with setuptools, which this Python lacks: install it (Debian: "
    "apt-get install python3-setuptools, or pip install setuptools), then run "
    "pip install --no-build-isolation ."
)


def _site_folders():
    """The site folders of this Python and, in a virtual environment, of
    the Python it was made from."""
    folders = []
    for prefix in dict.fromkeys([sys.prefix, sys.base_prefix]):
        folders += site.getsitepackages([prefix])
    return [folder for folder in folders if folder not in sys.path]


try:
    from setuptools import build_meta as _setuptools
except ImportError:
    sys.path.extend(_site_folders())
    try:
        from setuptools import build_meta as _setuptools
    except ImportError as missing:
        raise ImportError(HINT) from missing


def get_requires_for_build_wheel(config_settings=None):
    return []


def get_requires_for_build_sdist(config_settings=None):
    return []


build_wheel = _setuptools.build_wheel
build_sdist = _setuptools.build_sdist
prepare_metadata_for_build_wheel = _setuptools.prepare_metadata_for_build_wheel
