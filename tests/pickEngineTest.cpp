// The automatic engine's pick for the whole function, on small members of
// the families its rule was measured on: each row names the engine that the
// pick must choose, so a rule turned round fails here.

#include "testSupport.h"

#include <random>

namespace
{

using Points = std::vector<std::uint32_t>;

std::int32_t ones(std::uint32_t point)
{
    std::int32_t count = 0;
    for (; point != 0u; point &= point - 1u) {
        ++count;
    }
    return count;
}

// Each point on with probability density, from a fixed seed.
Points randomPoints(std::int32_t width, double density)
{
    std::mt19937 random(12345u);
    std::bernoulli_distribution on(density);
    return pointsWhere(width, [&](std::uint32_t) { return on(random); });
}

// Halves on the top variable with the lower inside the upper: each upper
// point on with upperDensity, and on below too with keep.
Points nestedHalves(std::int32_t width, double upperDensity, double keep)
{
    std::mt19937 random(777u);
    std::uniform_real_distribution<double> draw(0.0, 1.0);
    const std::uint32_t half = std::uint32_t{1} << static_cast<std::uint32_t>(width - 1);
    std::vector<double> draws(half);
    for (double& value : draws) {
        value = draw(random);
    }
    return pointsWhere(width, [&](std::uint32_t point) {
        const double limit = (point & half) != 0u ? upperDensity : upperDensity * keep;
        return draws[point & (half - 1u)] < limit;
    });
}

Points countBand(std::int32_t width, std::int32_t least, std::int32_t most)
{
    return pointsWhere(
        width, [&](std::uint32_t point) { return least <= ones(point) && ones(point) <= most; });
}

// Bit `bit` of a + b, a the high half of the variables and b the low half.
Points adderSumBit(std::int32_t width, std::uint32_t bit)
{
    const std::uint32_t shift = static_cast<std::uint32_t>(width / 2);
    return pointsWhere(width, [&](std::uint32_t point) {
        const std::uint32_t sum = (point >> shift) + (point & ((1u << shift) - 1u));
        return ((sum >> bit) & 1u) != 0u;
    });
}

// cubes cubes of `dashes` dashes, from a fixed seed.
Points cubeUnion(std::int32_t width, std::int32_t cubes, std::int32_t dashes)
{
    std::mt19937 random(99u);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> fixedAndDashes;
    for (std::int32_t cube = 0; cube < cubes; ++cube) {
        std::uint32_t dashMask = 0;
        while (ones(dashMask) < dashes) {
            dashMask |= 1u << (random() % static_cast<std::uint32_t>(width));
        }
        fixedAndDashes.emplace_back(static_cast<std::uint32_t>(random()) & ~dashMask, dashMask);
    }
    return pointsWhere(width, [&](std::uint32_t point) {
        for (const auto& [fixed, dashMask] : fixedAndDashes) {
            if ((point & ~dashMask) == (fixed & ~dashMask & lowMask(width))) {
                return true;
            }
        }
        return false;
    });
}

struct PickRow {
    const char* family;
    std::int32_t width;
    Points points;
    WholePick pick;
};

const char* pickName(WholePick pick)
{
    switch (pick) {
    case WholePick::dense:
        return "dense";
    case WholePick::recursionWithDenseParts:
        return "recursion with dense parts";
    case WholePick::recursionAlone:
        return "recursion alone";
    }
    return "?";
}

TEST(EnginePick, EachFamilyGoesToTheEngineMeasuredFasterForIt)
{
    const std::int32_t w = 14;
    const Points randomHalf = randomPoints(w - 1, 0.5);
    Points repeated = randomHalf;
    for (const std::uint32_t point : randomHalf) {
        repeated.push_back(point | (1u << (w - 1)));
    }
    const PickRow rows[] = {
        {"random, half the points on", w, randomPoints(w, 0.5), WholePick::dense},
        {"random, a point in 200", 20, randomPoints(20, 0.005), WholePick::recursionAlone},
        {"a top variable that does not matter", w, repeated, WholePick::recursionWithDenseParts},
        {"every point", w, pointsWhere(w, [](std::uint32_t) { return true; }),
         WholePick::recursionWithDenseParts},
        {"nested halves, 50 % on, 50 % kept", w, nestedHalves(w, 0.5, 0.5), WholePick::dense},
        // A dense upper half over a sparse lower one has many neighbours
        // for the density over both halves, but not for the density of
        // each half.
        {"nested halves, 90 % on, 10 % kept", w, nestedHalves(w, 0.9, 0.1), WholePick::dense},
        {"nested halves, 70 % on, 20 % kept", 16, nestedHalves(16, 0.7, 0.2), WholePick::dense},
        // Threshold functions are symmetric and monotone: their
        // sub-functions recur, also where nearly every point is on.
        {"at least 4 of 14", w, countBand(w, 4, w), WholePick::recursionAlone},
        {"at least 6 of 18", 18, countBand(18, 6, 18), WholePick::recursionAlone},
        {"at least 7 of 14", w, countBand(w, 7, w), WholePick::recursionAlone},
        {"majority of 15", 15, countBand(15, 8, 15), WholePick::recursionAlone},
        // Symmetric but not monotone: the halves overlap without nesting.
        {"4 to 8 ones of 14", w, countBand(w, 4, 8), WholePick::dense},
        {"parity of 14", w,
         pointsWhere(w, [](std::uint32_t point) { return ones(point) % 2 == 1; }),
         WholePick::dense},
        {"adder top sum bit, 8 bits", 16, adderSumBit(16, 7), WholePick::dense},
        {"4 cubes of 12 dashes over 18", 18, cubeUnion(18, 4, 12), WholePick::recursionAlone},
    };
    for (const PickRow& row : rows) {
        const WholePick pick =
            pickForWhole(PointSpan{row.points.data(), row.points.size()}, row.width);
        EXPECT_STREQ(pickName(row.pick), pickName(pick)) << row.family;
    }
}

// The families the rule was changed for keep their primes: the automatic
// engine gives what each engine alone gives.
TEST(EnginePick, TheFamiliesGiveTheSamePrimesWhateverTheEngine)
{
    const std::int32_t w = 12;
    const Points functions[] = {countBand(w, 3, w), countBand(w, 3, 6), nestedHalves(w, 0.9, 0.1)};
    for (const Points& points : functions) {
        WorkMeter meter = quietWorkMeter();
        const std::vector<MaskCube> automatic = sortCubes(automaticPrimes(points, w, meter));
        EXPECT_EQ(sortCubes(recursiveAlone(points, w)), automatic);
        EXPECT_EQ(sortCubes(denseAlone(points, w)), automatic);
        EXPECT_EQ(0, badPrimes(points, w, automatic));
    }
}

} // namespace
