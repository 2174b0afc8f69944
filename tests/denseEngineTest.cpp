// Tests of the dense engine: random point sets against the brute-force
// primes, structured functions with known primes checked directly on their
// points, and hand-made sets at the edges of the word layout.

#include "testSupport.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace
{

// Each cube is distinct, an implicant of the points, and no dash more makes
// another implicant of it.
void expectDistinctPrimes(const std::vector<std::uint32_t>& points, std::int32_t width,
                          const std::vector<MaskCube>& cubes)
{
    const std::vector<MaskCube> sorted = sortCubes(cubes);
    EXPECT_EQ(sorted.end(), std::adjacent_find(sorted.begin(), sorted.end()));
    for (const MaskCube& cube : sorted) {
        ASSERT_EQ(0u, cube.ones & cube.dashes) << cube;
        ASSERT_TRUE(isImplicantOf(points, cube.ones, cube.dashes)) << cube;
        for (std::int32_t position = 0; position < width; ++position) {
            const std::uint32_t bit = std::uint32_t{1} << static_cast<std::uint32_t>(position);
            if ((cube.dashes & bit) == 0u) {
                EXPECT_FALSE(isImplicantOf(points, cube.ones & ~bit, cube.dashes | bit))
                    << cube << " grows at bit " << position;
            }
        }
    }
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
    {"majority of 9", 9, [](std::uint32_t point) { return bitCount(point) >= 5; }, 126, 4},
};

TEST(DensePrimes, FindsTheKnownPrimesOfStructuredFunctions)
{
    for (const StructuredCase& row : structuredCases) {
        SCOPED_TRACE(row.name);
        const std::vector<std::uint32_t> points = pointsWhere(row.width, row.inSet);
        const std::vector<MaskCube> primes = denseAlone(points, row.width);
        ASSERT_EQ(row.primeCount, primes.size());
        for (const MaskCube& cube : primes) {
            EXPECT_EQ(row.dashesEach, bitCount(cube.dashes)) << cube;
        }
        expectDistinctPrimes(points, row.width, primes);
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
        EXPECT_EQ(sortCubes(row.primes), sortCubes(denseAlone(row.points, row.width)));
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
            ASSERT_EQ(bruteForcePrimes(points, range.width),
                      sortCubes(denseAlone(points, range.width)));
        }
    }
}

} // namespace
