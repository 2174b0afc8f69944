"""The families of seeded functions and their text in pimgen's input format.

A family member is (minterms, don't-cares), two lists of numbers; the same
kind, n and arguments always give the same lists."""

import random
from itertools import compress

from .errors import UsageError

LINE_LIMIT = 254  # characters of a number line, its line end not counted
NUMBER_BITS = 32  # only the low 32 bits of a number exist in pimgen
DENSE_MAX_N = 24  # families that walk all 2^n points stop here
WORD_BITS = 6  # the low bits that index a point within a word of 64


# ---------------------------------------------------------------- input files


def number_blocks(directive, numbers):
    """The numbers as directive blocks, each number line within LINE_LIMIT.

    Every line holds the same count of numbers, as many as the widest number
    allows, so the lines are joined by str.join and not built one by one."""
    if not numbers:
        return []
    width = max(len(str(max(numbers))), 1)
    per_line = (LINE_LIMIT + 1) // (width + 1)
    blocks = []
    for start in range(0, len(numbers), per_line):
        chunk = numbers[start:start + per_line]
        blocks.append(f"{directive}\n{' '.join(map(str, chunk))}\n")
    return blocks


def function_text(n, minterms, dont_cares):
    return "".join([f".i {n}\n"] + number_blocks(".m", minterms) + number_blocks(".d", dont_cares))


# ------------------------------------------------------------------- families


def one_counts(n):
    """bytes whose entry m is the number of 1s of m, for every m below 2^n."""
    counts = bytearray(b"\0")
    plus_one = bytes((value + 1) % 256 for value in range(256))
    for _ in range(n):
        counts += counts.translate(plus_one)
    return bytes(counts)


def points_where(n, table):
    """Every m below 2^n whose count of 1s c has table[c] set, ascending."""
    selector = one_counts(n).translate(bytes(table) + bytes(256 - len(table)))
    return list(compress(range(1 << n), selector))


def random_function(n, on_percent, dc_percent, seed):
    """Each point is on with on_percent, else a don't-care with dc_percent."""
    rng = random.Random(seed)
    on_limit, dc_limit = on_percent / 100, (on_percent + dc_percent) / 100
    draws = [rng.random() for _ in range(1 << n)]
    on = [m for m, draw in enumerate(draws) if draw < on_limit]
    dc = [m for m, draw in enumerate(draws) if on_limit <= draw < dc_limit]
    return on, dc


def nested_halves(n, on_percent, keep_percent, seed):
    """Halves on the top variable with f0 inside f1: each point of the upper
    half is on with on_percent, and each of those is on in the lower half too
    with keep_percent. One draw per point decides both."""
    rng = random.Random(seed)
    half = 1 << (n - 1)
    on_limit = on_percent / 100
    keep_limit = on_limit * keep_percent / 100
    draws = [rng.random() for _ in range(half)]
    lower = [m for m, draw in enumerate(draws) if draw < keep_limit]
    upper = [half | m for m, draw in enumerate(draws) if draw < on_limit]
    return lower + upper, []


def random_blocks(n, low, on_percent, seed):
    """A random table of the n - low high variables, each of its points on
    with on_percent, and every point below it in the low variables: whole
    blocks of 2^low points."""
    rng = random.Random(seed)
    on_limit = on_percent / 100
    size = 1 << low
    highs = [high for high in range(1 << (n - low)) if rng.random() < on_limit]
    return [(high << low) | point for high in highs for point in range(size)], []


def random_product(n, low, on_percent, seed):
    """A random table of the n - low high variables AND a random table of the
    low variables, each point of either on with on_percent: every block of
    the low variables is empty or the same."""
    rng = random.Random(seed)
    on_limit = on_percent / 100
    highs = [high for high in range(1 << (n - low)) if rng.random() < on_limit]
    lows = [point for point in range(1 << low) if rng.random() < on_limit]
    return [(high << low) | point for high in highs for point in lows], []


def all_points(n):
    return list(range(1 << n)), []


def majority(n):
    """On where more than half of the n bits are 1."""
    return points_where(n, [1 if count > n // 2 else 0 for count in range(n + 1)]), []


def parity(n):
    """On where an odd number of bits are 1."""
    return points_where(n, [count % 2 for count in range(n + 1)]), []


def threshold(n, least):
    """On where at least LEAST of the n bits are 1."""
    return points_where(n, [1 if count >= least else 0 for count in range(n + 1)]), []


def band(n, low, high):
    """On where the number of 1s is from LOW to HIGH."""
    return points_where(n, [1 if low <= count <= high else 0 for count in range(n + 1)]), []


def spread_bits(value):
    """value's bits moved to the even bit positions: 0b111 -> 0b10101."""
    spread = 0
    for bit in range(value.bit_length()):
        spread |= ((value >> bit) & 1) << (2 * bit)
    return spread


def adder(n, wanted, interleaved):
    """Points (a, b, carry in) of an adder of n // 2 bits where wanted[a + b
    + carry in] is set. An odd n adds a carry in as the lowest bit. In the
    natural order a is the high half and b the low half; interleaved, a and
    b bits alternate, a's bit i above b's bit i."""
    bits, carry_in = n // 2, n % 2
    size = 1 << bits
    if interleaved:
        a_codes = [spread_bits(value) << (1 + carry_in) for value in range(size)]
        b_codes = [spread_bits(value) << carry_in for value in range(size)]
    else:
        a_codes = [value << (bits + carry_in) for value in range(size)]
        b_codes = [value << carry_in for value in range(size)]
    carries = (0, 1) if carry_in else (0,)
    points = [a_code | b_code | carry
              for a, a_code in enumerate(a_codes)
              for b, b_code in enumerate(b_codes)
              for carry in carries if wanted[a + b + carry]]
    points.sort()
    return points, []


def adder_carry(n):
    """Carry out of an adder of n // 2 bits: a + b (+ carry in) >= 2^bits."""
    size = 1 << (n // 2)
    return adder(n, [total >= size for total in range(2 * size)], False)


def adder_carry_interleaved(n):
    size = 1 << (n // 2)
    return adder(n, [total >= size for total in range(2 * size)], True)


def adder_sum(n, bit):
    """Sum bit `bit` of an adder of n // 2 bits (bit n // 2 is the carry out)."""
    bits = n // 2
    return adder(n, [(total >> bit) & 1 for total in range(2 << bits)], False)


def cube_points(base, free_bits):
    """Every point of the cube that fixes base and frees free_bits, ascending
    when free_bits is ascending."""
    points = [base]
    for bit in free_bits:
        points += [point | (1 << bit) for point in points]
    return points


def scattered(n, count, dc_count, seed):
    """count minterms and dc_count don't-cares, distinct, drawn uniformly."""
    rng = random.Random(seed)
    width = min(n, NUMBER_BITS)
    drawn = {}
    while len(drawn) < count + dc_count:
        drawn.setdefault(rng.getrandbits(width), len(drawn))
    numbers = list(drawn)
    return sorted(numbers[:count]), sorted(numbers[count:])


def sparse_cubes(n, count, dashes, seed):
    """count random cubes of about dashes dashes each (one more or one fewer),
    every minterm of each listed once."""
    rng = random.Random(seed)
    width = min(n, NUMBER_BITS)
    points = set()
    for _ in range(count):
        dash_count = max(0, min(width, dashes + rng.randint(-1, 1)))
        free_bits = sorted(rng.sample(range(width), dash_count))
        base = rng.getrandbits(width) & ~sum(1 << bit for bit in free_bits)
        points.update(cube_points(base, free_bits))
    return sorted(points), []


def sub_cube(n, free, noise, seed, lowest=0):
    """A cube of free dashes at random positions from bit lowest up (the
    other bits fixed at random) plus noise random minterms outside it."""
    rng = random.Random(seed)
    width = min(n, NUMBER_BITS)
    free_bits = sorted(rng.sample(range(lowest, width), free))
    free_mask = sum(1 << bit for bit in free_bits)
    base = rng.getrandbits(width) & ~free_mask
    points = cube_points(base, free_bits)
    outside = set()
    while len(outside) < noise:
        number = rng.getrandbits(width)
        if number & ~free_mask != base:
            outside.add(number)
    return sorted(points + list(outside)), []


def sub_cube_high(n, free, noise, seed):
    """sub_cube with every dash above the low WORD_BITS bits, which it fixes:
    each word of 64 points holds at most one point of the cube."""
    return sub_cube(n, free, noise, seed, WORD_BITS)


# ------------------------------------------------------------- argument checks


def check_random(n, width, arguments):
    if arguments[0] + arguments[1] > 100:
        return "ON% and DC% add up to more than 100"
    return None


def check_percents(n, width, arguments):
    if max(arguments[:2]) > 100:
        return "ON% and KEEP% are at most 100"
    return None


def check_split(n, width, arguments):
    if not 1 <= arguments[0] < n or arguments[1] > 100:
        return f"LOW from 1 to {n - 1} and ON% at most 100 over {n} variables"
    return None


def check_threshold(n, width, arguments):
    if arguments[0] > n:
        return f"threshold: LEAST at most {n} over {n} variables"
    return None


def check_band(n, width, arguments):
    if not arguments[0] <= arguments[1] <= n:
        return f"band: LOW at most HIGH, HIGH at most {n} over {n} variables"
    return None


def check_sum(n, width, arguments):
    if arguments[0] > n // 2:
        return f"sum: BIT at most {n // 2} (the carry out) over {n} variables"
    return None


def check_scatter(n, width, arguments):
    if arguments[0] + arguments[1] > (1 << width) // 2:
        return f"scatter: at most {(1 << width) // 2} numbers over {n} variables"
    return None


def check_cubes(n, width, arguments):
    if arguments[1] > width - 1:
        return f"cubes: at most {width - 1} dashes over {n} variables"
    return None


def subcube_check(name, lowest):
    """The check of a sub-cube whose dashes lie from bit lowest up."""

    def check(n, width, arguments):
        # At least one bit stays fixed, so that noise outside the cube exists.
        top = min(width - max(lowest, 1), 24)
        if arguments[0] > top or arguments[1] > (1 << width) // 4:
            return (f"{name}: FREE at most {max(top, 0)}, NOISE at most {(1 << width) // 4} "
                    f"over {n} variables")
        return None

    return check


class Kind:
    """One family: how to make a member and which arguments it takes."""

    def __init__(self, make, parameters, defaults, summary, default_text="", dense=True,
                 min_n=1, check=None):
        self.make = make
        self.parameters = parameters  # names of the arguments after N
        self.defaults = defaults  # N -> default arguments
        self.summary = summary
        self.default_text = default_text  # the defaults as make --help shows them
        self.dense = dense  # walks all 2^n points: n is capped
        self.min_n = min_n
        self.check = check  # (n, width, arguments) -> a message, or None when they are good


KINDS = {
    "random": Kind(random_function, ("ON%", "DC%", "SEED"), lambda n: (50, 10, n),
                   "each point on with ON %, else a don't-care with DC %", "50 10 N",
                   check=check_random),
    "all": Kind(lambda n: all_points(n), (), lambda n: (), "every point on"),
    "majority": Kind(majority, (), lambda n: (), "on where more than half the bits are 1"),
    "parity": Kind(parity, (), lambda n: (), "on where an odd number of bits are 1"),
    "threshold": Kind(threshold, ("LEAST",), lambda n: (n // 4,),
                      "on where at least LEAST of the bits are 1", "N//4",
                      check=check_threshold),
    "band": Kind(band, ("LOW", "HIGH"), lambda n: (n // 4, n // 2),
                 "on where the number of 1s is from LOW to HIGH", "N//4 N//2",
                 check=check_band),
    "carry": Kind(adder_carry, (), lambda n: (),
                  "carry out of an n//2-bit adder, a = high half, b = low half; "
                  "odd n: carry in as the lowest bit", min_n=2),
    "carry-interleaved": Kind(adder_carry_interleaved, (), lambda n: (),
                              "the same carry with a and b bits alternating", min_n=2),
    "sum": Kind(adder_sum, ("BIT",), lambda n: (n // 2 - 1,),
                "sum bit BIT of the same adder (n//2 is the carry out)", "N//2 - 1, the top "
                "sum bit", min_n=2, check=check_sum),
    "nested": Kind(nested_halves, ("ON%", "KEEP%", "SEED"), lambda n: (50, 50, n),
                   "halves on the top variable with f0 inside f1: each upper point on with "
                   "ON %, each of those on below too with KEEP %", "50 50 N", min_n=2,
                   check=check_percents),
    "blocks": Kind(random_blocks, ("LOW", "ON%", "SEED"), lambda n: (6, 50, n),
                   "a random table of the high variables, each point a whole block of "
                   "2^LOW points", "6 50 N", min_n=2, check=check_split),
    "product": Kind(random_product, ("LOW", "ON%", "SEED"), lambda n: (n // 2, 50, n),
                    "a random table of the high variables AND one of the LOW low variables",
                    "N//2 50 N", min_n=2, check=check_split),
    "scatter": Kind(scattered, ("COUNT", "DC_COUNT", "SEED"), lambda n: (200000, 20000, n),
                    "COUNT random minterms and DC_COUNT random don't-cares",
                    "200000 20000 N", dense=False, check=check_scatter),
    "cubes": Kind(sparse_cubes, ("COUNT", "DASHES", "SEED"), lambda n: (64, 6, n),
                  "COUNT random cubes of about DASHES dashes, their minterms listed",
                  "64 6 N", dense=False, check=check_cubes),
    "subcube": Kind(sub_cube, ("FREE", "NOISE", "SEED"), lambda n: (20, 1000, n),
                    "a cube of FREE dashes (the other bits fixed) plus NOISE random minterms",
                    "20 1000 N", dense=False, check=subcube_check("subcube", 0)),
    "subcube-high": Kind(sub_cube_high, ("FREE", "NOISE", "SEED"), lambda n: (12, 1000, n),
                         f"the same with no dash in the low {WORD_BITS} bits",
                         "12 1000 N", dense=False, min_n=WORD_BITS + 1,
                         check=subcube_check("subcube-high", WORD_BITS)),
}


def check_kind_arguments(kind_name, n, extra):
    """The full argument tuple of a kind; raises UsageError if it is bad."""
    kind = KINDS[kind_name]
    if len(extra) > len(kind.parameters):
        raise UsageError(f"{kind_name} takes at most {len(kind.parameters)} arguments after N")
    arguments = tuple(extra) + kind.defaults(n)[len(extra):]
    if n < kind.min_n or (kind.dense and n > DENSE_MAX_N) or n > 64:
        top = DENSE_MAX_N if kind.dense else 64
        raise UsageError(f"{kind_name} needs N from {kind.min_n} to {top}")
    if any(value < 0 for value in arguments):
        raise UsageError(f"{kind_name} takes no negative argument")
    message = kind.check and kind.check(n, min(n, NUMBER_BITS), arguments)
    if message:
        raise UsageError(message)
    return arguments


def make_function(kind_name, n, extra=()):
    """(minterms, don't-cares) of one family member."""
    return KINDS[kind_name].make(n, *check_kind_arguments(kind_name, n, extra))
