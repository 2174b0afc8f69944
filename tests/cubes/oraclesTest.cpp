// The oracles checked against each other before anything relies on them:
// the single-output reduction against the brute force, the rules that tie
// multi-output primes to per-output ones, and a PLA's function by cubes
// against the same by points.

#include "../../reference/cubeOracles.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace
{

struct PrimeCase {
    const char* name;
    std::int32_t inputs;
    std::int32_t outputs;
    std::vector<std::string> onAndDontCare;
    std::vector<std::string> primes;
};

// Functions whose multi-output primes are known by hand.
const PrimeCase primeCases[] = {
    {"x0 and x0 x1: the shared cube lists both", 2, 2, {"1- 10", "11 01"}, {"1- 10", "11 11"}},
    {"a tautology output: the universe is a prime", 2, 2, {"-- 10", "01 01"}, {"-- 10", "01 11"}},
    {"nothing: no prime", 3, 2, {}, {}},
    {"no input: one prime of the outputs that hold", 0, 3, {" 101"}, {" 101"}},
    {"x xor y: four points, two outputs apart",
     2,
     2,
     {"01 10", "10 10", "0- 01"},
     {"0- 01", "01 11", "10 10"}},
};

std::vector<std::string> primesOf(const PrimeCase& row)
{
    const cubes::CubeShape shape = cubes::makeCubeShape(row.inputs, row.outputs);
    const oracles::PointTable table =
        oracles::pointsOfCover(oracles::cubeListFromTexts(shape, row.onAndDontCare));
    return oracles::primesByPoints(table, row.inputs, row.outputs);
}

TEST(Oracles, BruteForceGivesTheKnownPrimes)
{
    for (const PrimeCase& row : primeCases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.primes, primesOf(row));
    }
}

// The reduction holds for the known cases, and for random covers of every
// size the brute force handles, the per-output rules as well.
TEST(Oracles, ReductionAndPerOutputRulesAgreeWithTheBruteForce)
{
    for (const PrimeCase& row : primeCases) {
        SCOPED_TRACE(row.name);
        const cubes::CubeShape shape = cubes::makeCubeShape(row.inputs, row.outputs);
        const oracles::PointTable table =
            oracles::pointsOfCover(oracles::cubeListFromTexts(shape, row.onAndDontCare));
        EXPECT_EQ(row.primes, oracles::primesByReduction(table, row.inputs, row.outputs));
    }
    std::mt19937 random(4);
    for (std::int32_t round = 0; round < 300; ++round) {
        const std::int32_t inputs = round % 11;
        const std::int32_t outputs = 1 + round % 5;
        const double dashShare = std::uniform_real_distribution<double>(0.2, 0.8)(random);
        const std::int32_t count =
            std::uniform_int_distribution<std::int32_t>(0, 3 * inputs + 3)(random);
        const cubes::CubeList cover =
            oracles::randomCubeList(random, inputs, outputs, count, dashShare);
        SCOPED_TRACE(testing::Message() << "round " << round << ": " << inputs << " inputs, "
                                        << outputs << " outputs, " << count << " cubes");
        const oracles::PointTable table = oracles::pointsOfCover(cover);
        const std::vector<std::string> primes = oracles::primesByPoints(table, inputs, outputs);
        ASSERT_EQ(primes, oracles::primesByReduction(table, inputs, outputs));
        EXPECT_EQ(std::vector<std::string>{},
                  oracles::perOutputFaults(primes, table, inputs, outputs));
    }
}

TEST(Oracles, PerOutputRulesCatchAMissingOrWrongPrime)
{
    const PrimeCase& row = primeCases[0];
    const oracles::PointTable table = oracles::pointsOfCover(oracles::cubeListFromTexts(
        cubes::makeCubeShape(row.inputs, row.outputs), row.onAndDontCare));
    EXPECT_EQ(1u, oracles::perOutputFaults({"1- 10"}, table, 2, 2).size());
    EXPECT_EQ(1u, oracles::perOutputFaults({"1- 11", "11 11"}, table, 2, 2).size());
}

// Every type and phase: ON u DC by cubes (complements for the set the type
// leaves out) covers the points that the rules by points give, and both
// see the same clashes.
TEST(Oracles, PlaFunctionByCubesMatchesPoints)
{
    std::mt19937 random(6);
    for (std::int32_t round = 0; round < 400; ++round) {
        const pimgen::Cover cover = oracles::randomPlaCover(random, 10, 5);
        SCOPED_TRACE(oracles::plaTextOf(cover));
        const oracles::PointFunction points = oracles::pointFunctionOf(cover);
        bool consistent = false;
        const cubes::CubeList onAndDontCare = oracles::onAndDontCareOf(cover, consistent);
        EXPECT_EQ(points.consistent, consistent);
        if (points.consistent) {
            EXPECT_EQ(oracles::unionOfPoints(points.on, points.dontCare),
                      oracles::pointsOfCover(onAndDontCare));
        }
    }
}

TEST(Oracles, PlaFunctionFollowsTheTypeAndThePhase)
{
    // One input, two outputs: the cube 1 with "1-" and the cube 0 with "0~".
    struct TypeCase {
        pimgen::PlaType type;
        const char* phase;
        std::vector<std::uint64_t> onAndDontCare; // points 0 and 1
    };
    const TypeCase typeCases[] = {
        {pimgen::PlaType::f, "", {0b00, 0b01}},    {pimgen::PlaType::fd, "", {0b00, 0b11}},
        {pimgen::PlaType::fr, "", {0b10, 0b11}},   {pimgen::PlaType::fdr, "", {0b10, 0b11}},
        {pimgen::PlaType::r, "", {0b10, 0b11}},    {pimgen::PlaType::dr, "", {0b10, 0b11}},
        {pimgen::PlaType::fd, "01", {0b01, 0b10}}, {pimgen::PlaType::fr, "00", {0b11, 0b10}},
    };
    for (const TypeCase& row : typeCases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(row.type) << " phase " << row.phase);
        pimgen::Cover cover;
        cover.inputs = 1;
        cover.outputs = 2;
        cover.type = row.type;
        cover.phase = row.phase;
        cover.cubes = {{"1", "1-"}, {"0", "0~"}};
        const oracles::PointFunction points = oracles::pointFunctionOf(cover);
        EXPECT_EQ(row.onAndDontCare, oracles::unionOfPoints(points.on, points.dontCare));
    }
}

} // namespace
