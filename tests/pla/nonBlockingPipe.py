#!/usr/bin/env python3
"""Usage: nonBlockingPipe.py PROGRAM PLA

Runs pimgen-pla on PLA (an answer of well over 64 KB) twice: once with
standard output on a file, once on a pipe whose write end is in non-blocking
mode and whose reader takes small chunks with pauses (see
tests/nonBlockingPipe.py). The pipe must bring the answer of the file run
byte for byte, with exit status 0 and nothing on standard error."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from nonBlockingPipe import fileRun, slowPipeRun  # noqa: E402

# More than a pipe's buffer of 65,536 bytes, so that writes must wait.
LEAST_SIZE = 4 * 65536


def main():
    program, path = sys.argv[1], sys.argv[2]
    status, expected = fileRun(program, path)
    if status != 0 or not expected.endswith(b".e\n") or len(expected) < LEAST_SIZE:
        print("the run to a file failed: status %d, %d bytes" % (status, len(expected)))
        return 1
    status, received, errors, reads = slowPipeRun(program, path)
    print("%d bytes expected, %d received in %d reads" % (len(expected), len(received), reads))
    if status != 0 or errors:
        print("exit status %d, standard error %r" % (status, errors[:200]))
        return 1
    if received != expected:
        same = os.path.commonprefix([received, expected])
        print("the answer differs from byte %d on" % len(same))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
