// The engine pick: which engine finds the primes of a function, and of each
// sub-function of the recursion. The rule, and the measurements behind each
// of its conditions, are in doc/engines.md, on how the primes are found.

#include "engines.h"

#include <algorithm>
#include <cmath>

namespace
{

// Points that lie in full aligned words of 64.
std::size_t pointsInFullWords(PointSpan f, std::int32_t v)
{
    const std::uint32_t mask = lowMask(v);
    std::size_t full = 0;
    std::size_t i = 0;
    while (i + 63u < f.size) {
        const std::uint32_t value = f.data[i] & mask;
        const bool whole = (value & 63u) == 0u && (f.data[i + 63u] & mask) == value + 63u;
        full += whole ? 64u : 0u;
        i += whole ? 64u : 1u;
    }
    return full;
}

// Blocks looked at for whether they recur: enough to tell most of the
// blocks differing from at most half of them doing so.
constexpr std::size_t BLOCK_SAMPLES = 64;

// The hash of the block of the low `low` bits of f whose value above them is
// block (a run of the sorted points, maybe empty).
std::uint64_t blockHash(PointSpan f, std::uint32_t block, std::int32_t v, std::int32_t low)
{
    const std::uint32_t mask = lowMask(v);
    const std::uint32_t shift = static_cast<std::uint32_t>(low);
    const std::uint32_t* const end = f.data + f.size;
    const std::uint32_t* const first =
        std::lower_bound(f.data, end, block, [&](std::uint32_t p, std::uint32_t b) {
            return ((p & mask) >> shift) < b;
        });
    const std::uint32_t* const last =
        std::upper_bound(first, end, block, [&](std::uint32_t b, std::uint32_t p) {
            return b < ((p & mask) >> shift);
        });
    return hashValues(PointSpan{first, static_cast<std::size_t>(last - first)}, low);
}

// True when at most half of the blocks of the low v / 2 variables (one block
// per value of the variables above them) differ from each other, over up to
// BLOCK_SAMPLES blocks spread evenly.
bool blocksRecur(PointSpan f, std::int32_t v)
{
    const std::int32_t low = v / 2;
    const std::size_t blocks = std::size_t{1} << static_cast<std::uint32_t>(v - low);
    const std::size_t samples = std::min(blocks, BLOCK_SAMPLES);
    std::vector<std::uint64_t> hashes;
    hashes.reserve(samples);
    for (std::size_t sample = 0; sample < samples; ++sample) {
        const std::uint32_t block = static_cast<std::uint32_t>(sample * blocks / samples);
        hashes.push_back(blockHash(f, block, v, low));
    }
    std::sort(hashes.begin(), hashes.end());
    const auto distinct = std::unique(hashes.begin(), hashes.end()) - hashes.begin();
    return 2u * static_cast<std::size_t>(distinct) <= samples;
}

// Points sampled for the neighbour count of the whole function: a first
// few, for a mean within a quarter, and more, for a mean within a tenth,
// when that falls near a limit of the pick; at most one in 64 points.
constexpr std::size_t FIRST_SAMPLES = 64;
constexpr std::size_t MORE_SAMPLES = 256;
constexpr std::size_t POINTS_PER_SAMPLE = 64;
constexpr double NEAR_LIMIT = 0.6;

// The start of the sequence that draws the samples (any fixed value: the
// pick must not vary from run to run).
constexpr std::uint64_t SAMPLE_SEED = 0x9E3779B97F4A7C15u;

// True when f holds the neighbour of its point at across bit: a point 2^bit
// above or below it, and so within 2^bit places of it in the sorted run.
bool hasNeighbour(PointSpan f, std::size_t at, std::uint32_t bit, std::uint32_t mask)
{
    const std::uint32_t point = f.data[at] & mask;
    const std::uint32_t step = std::uint32_t{1} << bit;
    const std::size_t reach = static_cast<std::size_t>(step);
    if ((point & step) == 0u) {
        const std::size_t end = f.size - at - 1u < reach ? f.size : at + 1u + reach;
        return containsValue(PointSpan{f.data + at + 1u, end - at - 1u}, point | step, mask);
    }
    const std::size_t start = at < reach ? 0u : at - reach;
    return containsValue(PointSpan{f.data + start, at - start}, point ^ step, mask);
}

// The halves of f on its top variable, and the density of each.
struct Halves {
    PointSpan low;
    PointSpan high;
    double lowDensity;
    double highDensity;
};

// The mean number of neighbours (points that differ in one of the v bits)
// of points of f, over up to mostSamples of them, less the number that
// random points of the same density in each half would have: v - 1 times
// the density of the point's own half, plus that of the other half. About 0
// for random points, about the number of dashes for points of a union of
// cubes. The densities are taken per half because one global density
// makes a dense half beside a sparse one (nested random halves) look like
// cubes.
double excessNeighbours(PointSpan f, const Halves& halves, std::int32_t v, std::size_t mostSamples)
{
    const std::uint32_t mask = lowMask(v);
    const std::uint32_t top = std::uint32_t{1} << static_cast<std::uint32_t>(v - 1);
    const std::size_t samples =
        std::max(std::size_t{1}, std::min(mostSamples, f.size / POINTS_PER_SAMPLE));
    const double lowBits = static_cast<double>(v - 1);
    const double expectedLow = lowBits * halves.lowDensity + halves.highDensity;
    const double expectedHigh = lowBits * halves.highDensity + halves.lowDensity;
    std::size_t neighbours = 0;
    double expected = 0.0;
    std::uint64_t state = SAMPLE_SEED;
    for (std::size_t sample = 0; sample < samples; ++sample) {
        // Points at even steps of the sorted order would follow the
        // structure of the function (the same low bits every time in an
        // adder): the samples are drawn by a fixed sequence instead.
        state = state * 6364136223846793005u + 1442695040888963407u;
        const std::size_t at = static_cast<std::size_t>((state >> 33u) % f.size);
        for (std::uint32_t bit = 0; bit < static_cast<std::uint32_t>(v); ++bit) {
            neighbours += hasNeighbour(f, at, bit, mask) ? 1u : 0u;
        }
        expected += (f.data[at] & top) != 0u ? expectedHigh : expectedLow;
    }
    return (static_cast<double>(neighbours) - expected) / static_cast<double>(samples);
}

// Pairs of neighbouring variables tried at sampled points for symmetry: as
// many points as the neighbour count's first samples.
constexpr std::size_t SYMMETRY_SAMPLES = FIRST_SAMPLES;

// True when f looks symmetric (its value depends on the number of its ones
// alone): at every sampled point, swapping each pair of neighbouring
// variables that differ there gives a point of f. Swaps of neighbours
// generate every permutation, so a function that passes them all at every
// point is symmetric; the sample decides for the rest.
bool looksSymmetric(PointSpan f, std::int32_t v)
{
    const std::uint32_t mask = lowMask(v);
    const std::size_t samples = std::min(SYMMETRY_SAMPLES, f.size);
    std::uint64_t state = SAMPLE_SEED;
    for (std::size_t sample = 0; sample < samples; ++sample) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        const std::size_t at = static_cast<std::size_t>((state >> 33u) % f.size);
        const std::uint32_t point = f.data[at] & mask;
        for (std::uint32_t bit = 0; bit + 1u < static_cast<std::uint32_t>(v); ++bit) {
            const std::uint32_t pair = std::uint32_t{3} << bit;
            const std::uint32_t bits = point & pair;
            if (bits != 0u && bits != pair && !containsValue(f, point ^ pair, mask)) {
                return false;
            }
        }
    }
    return true;
}

// The limit on the neighbours beyond the random ones above which a union of
// cubes goes to the recursion alone, which takes its cubes whole, and so do
// the dense walks of its sub-functions: CUBE_LIMIT_AT_ONE + CUBE_LIMIT_SLOPE *
// log2(density). Sparse unions keep to few primes, which the recursion finds
// in a merge each; dense ones overlap into many primes, and the dense walk's
// bitmaps cost the same for any number of them. Measured on unions of 64 to
// 4,096 cubes of 6 to 12 dashes over 20 to 24 variables (doc/engines.md has
// the table): at a density of 1/60 the recursion is faster from 6.3 on (1.3 to 5
// times at 6.3 to 10.2), at 1/14 from about 10 (dense 2 times faster at 7.7,
// 1.2 to 1.3 at 9.5, the recursion 2.2 at 11.2), at 1/4 dense is faster up to
// 9.2 (3 to 7 times), and adder sum bits at density 1/2 (6 to 7) are 1.5 to 3
// times faster dense.
constexpr double CUBE_LIMIT_AT_ONE = 17.5;
constexpr double CUBE_LIMIT_SLOPE = 2.0;

// Nested halves of a function whose points have more neighbours than this
// beyond the random ones recur (adders, majority: 5 to 15 times faster in
// the recursion, and 4 to 6 beyond), and so do those of its sub-functions;
// random halves that merely nest do not (0 to 0.7 beyond, 1.3 to 7 times
// faster dense). Nested halves of a symmetric function recur whatever their
// excess (threshold functions: at least 6 of 20 has 0.1 beyond, and is 3.4
// times faster in the recursion).
constexpr double NESTED_EXCESS_NEIGHBOURS = 2.0;

// log2(count) to within 0.01, for a count of at least 1: the bit length and
// a quadratic over the rest, which is all that the cube limit needs, and
// keeps the maths library (and the start-up cost of loading it) out of the
// commands.
double approximateLog2(std::uint32_t count)
{
    const std::int32_t whole = bitLength(count) - 1;
    const double rest =
        static_cast<double>(count) /
            static_cast<double>(std::uint32_t{1} << static_cast<std::uint32_t>(whole)) -
        1.0;
    return static_cast<double>(whole) + rest * (1.3466 - 0.3466 * rest);
}

} // namespace

// A full half or equal halves go to the recursion, which strips that
// variable and picks again for each sub-function. A function of under a
// point per word of 64 goes to the recursion alone: its dense parts, if
// any, are cubes among its points (a cube of 12 dashes among 20,000 random
// points: a third more time with them). So does a union of cubes, by its
// excess neighbours, and a monotone function (nested halves with excess
// neighbours, or symmetric: threshold functions), since their sub-functions
// are of the same kind. Everything else goes dense: the dense walk is the
// faster also where most points lie in full words of 64 (adder sum bits of
// 20 and 22 variables, 3 and 1.5 times; a random table of 14 and 16
// variables over blocks of 64 points, 1.8 and 1.3 times) or where the
// blocks of the low variables repeat (a random table of the high variables
// AND one of the low ones, 1.4 to 2.3 times), than the recursion that picks
// again for each sub-function.
WholePick pickForWhole(PointSpan f, std::int32_t v)
{
    if (v > DENSE_MAX_WIDTH || v <= WORD_WIDTH) {
        return WholePick::recursionWithDenseParts;
    }
    const std::uint64_t half = std::uint64_t{1} << static_cast<std::uint32_t>(v - 1);
    const std::uint32_t x = static_cast<std::uint32_t>(half);
    const PointSpan f0 = lowHalf(f, x);
    const PointSpan f1{f.data + f0.size, f.size - f0.size};
    if (f0.size == half || f1.size == half || sameValues(f0, f1, x - 1u)) {
        return WholePick::recursionWithDenseParts;
    }
    if (std::uint64_t{f.size} * 64u < 2u * half) {
        return WholePick::recursionAlone;
    }
    const Halves halves{f0, f1, static_cast<double>(f0.size) / static_cast<double>(half),
                        static_cast<double>(f1.size) / static_cast<double>(half)};
    // f.size <= 2^v <= 2^DENSE_MAX_WIDTH here, and the density is f.size / 2^v.
    const double cubeLimit =
        CUBE_LIMIT_AT_ONE +
        CUBE_LIMIT_SLOPE * (approximateLog2(static_cast<std::uint32_t>(f.size)) - v);
    double excess = excessNeighbours(f, halves, v, FIRST_SAMPLES);
    if (std::fabs(excess - cubeLimit) < NEAR_LIMIT ||
        std::fabs(excess - NESTED_EXCESS_NEIGHBOURS) < NEAR_LIMIT) {
        excess = excessNeighbours(f, halves, v, MORE_SAMPLES);
    }
    if (excess > cubeLimit) {
        return WholePick::recursionAlone;
    }
    const bool nested = includedIn(f0, f1, x - 1u) || includedIn(f1, f0, x - 1u);
    if (nested && (excess > NESTED_EXCESS_NEIGHBOURS || looksSymmetric(f, v))) {
        return WholePick::recursionAlone; // monotone: so are its sub-functions
    }
    return WholePick::dense;
}

namespace
{

// The dense walk over the bits below those fixed over all points, with the
// fixed bits put back into the ones of every prime.
std::vector<MaskCube> denseBelowFixed(const std::vector<std::uint32_t>& points,
                                      std::int32_t varying, WorkMeter& meter)
{
    const std::uint32_t mask = lowMask(varying);
    std::vector<std::uint32_t> low(points);
    for (std::uint32_t& point : low) {
        point &= mask;
    }
    std::vector<MaskCube> primes = densePrimes(low, varying, meter);
    const std::uint32_t fixed = points.front() & ~mask;
    for (MaskCube& prime : primes) {
        prime.ones |= fixed;
    }
    return primes;
}

} // namespace

// Engine choice for f (v variables; halves of lowSize and highSize points,
// commonSize in both). The walk costs a bitmap pass per dash set holding an
// implicant, the recursion a merge per distinct sub-function, so the walk takes
// f when it has a point per word of 64; its halves are not nested (monotone
// functions, which recur); under half its points lie in full words (big cubes
// fill dash sets); and its halves are disjoint or its low-half blocks differ.
bool preferDense(PointSpan f, std::size_t lowSize, std::size_t highSize, std::size_t commonSize,
                 std::int32_t v)
{
    if (v > DENSE_MAX_WIDTH || v <= WORD_WIDTH) {
        return false;
    }
    if (std::uint64_t{f.size} * 64u < (std::uint64_t{1} << static_cast<std::uint32_t>(v))) {
        return false;
    }
    if (commonSize >= std::min(lowSize, highSize) || 2u * pointsInFullWords(f, v) >= f.size) {
        return false;
    }
    return commonSize == 0u || !blocksRecur(f, v);
}

std::vector<MaskCube> automaticPrimes(const std::vector<std::uint32_t>& points, std::int32_t width,
                                      WorkMeter& meter)
{
    if (points.size() < 2u) {
        return recursivePrimes(points, width, densePrimes, meter);
    }
    const std::int32_t varying = bitLength(points.front() ^ points.back());
    const WholePick pick = pickForWhole(PointSpan{points.data(), points.size()}, varying);
    if (pick != WholePick::dense) {
        return recursivePrimes(points, width,
                               pick == WholePick::recursionWithDenseParts ? densePrimes : nullptr,
                               meter);
    }
    if (varying == width) {
        return densePrimes(points, width, meter);
    }
    return denseBelowFixed(points, varying, meter);
}
