// Tests of the dense engine: random point sets against the brute-force
// primes, structured functions with known primes checked directly on their
// points, and hand-made sets at the edges of the word layout, each on every
// build of the engine's loops that this CPU runs; wider functions against
// the recursive engine, and the portable and the AVX2 loops against each
// other.

#include "../primes/densePaths.h"
#include "testSupport.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace
{

struct PathName {
    DensePath path;
    const char* name;
};

const PathName pathNames[] = {
    {DensePath::portable, "portable loops"},
    {DensePath::avx2, "AVX2 loops"},
};

// The dense engine on the loops of path, with a meter that never stops.
std::vector<MaskCube> denseOn(DensePath path, const std::vector<std::uint32_t>& points,
                              std::int32_t width)
{
    WorkMeter meter = quietWorkMeter();
    return densePrimesOn(path, points, width, meter);
}

// The builds of the loops that run here: the portable one, and the AVX2 one
// where the build has it and the CPU runs it.
std::vector<PathName> runnablePaths()
{
    std::vector<PathName> paths;
    for (const PathName& entry : pathNames) {
        if (densePathRuns(entry.path)) {
            paths.push_back(entry);
        }
    }
    return paths;
}

struct StructuredCase {
    const char* name;
    std::int32_t width;
    std::function<bool(std::uint32_t)> inSet;
    std::size_t primeCount;
    std::int32_t dashesEach; // every prime has this many dashes
};

const StructuredCase structuredCases[] = {
    {"all points of 12", 12, [](std::uint32_t) { return true; }, 1, 12},
    {"all points of 16", 16, [](std::uint32_t) { return true; }, 1, 16},
    {"parity of 14", 14, [](std::uint32_t point) { return bitCount(point) % 2 == 1; }, 8192, 0},
    // Primes over chunks of the list of every size, up to the largest.
    {"parity of 17", 17, [](std::uint32_t point) { return bitCount(point) % 2 == 1; }, 65536, 0},
    {"majority of 9", 9, [](std::uint32_t point) { return bitCount(point) >= 5; }, 126, 4},
};

TEST(DensePrimes, FindsTheKnownPrimesOfStructuredFunctions)
{
    for (const StructuredCase& row : structuredCases) {
        SCOPED_TRACE(row.name);
        const std::vector<std::uint32_t> points = pointsWhere(row.width, row.inSet);
        for (const PathName& path : runnablePaths()) {
            SCOPED_TRACE(path.name);
            const std::vector<MaskCube> primes = denseOn(path.path, points, row.width);
            ASSERT_EQ(row.primeCount, primes.size());
            for (const MaskCube& cube : primes) {
                EXPECT_EQ(row.dashesEach, bitCount(cube.dashes)) << cube;
            }
            EXPECT_EQ(0, badPrimes(points, row.width, primes));
        }
    }
}

struct KnownCase {
    const char* name;
    std::int32_t width;
    std::vector<std::uint32_t> points;
    std::vector<MaskCube> primes; // as sortCubes orders them
};

const KnownCase knownCases[] = {
    {"no variables, no point", 0, {}, {}},
    {"no variables, the one point", 0, {0}, {{0, 0}}},
    {"width 6, a pair across the widest in-word dash", 6, {1, 33}, {{1, 32}}},
    {"width 6, all points but the last",
     6,
     [] {
         std::vector<std::uint32_t> points;
         for (std::uint32_t point = 0; point < 63u; ++point) {
             points.push_back(point);
         }
         return points;
     }(),
     {{0, 31}, {0, 47}, {0, 55}, {0, 59}, {0, 61}, {0, 62}}},
    {"width 7, a pair across words", 7, {5, 69}, {{5, 64}}},
    {"width 7, last bit of word 0 and first of word 1", 7, {63, 64}, {{64, 0}, {63, 0}}},
    {"width 7, a square over an in-word and a word dash",
     7,
     {2, 3, 66, 67, 100},
     {{100, 0}, {2, 65}}},
    {"width 23, a cube on the highest dashes and a far point",
     23,
     {0x000010u, 0x200010u, 0x400010u, 0x600010u, 0x2AAAAAu},
     {{0x2AAAAAu, 0}, {0x000010u, 0x600000u}}},
    {"width 24, dashes at both ends of the layout and a touching point",
     24,
     {0x000100u, 0x000101u, 0x800100u, 0x800101u, 0x800103u},
     {{0x000100u, 0x800001u}, {0x800101u, 0x000002u}}},
    {"width 24, the first and the last point",
     24,
     {0x000000u, 0xFFFFFFu},
     {{0, 0}, {0xFFFFFFu, 0}}},
};

TEST(DensePrimes, FindsTheExpectedPrimesAtTheEdgesOfTheLayout)
{
    for (const KnownCase& row : knownCases) {
        SCOPED_TRACE(row.name);
        for (const PathName& path : runnablePaths()) {
            SCOPED_TRACE(path.name);
            EXPECT_EQ(sortCubes(row.primes), sortCubes(denseOn(path.path, row.points, row.width)));
        }
    }
}

struct RandomRange {
    std::int32_t width;
    std::int32_t sets; // sets drawn at this width
};

// Fewer sets where the brute force is slow.
const RandomRange randomRanges[] = {
    {0, 20},  {1, 50},  {2, 200}, {3, 300}, {4, 400}, {5, 400},
    {6, 400}, {7, 300}, {8, 200}, {9, 100}, {10, 40},
};

TEST(DensePrimes, AgreesWithTheBruteForceOnRandomSets)
{
    std::mt19937 random(20261222u);
    const double densities[] = {0.1, 0.3, 0.5, 0.7, 0.9, 0.97};
    for (const RandomRange& range : randomRanges) {
        for (std::int32_t set = 0; set < range.sets; ++set) {
            const double density = densities[static_cast<std::size_t>(set) % 6u];
            SCOPED_TRACE("width " + std::to_string(range.width) + ", set " + std::to_string(set));
            std::bernoulli_distribution inSet(density);
            const std::vector<std::uint32_t> points =
                pointsWhere(range.width, [&](std::uint32_t) { return inSet(random); });
            const std::vector<MaskCube> expected = bruteForcePrimes(points, range.width);
            for (const PathName& path : runnablePaths()) {
                SCOPED_TRACE(path.name);
                ASSERT_EQ(expected, sortCubes(denseOn(path.path, points, range.width)));
            }
        }
    }
}

std::uint32_t word(std::mt19937& random)
{
    return static_cast<std::uint32_t>(random());
}

// Each point of 2^width in with probability density.
std::vector<std::uint32_t> randomPoints(std::mt19937& random, std::int32_t width, double density)
{
    std::bernoulli_distribution inSet(density);
    return pointsWhere(width, [&](std::uint32_t) { return inSet(random); });
}

// The points of count random cubes and of scattered random points: primes
// with many dashes, high and low, and bitmaps that stay nearly empty. A
// position is a dash with chance 1/2, or 1/4 with fewerDashes.
std::vector<std::uint32_t> cubesAndScatter(std::mt19937& random, std::int32_t width,
                                           std::int32_t cubes, std::int32_t scattered,
                                           bool fewerDashes)
{
    const std::uint32_t all = (std::uint32_t{1} << static_cast<std::uint32_t>(width)) - 1u;
    std::vector<std::uint32_t> points;
    for (std::int32_t cube = 0; cube < cubes; ++cube) {
        const std::uint32_t dashes = word(random) & (fewerDashes ? word(random) : all) & all;
        const std::uint32_t ones = word(random) & all & ~dashes;
        for (std::uint32_t sub = dashes;; sub = (sub - 1u) & dashes) {
            points.push_back(ones | sub);
            if (sub == 0u) {
                break;
            }
        }
    }
    for (std::int32_t point = 0; point < scattered; ++point) {
        points.push_back(word(random) & all);
    }
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());
    return points;
}

struct WideCase {
    std::string name;
    std::int32_t width;
    std::vector<std::uint32_t> points;
};

// Functions past the brute force's reach: every size of the bitmaps' word
// blocks, dense and nearly empty bitmaps, and lists over several chunks.
std::vector<WideCase> wideCases()
{
    std::mt19937 random(20270101u);
    std::vector<WideCase> cases;
    const double densities[] = {0.3, 0.6, 0.9};
    for (std::int32_t width = 11; width <= 16; ++width) {
        const double density = densities[static_cast<std::size_t>(width) % 3u];
        cases.push_back({"random " + std::to_string(width) + " at " + std::to_string(density),
                         width, randomPoints(random, width, density)});
    }
    for (std::int32_t seed = 0; seed < 4; ++seed) {
        cases.push_back({"cubes and scattered points of 20, draw " + std::to_string(seed), 20,
                         cubesAndScatter(random, 20, 3, 2000, false)});
    }
    cases.push_back(
        {"cubes of 24 and a few far points", 24, cubesAndScatter(random, 24, 4, 3, true)});
    cases.push_back({"majority of 13", 13,
                     pointsWhere(13, [](std::uint32_t point) { return bitCount(point) >= 7; })});
    return cases;
}

TEST(DensePrimes, AgreesWithTheRecursionOnWideFunctions)
{
    for (const WideCase& row : wideCases()) {
        SCOPED_TRACE(row.name);
        const std::vector<MaskCube> expected = sortCubes(recursiveAlone(row.points, row.width));
        EXPECT_EQ(expected, sortCubes(denseAlone(row.points, row.width)));
        for (const PathName& path : runnablePaths()) {
            SCOPED_TRACE(path.name);
            ASSERT_EQ(expected, sortCubes(denseOn(path.path, row.points, row.width)));
        }
    }
}

struct RandomCase {
    std::int32_t width;
    double density;
};

// Too wide for the recursion to be quick: the two builds of the loops hold
// each other to account.
TEST(DensePrimes, PortableAndAvx2LoopsAgreeOnWideRandomFunctions)
{
    if (!densePathRuns(DensePath::avx2)) {
        GTEST_SKIP() << "this build or CPU has no AVX2 loops";
    }
    std::mt19937 random(20270102u);
    const RandomCase rows[] = {{18, 0.6}, {16, 0.97}};
    for (const RandomCase& row : rows) {
        SCOPED_TRACE("width " + std::to_string(row.width) + ", density " +
                     std::to_string(row.density));
        const std::vector<std::uint32_t> points = randomPoints(random, row.width, row.density);
        EXPECT_EQ(sortCubes(denseOn(DensePath::portable, points, row.width)),
                  sortCubes(denseOn(DensePath::avx2, points, row.width)));
    }
}

} // namespace
