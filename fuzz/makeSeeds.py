#!/usr/bin/env python3
"""Writes the large seeds of the fuzz corpus (fuzz/seeds/large_*.pla).

Each seed is a description of 10 to 20 KB, so that the fuzzer starts from
inputs that read thousands of terms and cross the 255-character read many
times: long physical lines that the reader takes as several lines, many .m
and .d blocks, and carriage returns, NULs and control-Z just before, on and
after the read edges (line offsets 252 to 256 and 508 to 512, file offsets
254 to 256 and 510 to 511), over counts from 11 to 2^30 - 1. The output is
the same on every run (the random numbers of a seed follow from its name),
so the committed files are exactly what this script writes:

  python3 fuzz/makeSeeds.py            # rewrites fuzz/seeds/large_*.pla

The line rules that the seeds are built around: a read takes at most 255
characters, so a longer line comes in as several lines; the line after .m
or .d is a number line whatever it holds; any other line is blank (spaces,
then its line feed), a directive (spaces, then a dot) or a format error.
CR LF is one line feed and control-Z ends the input.
"""

import argparse
import pathlib
import random
import sys
import zlib

READ = 255  # characters per read of a line
SMALLEST_SEED = 10000
LARGEST_SEED = 20000  # the fuzz run's -max_len


def numberText(numbers):
    """The numbers with a space between each two."""
    return " ".join(str(number) for number in numbers)


def numberLine(numbers, width):
    """The leading numbers that fit a line of at most width characters, line
    feed included, as that line; and how many of them it holds."""
    line, used = "", 0
    for number in numbers:
        word = str(number)
        if line and len(line) + 1 + len(word) + 1 > width:
            break
        line = f"{line} {word}" if line else word
        used += 1
    return line + "\n", used


def numberChunk(rng, bits, length=READ):
    """Exactly length characters of numbers and spaces: one whole read."""
    text = ""
    while True:
        word = str(rng.getrandbits(bits))
        if len(text) + len(word) + 1 > length:
            return text + " " * (length - len(text))
        text += word + " "


def directiveChunk(rng, letter, length=READ):
    """Exactly length characters: a few spaces, a directive and its ignored rest."""
    text = " " * rng.randrange(4) + "." + letter + " rest of a directive read " + str(rng.random())
    return (text + " " * length)[:length]


def blocks(rng, count, bits):
    """count numbers of the given bits in .m and .d blocks (the directive
    letter in either case, now and then after spaces) of up to 59 numbers,
    each number line a single read; a blank line now and then."""
    pieces = []
    left = count
    while left > 0:
        numbers = [rng.getrandbits(bits) for _ in range(min(left, rng.randrange(1, 60)))]
        line, used = numberLine(numbers, READ - 1)
        left -= used
        pieces.append(" " * rng.choice([0, 0, 0, 1, 3]) + "." + rng.choice("mMdD") + "\n" + line)
        if rng.random() < 0.1:
            pieces.append(" " * rng.randrange(5) + "\n")
    return "".join(pieces)


def blocksUpTo(rng, size, bits, head):
    """head, then blocks until the text holds about size characters."""
    text = head
    while len(text) < size:
        text += blocks(rng, 100, bits)
    return text


def seedBlocks16(rng):
    # A few thousand 16-bit terms in short blocks: generation at full size.
    return blocksUpTo(rng, 14000, 16, ".i 16\n") + ".p"


def seedManyTerms14(rng):
    # 2900 distinct numbers of 14 bits, a sixth of them: as many terms as
    # the fuzzer checks the primes of, with more input positions than 2^11
    # and more points than 2^14 / 8.
    numbers = rng.sample(range(1 << 14), 2900)
    text = ".i 14\n"
    while numbers:
        line, used = numberLine(numbers, READ - 1)
        text += rng.choice([".m\n", ".d\n", ".m\n"]) + line
        numbers = numbers[used:]
    return text + ".p"


def seedDense11(rng):
    # Most of the 2^11 numbers, as don't-cares and minterms, with copies:
    # the dense case of the engines (the lookup pass checks it only once a
    # mutation has cut it down to 600 terms).
    numbers = list(range(2048))
    rng.shuffle(numbers)
    numbers = numbers[:1900] + numbers[:400]
    text = ".i 11\n"
    for start in range(0, len(numbers), 40):
        text += rng.choice([".m\n", ".d\n", ".m\n"]) + numberText(numbers[start : start + 40]) + "\n"
    return text + ".p"


def longLine(rng, reads, bits):
    """One physical line that the reader takes as reads lines: directive and
    number reads taking turns, the last number read ended by the line feed."""
    pieces = []
    for _ in range(reads // 2 - 1):
        pieces.append(directiveChunk(rng, rng.choice("mdMD")) + numberChunk(rng, bits))
    return "".join(pieces) + directiveChunk(rng, "d") + numberChunk(rng, bits, 200) + "\n"


def seedLongLines12(rng):
    # Physical lines of 2.5 to 5 KB over 12 variables, each read of 255 a
    # line of its own: a directive, then the numbers of the next read.
    text = ".i 12\n"
    while len(text) < 15000:
        text += longLine(rng, rng.choice([10, 16, 20]), 12)
        text += blocks(rng, 20, 12)
    return text


def numberReadToEdge(rng, bits):
    """A whole read of numbers whose last number ends on the read's last
    character (a run of 9s that wraps modulo 2^32), with no space after it."""
    text = numberChunk(rng, bits, READ - 12).rstrip()
    return text + " " + "9" * (READ - len(text) - 1)


def seedLongLines20(rng):
    # The same at 20 variables, every number read filled to its last
    # character, so the read edge falls right after a digit.
    text = ".i 20\n"
    while len(text) < 15000:
        for _ in range(8):
            text += directiveChunk(rng, rng.choice("mdMD")) + numberReadToEdge(rng, 20)
        text += directiveChunk(rng, "m") + numberChunk(rng, 20, 100) + "\n"
        text += blocks(rng, 30, 20)
    return text + ".p"


def numberLineOf(rng, bits, length):
    """Numbers and spaces, exactly length characters, not ending in a space."""
    return numberChunk(rng, bits, length - 2).rstrip().ljust(length - 1) + "7"


def edgeLines(rng, bits, ending):
    """Lines that put ending, or a lone carriage return, just before, on and
    after the read edges at line offsets 255 and 510, each kept a valid
    description. ending is "\\n", "\\r\\n" or "\\r\\r\\n" (a lone CR, then CR LF)."""
    text = ""
    extra = 1 if ending == "\r\r\n" else 0  # the lone CR is one character more
    for length in range(252 - extra, 256 - extra):
        # A number line whose line feed is at offset 252 to 255: at 255 it
        # is the next read, a blank line.
        text += ".m" + ending + numberLineOf(rng, bits, length) + ending
    for length in (254, 255):
        # A directive line of 255 characters whose second read, of 254 or
        # 255 characters, is its number line.
        text += directiveChunk(rng, rng.choice("md")) + numberLineOf(rng, bits, length - extra)
        text += ending
    for offset in (253, 254):
        # A lone CR in the ignored rest of a directive read.
        first = directiveChunk(rng, "d")
        text += first[:offset] + "\r" + first[offset + 1 :] + numberChunk(rng, bits, 99) + ending
    for offset in (255, 256, 400, 508, 509):
        # A lone CR in a number read (at its start it makes a skipped token).
        number = numberChunk(rng, bits, READ - extra)
        cut = offset - READ
        text += directiveChunk(rng, "m") + number[:cut] + "\r" + number[cut + 1 :]
        text += "\n" if offset == 509 else ending  # at 509 the next byte is the third read
    # A third read that is the line end alone (the LF at line offset 510),
    # and one that is a directive with a CR at 512 and control characters.
    text += directiveChunk(rng, "m") + numberReadToEdge(rng, bits)[: READ - extra] + ending
    text += directiveChunk(rng, "d") + numberReadToEdge(rng, bits) + ".m\r\t\x0b\x0c" + ending
    text += numberLineOf(rng, bits, 120) + ending
    # Spaces alone up to the edge: 254 of them are a blank line (a lone CR
    # is not a space).
    return text + " " * 254 + ending[extra:]


def seedCrLfEdges14(rng):
    # Every line end CR LF, the lines laid around the read edges.
    text = ".i 14\r\n"
    while len(text) < 10000:
        text += edgeLines(rng, 14, "\r\n")
        text += blocks(rng, 40, 14).replace("\n", "\r\n")
    return text + ".p"


def seedCrEdges24(rng):
    # Line feeds, and lines that end in a lone CR and then CR LF, laid
    # around the read edges, over 24 variables.
    text = ".i 24\n"
    while len(text) < 12000:
        text += edgeLines(rng, 24, "\n")
        text += edgeLines(rng, 24, "\r\r\n")
        text += blocks(rng, 40, 24)
    return text + ".p"


def numberLineEndingAt(rng, text, offset, directive=".d\n"):
    """text, blank lines if needed, then directive and a number line whose
    next byte is at file offset offset."""
    while offset - len(text) - len(directive) > 200:
        text += " " * 150 + "\n"
    gap = offset - len(text) - len(directive)
    assert gap >= 2, gap
    return text + directive + numberLineOf(rng, 16, gap)


def seedControlZ511(rng):
    # A CR at file offset 510 and control-Z at 511, at the end of a number
    # line: everything after them, 14 KB of blocks, is read only once a
    # mutation takes the control-Z away.
    head = ".i 16\n.m\n" + numberChunk(rng, 16, 200).rstrip() + "\n"
    text = numberLineEndingAt(rng, head, 510) + "\r\x1a\n"
    return blocksUpTo(rng, 14000, 16, text) + ".p"


def seedControlZ256(rng):
    # CRs at file offsets 254 and 255 and control-Z at 256, the first byte
    # after the first read of 255; then 13 KB of CR LF blocks.
    head = ".i 17\r\n.m\r\n" + numberText(range(0, 40, 3)) + "\r\n"
    text = numberLineEndingAt(rng, head, 254, ".d\r\n") + "\r\r\x1a\r\n"
    return text + blocksUpTo(rng, 13000, 17, "").replace("\n", "\r\n") + ".p"


def seedControlZLate(rng):
    # 14 KB of blocks over 32 variables, then a long line whose third read
    # starts with control-Z (line offset 510); after it more text, a later
    # .m block and a bad line.
    text = blocksUpTo(rng, 14000, 32, ".i 32\n")
    line = directiveChunk(rng, "m") + numberReadToEdge(rng, 32) + "\x1a"
    return text + line + ".m\n1 2 3\nnot a directive\n"


def seedNulEdges33(rng):
    # 33 variables (one position above the 32 that numbers reach); NULs at
    # line offsets 253 and 254 of number lines (the number scan stops
    # there; the 9 after the first is not read) and number lines that start
    # with one; control-Z at line offset 512 of the last line.
    text = ".i 33\n"
    while len(text) < 13000:
        text += ".m\n" + numberChunk(rng, 32, 253) + "\x009\n"
        text += ".d\n" + numberChunk(rng, 32, 254) + "\x00\n"
        text += ".d\n\x00" + numberText(range(3)) + "\n"
        text += blocks(rng, 60, 32)
    return text + directiveChunk(rng, "d") + numberReadToEdge(rng, 32) + ".m\x1a 1 2\n"


def seedDigits31(rng):
    # Numbers written every way the conversion allows: leading zeros, runs
    # of digits past 2^32 (taken modulo 2^32), signs and letters (a token
    # that does not start with a digit is skipped), over 31 variables: the
    # widest count that cuts a number (to its low 31 bits).
    words = ["4294967295", "4294967296", "99999999999", "2147483648", "0000000000000000000012",
             "-5", "+7", "12abc", "3-4", "1.5", "x9", "18446744073709551617", "\t8", "9\t10"]
    text = ".i 31\n"
    while len(text) < 13000:
        chosen = [rng.choice(words) if rng.random() < 0.3 else str(rng.getrandbits(32))
                  for _ in range(rng.randrange(5, 20))]
        text += rng.choice([".m\n", ".d\n"]) + " ".join(chosen) + "\n"
    return text + ".p"


def seedCount4096(rng):
    # 4096 variables: report lines of 4 KB, the longest that the report
    # gathers whole into its blocks.
    return blocksUpTo(rng, 11000, 12, ".i 4096\n") + ".p"


def seedCountLargest(rng):
    # The largest count, 2^30 - 1, given in three ways before any term, with
    # full 32-bit numbers: only the rightmost 32 positions can hold a 1.
    head = ".i 5\n.I  +1073741823\n.i 1073741823 trailing text\n"
    return blocksUpTo(rng, 13000, 32, head) + ".i 1073741823\n.p"


def seedCountTooLargeLate(rng):
    # 12 KB of blocks at 2^29 variables, then a count line of 2^30 (out of
    # range): a format error after thousands of terms.
    return blocksUpTo(rng, 12000, 30, ".i 536870912\n") + ".i 1073741824\n.m\n1\n"


def seedFormatErrorLate(rng):
    # A number read that the reader takes as a directive, deep in the file.
    text = blocksUpTo(rng, 12000, 10, ".i 10\n")
    return text + ".m\n" + numberChunk(rng, 10) + "12 13\n.p"

SEEDS = {
    "large_blocks_i16.pla": seedBlocks16,
    "large_many_terms_i14.pla": seedManyTerms14,
    "large_dense_i11.pla": seedDense11,
    "large_long_lines_i12.pla": seedLongLines12,
    "large_long_lines_i20.pla": seedLongLines20,
    "large_crlf_edges_i14.pla": seedCrLfEdges14,
    "large_cr_edges_i24.pla": seedCrEdges24,
    "large_control_z_511.pla": seedControlZ511,
    "large_control_z_256.pla": seedControlZ256,
    "large_control_z_late_i32.pla": seedControlZLate,
    "large_nul_edges_i33.pla": seedNulEdges33,
    "large_digits_i31.pla": seedDigits31,
    "large_count_4096.pla": seedCount4096,
    "large_count_largest.pla": seedCountLargest,
    "large_count_too_large_late.pla": seedCountTooLargeLate,
    "large_format_error_late.pla": seedFormatErrorLate,
}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--out", type=pathlib.Path,
                        default=pathlib.Path(__file__).resolve().parent / "seeds",
                        help="folder to write the seeds to (default: fuzz/seeds)")
    arguments = parser.parse_args()
    arguments.out.mkdir(parents=True, exist_ok=True)
    for old in arguments.out.glob("large_*.pla"):
        old.unlink()
    for name, build in SEEDS.items():
        # Each seed's numbers follow from its name alone, so that a new
        # seed leaves the others as they are.
        data = build(random.Random(zlib.crc32(name.encode()))).encode("latin-1")
        if not SMALLEST_SEED <= len(data) <= LARGEST_SEED:
            sys.exit(f"{name}: {len(data)} bytes, outside {SMALLEST_SEED} to {LARGEST_SEED}")
        (arguments.out / name).write_bytes(data)
        print(f"{name}: {len(data)} bytes")


if __name__ == "__main__":
    main()
