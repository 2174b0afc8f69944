// Tests of the recursive engine and of findPrimes: small random functions
// against the brute force, edge rows with their primes written out, and
// larger structured functions whose prime counts are known, each prime
// checked directly against the point set.

#include "testSupport.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <random>

namespace
{

using Points = std::vector<std::uint32_t>;

// Gives the engines one signature, points and width in and primes out, so that each test can loop
// over them. The tests sort what run returns, so an engine may give its primes in any order.
struct Engine {
    const char* name;
    std::function<std::vector<MaskCube>(const Points&, std::int32_t)> run;
};

const Engine engines[] = {
    {"recursion alone", recursiveAlone},
    {"recursion with dense leaves",
     [](const Points& points, std::int32_t width) {
         WorkMeter meter = quietWorkMeter();
         return recursivePrimes(points, width, densePrimes, meter);
     }},
    {"automatic",
     [](const Points& points, std::int32_t width) {
         WorkMeter meter = quietWorkMeter();
         return automaticPrimes(points, width, meter);
     }},
};

// The generator's result type may be wider than 32 bits, but its values are not, so the cast loses
// nothing.
std::uint32_t word(std::mt19937& random)
{
    return static_cast<std::uint32_t>(random());
}

// The position must be 0 to 31, as a shift by 32 is undefined; callers that pass a width therefore
// cannot pass 32.
std::uint32_t bitOf(std::int32_t position)
{
    return std::uint32_t{1} << static_cast<std::uint32_t>(position);
}

Points sortedDistinct(Points points)
{
    // Sorting has to come first: std::unique only drops repeats that stand next to each other.
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());
    return points;
}

// Each point of 2^width in with probability density.
Points randomPoints(std::mt19937& random, std::int32_t width, double density)
{
    std::bernoulli_distribution in(density);
    Points points;
    // Walks upwards and takes each point at most once, so the result is already sorted and
    // distinct.
    for (std::uint32_t point = 0; point < bitOf(width); ++point) {
        if (in(random)) {
            points.push_back(point);
        }
    }
    return points;
}

// The union of a few random cubes: large primes, equal and nested halves.
Points randomCubes(std::mt19937& random, std::int32_t width)
{
    const std::uint32_t all = bitOf(width) - 1u;
    Points points;
    const std::uint32_t cubes = 1u + word(random) % 6u;
    for (std::uint32_t c = 0; c < cubes; ++c) {
        // The AND of two draws makes a position a dash with a chance of one in four.
        const std::uint32_t dashes = word(random) & word(random) & all;
        // Cleared where there are dashes, so that ones | sub below gives a different point for
        // each sub.
        const std::uint32_t ones = word(random) & all & ~dashes;
        // Steps through the subsets of dashes from the largest down: for binary 101 they are 101,
        // 100, 001 and 000. The exit stands after the push because 0 is a subset too, and one more
        // step from it would wrap round to dashes and start again.
        for (std::uint32_t sub = dashes;; sub = (sub - 1u) & dashes) {
            points.push_back(ones | sub);
            if (sub == 0u) {
                break;
            }
        }
    }
    // The cubes may overlap, and their points come in descending order, so both have to be put
    // right.
    return sortedDistinct(points);
}

TEST(RecursiveEngine, SmallRandomFunctionsMatchTheBruteForce)
{
    const double densities[] = {0.01, 0.05, 0.2, 0.5, 0.8, 0.95, 0.99, 1.0};
    // One generator with a fixed seed runs through all widths and cases, so a case depends on the
    // draws before it. Changing a case count or the order of draws changes the functions that
    // follow.
    std::mt19937 random(20261222u);
    for (std::int32_t width = 0; width <= 10; ++width) {
        const std::int32_t cases = width <= 7 ? 320 : 80;
        for (std::int32_t c = 0; c < cases; ++c) {
            const Points points = c % 4 == 3 ? randomCubes(random, width)
                                             : randomPoints(random, width, densities[c % 8]);
            // Compared without sorting, so the brute force must return its cubes in the order that
            // sortCubes gives.
            const std::vector<MaskCube> expected = bruteForcePrimes(points, width);
            for (const Engine& engine : engines) {
                SCOPED_TRACE(testing::Message() << engine.name << ", width " << width << ", case "
                                                << c << ", " << points.size() << " points");
                // Ends the whole test at the first mismatch, so the trace names the earliest
                // failing width and case.
                ASSERT_EQ(expected, sortCubes(engine.run(points, width)));
            }
        }
    }
}

struct EdgeCase {
    const char* name;
    std::int32_t width;
    Points points;
    std::vector<MaskCube> primes; // sorted by sortCubes
};

// A prime is written as ones, then dashes. In the last row the points ending in 1 differ only in
// bits 30 and 31 and form {1, 0xC0000000}; 0xC0000003 differs from 0xC0000001 in bit 1 alone and
// gives {0xC0000001, 2}.
const EdgeCase edgeCases[] = {
    {"no variables, no point", 0, {}, {}},
    {"no variables, the one point", 0, {0u}, {{0u, 0u}}},
    {"one variable, both points", 1, {0u, 1u}, {{0u, 1u}}},
    {"32 variables, no point", 32, {}, {}},
    {"32 variables, pair across bit 31",
     32,
     {0x7FFFFFFFu, 0xFFFFFFFFu},
     {{0x7FFFFFFFu, 0x80000000u}}},
    {"32 variables, the extremes", 32, {0u, 0xFFFFFFFFu}, {{0u, 0u}, {0xFFFFFFFFu, 0u}}},
    {"32 variables, square in the top bits",
     32,
     {0x00000001u, 0x40000001u, 0x80000001u, 0xC0000001u, 0xC0000003u},
     {{0xC0000001u, 2u}, {1u, 0xC0000000u}}},
};

TEST(RecursiveEngine, EdgeFunctionsGiveTheirPrimes)
{
    for (const EdgeCase& row : edgeCases) {
        for (const Engine& engine : engines) {
            SCOPED_TRACE(testing::Message() << row.name << ", " << engine.name);
            EXPECT_EQ(row.primes, sortCubes(engine.run(row.points, row.width)));
        }
    }
}

// ---- structured functions --------------------------------------------------

// Carry out of a + b (+ carry-in at bit 0): a above b, both of bits bits.
Points adderCarry(std::int32_t bits, bool carryIn)
{
    const std::int32_t n = 2 * bits + (carryIn ? 1 : 0);
    // The shift drops the sum bits and leaves the carry: with 6 bits, 40 + 30 = 70 and 70 >> 6 is
    // 1.
    return pointsWhere(n, [=](std::uint32_t point) { return (adderSum(point, n) >> bits) != 0u; });
}

// The primes are the cubes of count ones with dashes elsewhere, so their number is a binomial
// coefficient: 462 for 6 of 11, 210 for 4 of 10. A count of 0 takes each point and leaves one
// prime.
Points atLeast(std::int32_t width, std::int32_t count)
{
    return pointsWhere(width, [count](std::uint32_t point) { return bitCount(point) >= count; });
}

// A sub-cube of 20 free low bits, the top 12 fixed (bit 31 set), with points
// around it: some one step from the cube (each adds a one-dash prime), the
// rest at least two steps from the cube and from each other (each a prime
// alone). Returns the points and their number of primes.
std::pair<Points, std::size_t> subCubeWithNoise()
{
    const std::uint32_t prefix = 0xA5Bu << 20u;
    std::mt19937 random(7u);
    Points noise;
    // Flips bit 20, 23, 26 or 29 of the prefix, giving four points that each have one neighbour in
    // the cube. Any two of them differ in two of these bits, so they do not combine with each
    // other.
    for (std::uint32_t bit = 20; bit < 32u; bit += 3u) {
        noise.push_back((prefix ^ (std::uint32_t{1} << bit)) | (word(random) & 0xFFFFFu));
    }
    while (noise.size() < 300u) {
        const std::uint32_t point = word(random);
        const auto far = [point](std::uint32_t other) { return bitCount(point ^ other) >= 2; };
        // The shift drops the free bits, so this measures the distance to the whole cube and not
        // to one of its points.
        if (bitCount((point ^ prefix) >> 20u) >= 2 &&
            std::all_of(noise.begin(), noise.end(), far)) {
            noise.push_back(point);
        }
    }
    const Points sortedNoise = sortedDistinct(noise);
    Points cube(std::size_t{1} << 20u);
    for (std::uint32_t low = 0; low < cube.size(); ++low) {
        cube[low] = prefix | low;
    }
    Points points;
    // std::merge needs both inputs sorted and leaves the result ascending. No noise point has the
    // cube's prefix, so no point comes twice.
    std::merge(cube.begin(), cube.end(), sortedNoise.begin(), sortedNoise.end(),
               std::back_inserter(points));
    // One prime for the cube and one for each noise point: 4 pairs and 296 points alone, 301 in
    // all.
    return {points, 1u + noise.size()};
}

// The points must be in ascending order for the binary search.
bool hasPoint(const Points& points, std::uint32_t point)
{
    return std::binary_search(points.begin(), points.end(), point);
}

struct StructuredCase {
    const char* name;
    std::int32_t width;
    Points points;
    // The known number of primes; rows from mixedCases put 0 here, and their test does not read
    // it.
    std::size_t primes;
};

std::vector<StructuredCase> structuredCases()
{
    const auto [subCube, subCubePrimes] = subCubeWithNoise();
    // The carry of a b-bit adder has 2^b - 1 primes, or 2^(b + 1) - 1 with a carry-in. Points of
    // odd parity differ in at least two bits, so none combine and all 2^11 = 2048 are primes.
    return {
        {"carry of a 6-bit adder", 12, adderCarry(6, false), 63},
        {"carry of a 6-bit adder with carry-in", 13, adderCarry(6, true), 127},
        {"carry of an 8-bit adder", 16, adderCarry(8, false), 255},
        {"carry of an 8-bit adder with carry-in", 17, adderCarry(8, true), 511},
        {"majority of 11", 11, atLeast(11, 6), 462},
        {"at least 4 of 10", 10, atLeast(10, 4), 210},
        {"all points of 14", 14, atLeast(14, 0), 1},
        {"parity of 12", 12, pointsWhere(12, [](std::uint32_t p) { return bitCount(p) % 2 == 1; }),
         2048},
        {"sub-cube of 20 in 32 with noise", 32, subCube, subCubePrimes},
    };
}

TEST(RecursiveEngine, StructuredFunctionsGiveTheirKnownPrimes)
{
    for (const StructuredCase& row : structuredCases()) {
        SCOPED_TRACE(row.name);
        const std::vector<MaskCube> reference = sortCubes(recursiveAlone(row.points, row.width));
        // The count and the check against the points work together: the first notices missing
        // primes, the second cubes that are not primes.
        EXPECT_EQ(row.primes, reference.size());
        EXPECT_EQ(0, badPrimes(row.points, row.width, reference));
        for (const Engine& engine : engines) {
            SCOPED_TRACE(engine.name);
            EXPECT_EQ(reference, sortCubes(engine.run(row.points, row.width)));
        }
    }
}

// Functions with no closed prime count, made so that the engine choice and
// the dense leaves see both kinds of sub-function: random parts under
// structure, structure under noise. Every engine, the dense walk included,
// must give the same valid primes.
std::vector<StructuredCase> mixedCases()
{
    std::mt19937 random(99u);
    const Points low = randomPoints(random, 12, 0.6);
    Points orTop = low;
    const Points tables[] = {randomPoints(random, 8, 0.6), randomPoints(random, 8, 0.5)};
    Points mux;
    Points inside32 = low;
    for (std::uint32_t point = 0; point < bitOf(12); ++point) {
        orTop.push_back(point | bitOf(12));
        const Points& table = tables[static_cast<std::size_t>((bitCount(point >> 8u) + 1) / 3 % 2)];
        if (hasPoint(table, point & 0xFFu)) {
            mux.push_back(point);
        }
    }
    for (std::uint32_t& point : inside32) {
        point |= 0x9A300000u;
    }
    Points noisyCarry = adderCarry(6, false);
    for (std::int32_t i = 0; i < 40; ++i) {
        noisyCarry.push_back(word(random) & 0xFFFu);
    }
    const Points wide = randomPoints(random, 16, 0.5);
    Points topAddsPoints = wide;
    for (std::uint32_t point = 0; point < bitOf(16); ++point) {
        if (hasPoint(wide, point) || point % 13u == 0u) {
            topAddsPoints.push_back(point | bitOf(16));
        }
    }
    return {
        {"top variable or a random function", 13, orTop, 0},
        {"random tables chosen by the top bits", 12, mux, 0},
        {"random function under 20 fixed bits", 32, inside32, 0},
        {"adder carry with noise", 12, sortedDistinct(noisyCarry), 0},
        // Lists of tens of thousands of primes, merged and filtered in slices
        // below the top, where their order counts.
        {"random 16 variables, the top one adding points", 17, topAddsPoints, 0},
        {"sum bit of a 6-bit adder", 12,
         pointsWhere(12, [](std::uint32_t p) { return ((adderSum(p, 12) >> 5u) & 1u) != 0u; }), 0},
    };
}

TEST(RecursiveEngine, MixedFunctionsAgreeAcrossEngines)
{
    for (const StructuredCase& row : mixedCases()) {
        SCOPED_TRACE(row.name);
        const std::vector<MaskCube> reference = sortCubes(recursiveAlone(row.points, row.width));
        EXPECT_EQ(0, badPrimes(row.points, row.width, reference));
        // The dense walk is run by itself only up to its widest width; wider rows are compared
        // among the other engines alone.
        if (row.width <= DENSE_MAX_WIDTH) {
            EXPECT_EQ(reference, sortCubes(denseAlone(row.points, row.width)));
        }
        for (const Engine& engine : engines) {
            SCOPED_TRACE(engine.name);
            EXPECT_EQ(reference, sortCubes(engine.run(row.points, row.width)));
        }
    }
}

} // namespace
