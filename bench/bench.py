#!/usr/bin/env python3
"""Benchmark of pimgen: the command line of the package pimgenbench beside
this file (bench.py --help says what it does)."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from pimgenbench.cli import main  # noqa: E402 (the package is found through the line above)

if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
