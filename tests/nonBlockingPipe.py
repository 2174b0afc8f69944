#!/usr/bin/env python3
"""Usage: nonBlockingPipe.py PROGRAM

Runs PROGRAM on the parity function of 17 variables (a report of about
1.6 MB) twice: once with standard output on a file, once on a pipe whose
write end is in non-blocking mode and whose reader takes small chunks with
pauses, so that nearly every write of the report finds the pipe full and
some go through in part. The pipe must bring the report of the file run
byte for byte, with exit status 0 and nothing on standard error.
"""

import fcntl
import os
import subprocess
import sys
import tempfile
import time

VARIABLES = 17

# Small reads with a pause after each: the writer keeps finding the pipe
# full, and a chunk that is not a multiple of the writer's blocks leaves room
# for part of a block only.
CHUNK = 5000
PAUSE = 0.0005


def parityDescription(n):
    """The input of the function that is on where an odd number of bits are
    1, its number lines kept well within a read of 255 characters."""
    odd = [m for m in range(1 << n) if bin(m).count("1") % 2 == 1]
    lines = [".i %d" % n]
    for start in range(0, len(odd), 30):
        lines.append(".m")
        lines.append(" ".join(str(m) for m in odd[start:start + 30]))
    return "\n".join(lines) + "\n"


def fileRun(program, path):
    with tempfile.TemporaryFile() as output:
        status = subprocess.call([program, path], stdout=output)
        output.seek(0)
        return status, output.read()


def slowPipeRun(program, path):
    readEnd, writeEnd = os.pipe()
    flags = fcntl.fcntl(writeEnd, fcntl.F_GETFL)
    fcntl.fcntl(writeEnd, fcntl.F_SETFL, flags | os.O_NONBLOCK)
    child = subprocess.Popen([program, path], stdout=writeEnd, stderr=subprocess.PIPE)
    os.close(writeEnd)
    chunks = []
    reads = 0
    while True:
        chunk = os.read(readEnd, CHUNK)
        if not chunk:
            break
        chunks.append(chunk)
        reads += 1
        time.sleep(PAUSE)
    os.close(readEnd)
    errors = child.stderr.read()
    return child.wait(), b"".join(chunks), errors, reads


def main():
    program = sys.argv[1]
    with tempfile.TemporaryDirectory() as directory:
        path = os.path.join(directory, "parity.pla")
        with open(path, "w") as description:
            description.write(parityDescription(VARIABLES))
        status, expected = fileRun(program, path)
        if status != 0 or not expected.endswith(b".end\n"):
            print("the run to a file failed: status %d" % status)
            return 1
        status, received, errors, reads = slowPipeRun(program, path)
    print("%d bytes expected, %d received in %d reads" % (len(expected), len(received), reads))
    if status != 0:
        print("exit status %d, expected 0" % status)
        return 1
    if errors:
        print("standard error not empty: %r" % errors[:200])
        return 1
    if received != expected:
        same = os.path.commonprefix([received, expected])
        print("the report differs from byte %d on" % len(same))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
