"""Builds and installs the Python module pimgen.

setuptools drives CMake: the extension's build runs the project's CMake
build with PIMGEN_PYTHON on, for the target pimgen_python alone, and has it
write the extension into the package folder of setuptools' build, beside
the package's Python files. Everything needed comes with Debian's packages
(cmake, g++, pybind11-dev, python3-dev, python3-setuptools), and the build
backend in python/packaging asks pip for nothing to download, so

    pip install .

works without network access. PIMGEN_CMAKE_ARGS adds arguments to the
CMake configure step (say "-DCMAKE_CXX_COMPILER=clang++"), PIMGEN_BUILD_JOBS
sets the build's parallel jobs (4 by default). PIMGEN_PREBUILT_PACKAGE names
the package folder of a CMake build that already made the extension (say
build/python/pimgen): its extension is installed as it is, without a second
build of the library.
"""

import os
import re
import shlex
import shutil
import subprocess
import sys
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = Path(__file__).resolve().parent


def project_version():
    """The version of project() in CMakeLists.txt, the one place it is written."""
    text = (ROOT / "CMakeLists.txt").read_text(encoding="utf-8")
    match = re.search(r"project\(\s*pimgen\s+VERSION\s+([0-9.]+)", text)
    if match is None:
        raise RuntimeError("CMakeLists.txt names no project(pimgen VERSION ...)")
    return match.group(1)


class CMakeExtension(Extension):
    """An extension that CMake builds; setuptools compiles no sources of its own."""

    def __init__(self, name, target):
        super().__init__(name, sources=[])
        self.target = target


class CMakeBuild(build_ext):
    """Configures and builds the CMake target of each extension."""

    def build_extension(self, ext):
        package_dir = Path(self.get_ext_fullpath(ext.name)).resolve().parent
        prebuilt = os.environ.get("PIMGEN_PREBUILT_PACKAGE")
        if prebuilt:
            target = Path(self.get_ext_fullpath(ext.name)).resolve()
            built = Path(prebuilt) / target.name
            if not built.is_file():
                raise RuntimeError(f"PIMGEN_PREBUILT_PACKAGE holds no {target.name}: build "
                                   "the module there first (cmake --build build)")
            package_dir.mkdir(parents=True, exist_ok=True)
            shutil.copy2(built, target)
            return
        build_dir = Path(self.build_temp).resolve() / "cmake"
        config = "Debug" if self.debug else "Release"
        configure = [
            "cmake", "-S", str(ROOT), "-B", str(build_dir),
            f"-DCMAKE_BUILD_TYPE={config}",
            "-DPIMGEN_PYTHON=ON",
            "-DBUILD_TESTING=OFF",
            f"-DPython_EXECUTABLE={sys.executable}",
            f"-DPIMGEN_PYTHON_PACKAGE_DIR={package_dir}",
        ] + shlex.split(os.environ.get("PIMGEN_CMAKE_ARGS", ""))
        jobs = os.environ.get("PIMGEN_BUILD_JOBS", str(self.parallel or 4))
        build = ["cmake", "--build", str(build_dir), "--target", ext.target,
                 "--config", config, "--parallel", jobs]
        subprocess.run(configure, check=True)
        subprocess.run(build, check=True)


setup(
    name="pimgen",
    version=project_version(),
    description="Every prime implicant of a Boolean function, by the tabular method",
    long_description=(
        "pimgen computes every prime implicant of a single-output Boolean function, "
        "the ones the tabular (Quine-McCluskey) method finds and in the order it "
        "leaves them. This module offers the library's calls to Python."
    ),
    license="MIT",
    author="the pimgen authors",
    python_requires=">=3.7",
    packages=["pimgen"],
    package_dir={"": "python/package"},
    package_data={"pimgen": ["__init__.pyi", "py.typed"]},
    ext_modules=[CMakeExtension("pimgen._pimgen", "pimgen_python")],
    cmdclass={"build_ext": CMakeBuild},
    # setuptools' own build folders, apart from the CMake build folder build/.
    options={"build": {"build_base": "build-python"}, "egg_info": {"egg_base": "build-python"}},
    zip_safe=False,
)
