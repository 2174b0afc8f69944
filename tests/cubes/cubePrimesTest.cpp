// The cube engine against the plain method by points, on worked examples
// and on random covers; and its limit, its cancellation and wide covers.

#include "../../cubes/cubePrimes.h"

#include "../../cubes/coverOps.h"
#include "../../reference/cubeOracles.h"
#include "consensus.h"
#include "cubeTestSupport.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

using namespace cubes;

namespace
{

std::vector<std::string> enginePrimes(const CubeList& cover)
{
    WorkMeter meter = quietWorkMeter();
    CubeList primes;
    EXPECT_TRUE(findCubePrimes(cover, 0, meter, primes));
    return cubeTexts(primes);
}

// The primes of cover by iterated consensus, sorted as the engine's are.
std::vector<std::string> consensusPrimes(const CubeList& cover)
{
    WorkMeter meter = quietWorkMeter();
    CubeList nonEmpty = cover;
    keepMaximalCubes(nonEmpty, meter);
    std::vector<std::string> primes = cubeTexts(primesByConsensus(nonEmpty, meter));
    std::sort(primes.begin(), primes.end());
    return primes;
}

struct WorkedCase {
    const char* name;
    std::int32_t inputs;
    std::int32_t outputs;
    std::vector<std::string> cover;
    std::vector<std::string> primes;
};

const WorkedCase workedCases[] = {
    // Unate in every input, yet a prime that belongs to no single output.
    {"a and b", 2, 2, {"1- 10", "-1 01"}, {"-1 01", "1- 10", "11 11"}},
    {"no cube", 3, 2, {}, {}},
    {"empty cubes only", 2, 1, {"11 0", "-- 0"}, {}},
    {"tautology", 2, 1, {"0- 1", "1- 1"}, {"-- 1"}},
    {"repeated cube", 2, 1, {"01 1", "01 1", "01 1"}, {"01 1"}},
    // A full output and one more: the full one is under every prime.
    {"full output", 2, 2, {"-- 10", "11 01"}, {"-- 10", "11 11"}},
    {"no inputs", 0, 3, {" 101", " 010"}, {" 111"}},
    {"xor", 2, 1, {"01 1", "10 1"}, {"01 1", "10 1"}},
    {"consensus", 3, 1, {"1-1 1", "0-1 1", "11- 1"}, {"--1 1", "11- 1"}},
};

TEST(FindCubePrimes, GivesTheWorkedExamplesAndTheMethodByPointsAgrees)
{
    for (const WorkedCase& row : workedCases) {
        SCOPED_TRACE(row.name);
        const CubeList cover = coverFromRows(row.inputs, row.outputs, row.cover);
        EXPECT_EQ(row.primes, enginePrimes(cover));
        EXPECT_EQ(row.primes, oracles::primesByPoints(cover));
    }
}

// A random cover: each input 0, 1 or - with the given chance of -, each
// output listed with chance one half, now and then an empty or a repeated
// cube.
CubeList randomCover(std::mt19937& random, std::int32_t inputs, std::int32_t outputs,
                     std::int32_t cubes, double dashChance)
{
    CubeList list;
    list.shape = makeCubeShape(inputs, outputs);
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    for (std::int32_t index = 0; index < cubes; ++index) {
        if (index > 0 && chance(random) < 0.05) {
            const std::vector<std::uint64_t> copy(cubeAt(list, cubeCount(list) - 1),
                                                  cubeAt(list, cubeCount(list) - 1) +
                                                      list.shape.words);
            list.words.insert(list.words.end(), copy.begin(), copy.end());
            continue;
        }
        std::uint64_t* cube = appendInputUniverse(list);
        for (std::int32_t input = 0; input < inputs; ++input) {
            const double draw = chance(random);
            setInputCode(cube, input,
                         draw < dashChance                          ? CODE_DASH
                         : draw < dashChance + (1 - dashChance) / 2 ? CODE_ZERO
                                                                    : CODE_ONE);
        }
        for (std::int32_t output = 0; output < outputs; ++output) {
            if (chance(random) < 0.5) {
                addOutput(list.shape, cube, output);
            }
        }
        if (inputs > 0 && chance(random) < 0.03) {
            setInputCode(cube, 0, CODE_EMPTY);
        }
    }
    return list;
}

TEST(FindCubePrimes, AgreesWithTheMethodByPointsOnRandomCovers)
{
    std::mt19937 random(20270102);
    for (std::int32_t round = 0; round < 600; ++round) {
        const auto inputs = static_cast<std::int32_t>(1 + round % 12);
        const auto outputs = static_cast<std::int32_t>(1 + (round / 12) % 6);
        const auto cubes = static_cast<std::int32_t>(random() % 24);
        const double dashChance = 0.2 + 0.15 * static_cast<double>(round % 5);
        const CubeList cover = randomCover(random, inputs, outputs, cubes, dashChance);
        SCOPED_TRACE(testing::Message() << "round " << round << ", cover:\n"
                                        << testing::PrintToString(cubeTexts(cover)));
        ASSERT_EQ(oracles::primesByPoints(cover), enginePrimes(cover));
    }
}

// A narrow random cover spread over a wide shape: input d goes to
// inputPlaces[d] (across word borders) and output j to outputPlaces[j]; the
// primes must be the narrow ones spread alike, every other input free.
TEST(FindCubePrimes, GivesTheSamePrimesSpreadOverManyInputsAndOutputs)
{
    const std::vector<std::int32_t> inputPlaces = {0, 31, 32, 63, 64, 100, 150, 199};
    const std::vector<std::int32_t> outputPlaces = {0, 63, 64, 69};
    const CubeShape wide = makeCubeShape(200, 70);
    std::mt19937 random(130);
    for (std::int32_t round = 0; round < 40; ++round) {
        const CubeList narrow = randomCover(random, 8, 4, 3 + round % 20, 0.4);
        CubeList spread;
        spread.shape = wide;
        for (std::size_t index = 0; index < cubeCount(narrow); ++index) {
            std::uint64_t* cube = appendInputUniverse(spread);
            for (std::size_t input = 0; input < inputPlaces.size(); ++input) {
                setInputCode(cube, inputPlaces[input],
                             inputCode(cubeAt(narrow, index), static_cast<std::int32_t>(input)));
            }
            for (std::size_t output = 0; output < outputPlaces.size(); ++output) {
                if (hasOutput(narrow.shape, cubeAt(narrow, index),
                              static_cast<std::int32_t>(output))) {
                    addOutput(wide, cube, outputPlaces[output]);
                }
            }
        }
        std::vector<std::string> gathered;
        for (const std::string& text : enginePrimes(spread)) {
            std::string inputs;
            std::string outputs;
            for (const std::int32_t place : inputPlaces) {
                inputs += text[static_cast<std::size_t>(place)];
            }
            for (const std::int32_t place : outputPlaces) {
                outputs += text[static_cast<std::size_t>(201 + place)];
            }
            gathered.push_back(inputs + " " + outputs);
        }
        SCOPED_TRACE(testing::Message() << "round " << round);
        // The spread order is the narrow one: the other inputs are all -.
        ASSERT_EQ(oracles::primesByPoints(narrow), gathered);
    }
}

// Wide random covers, where no table of points fits: iterated consensus is
// the second plain method (its own rows are checked against the points).
TEST(FindCubePrimes, AgreesWithIteratedConsensusOnWideCovers)
{
    std::mt19937 random(200);
    std::size_t primeTotal = 0;
    std::size_t cubeTotal = 0;
    for (std::int32_t round = 0; round < 90; ++round) {
        const std::int32_t inputs = round % 3 == 0 ? 40 : round % 3 == 1 ? 130 : 200;
        // A few bound inputs a cube, so that cubes meet and give consensus.
        const double dashChance = 1.0 - (3.0 + round % 6) / inputs;
        const CubeList cover =
            randomCover(random, inputs, 1 + round % 5, 4 + round % 12, dashChance);
        SCOPED_TRACE(testing::Message() << "round " << round);
        const std::vector<std::string> expected = consensusPrimes(cover);
        ASSERT_EQ(expected, enginePrimes(cover));
        primeTotal += expected.size();
        cubeTotal += cubeCount(cover);
    }
    // The covers are not all their own primes.
    EXPECT_GT(primeTotal, cubeTotal + cubeTotal / 2);
}

// Cubes that bind disjoint sets of inputs, whose primes the engine writes
// down as products of some of them: many cubes on few outputs, so that a
// product must drop a cube once another takes its last own output; 70
// outputs cross a word. Checked by iterated consensus, at any width.
TEST(FindCubePrimes, AgreesWithIteratedConsensusOnCubesOfDisjointInputs)
{
    std::mt19937 random(20270104);
    std::size_t primeTotal = 0;
    std::size_t cubeTotal = 0;
    for (std::int32_t round = 0; round < 120; ++round) {
        const std::int32_t inputs = round % 3 == 0 ? 12 : round % 3 == 1 ? 40 : 100;
        const std::int32_t outputs = round % 4 == 3 ? 70 : 1 + round % 4;
        const auto cubes = static_cast<std::int32_t>(1 + random() % 9);
        CubeList cover;
        cover.shape = makeCubeShape(inputs, outputs);
        for (std::int32_t cube = 0; cube < cubes; ++cube) {
            appendInputUniverse(cover);
        }
        for (std::int32_t input = 0; input < inputs; ++input) {
            const auto owner =
                static_cast<std::int32_t>(random() % (2u * static_cast<std::uint32_t>(cubes)));
            if (owner < cubes) {
                setInputCode(cubeAt(cover, static_cast<std::size_t>(owner)), input,
                             random() % 2 == 0 ? CODE_ZERO : CODE_ONE);
            }
        }
        for (std::int32_t cube = 0; cube < cubes; ++cube) {
            std::uint64_t* row = cubeAt(cover, static_cast<std::size_t>(cube));
            addOutput(cover.shape, row, static_cast<std::int32_t>(random() % 2) * (outputs - 1));
            addOutput(cover.shape, row,
                      static_cast<std::int32_t>(random() % static_cast<std::uint32_t>(outputs)));
        }
        SCOPED_TRACE(testing::Message() << "round " << round << ", cover:\n"
                                        << testing::PrintToString(cubeTexts(cover)));
        const std::vector<std::string> expected = consensusPrimes(cover);
        ASSERT_EQ(expected, enginePrimes(cover));
        primeTotal += expected.size();
        cubeTotal += cubeCount(cover);
    }
    // Products of several cubes, not the cubes alone.
    EXPECT_GT(primeTotal, 2 * cubeTotal);
}

TEST(PrimesByConsensus, AgreesWithTheMethodByPoints)
{
    std::mt19937 random(12);
    for (std::int32_t round = 0; round < 200; ++round) {
        const CubeList cover = randomCover(random, 1 + round % 9, 1 + round % 4, round % 14, 0.4);
        SCOPED_TRACE(testing::Message() << "round " << round);
        ASSERT_EQ(oracles::primesByPoints(cover), consensusPrimes(cover));
    }
}

TEST(FindCubePrimes, StopsAtTheLimitWithNoPrimes)
{
    const CubeList cover = coverFromRows(2, 2, {"1- 10", "-1 01"});
    WorkMeter meter = quietWorkMeter();
    CubeList primes;
    EXPECT_FALSE(findCubePrimes(cover, 2, meter, primes));
    EXPECT_EQ(0u, cubeCount(primes));
    EXPECT_TRUE(findCubePrimes(cover, 3, meter, primes));
    EXPECT_EQ(3u, cubeCount(primes));
}

TEST(FindCubePrimes, ThrowsOnceTheCancellationFlagIsSet)
{
    std::mt19937 random(7);
    const CubeList cover = randomCover(random, 40, 6, 120, 0.7);
    const std::atomic<bool> cancel{true};
    WorkMeter meter = makeWorkMeter(&cancel, nullptr);
    CubeList primes;
    EXPECT_THROW(findCubePrimes(cover, 0, meter, primes), GenerationCancelled);
}

TEST(SortByText, PutsDashBeforeZeroBeforeOneAndInputsBeforeOutputs)
{
    CubeList list = coverFromRows(3, 2, {"1-0 01", "0-- 11", "--1 10", "0-- 01", "-1- 11"});
    WorkMeter meter = quietWorkMeter();
    sortByText(list, meter);
    const std::vector<std::string> sorted = {"--1 10", "-1- 11", "0-- 01", "0-- 11", "1-0 01"};
    EXPECT_EQ(sorted, cubeTexts(list));
}

// With one scratch passed to calls on lists large and small in turn, each
// call keeps exactly its list's largest cubes: every non-empty cube lies
// inside a survivor, no survivor inside another, and nothing else is kept.
TEST(KeepMaximalCubes, KeepsTheLargestCubesWithAScratchReusedAcrossLists)
{
    std::mt19937 random(20270103);
    MaximalScratch scratch;
    WorkMeter meter = quietWorkMeter();
    for (std::int32_t round = 0; round < 200; ++round) {
        const auto inputs = static_cast<std::int32_t>(1 + round % 40);
        const auto cubes = static_cast<std::int32_t>(round % 2 == 0 ? 60 : random() % 6);
        const CubeList given = randomCover(random, inputs, 3, cubes, 0.5);
        CubeList kept = given;
        keepMaximalCubes(kept, meter, scratch);
        SCOPED_TRACE(testing::Message() << "round " << round << ", cover:\n"
                                        << testing::PrintToString(cubeTexts(given)));
        const CubeShape& shape = given.shape;
        const std::size_t keptCount = cubeCount(kept);
        for (std::size_t a = 0; a < keptCount; ++a) {
            const std::uint64_t* cube = cubeAt(kept, a);
            ASSERT_TRUE(inputsNonEmpty(shape, cube) && outputsNonEmpty(shape, cube));
            for (std::size_t b = 0; b < keptCount; ++b) {
                ASSERT_TRUE(a == b || !cubeContains(shape, cubeAt(kept, b), cube));
            }
        }
        for (std::size_t index = 0; index < cubeCount(given); ++index) {
            const std::uint64_t* cube = cubeAt(given, index);
            if (!inputsNonEmpty(shape, cube) || !outputsNonEmpty(shape, cube)) {
                continue;
            }
            bool inside = false;
            for (std::size_t other = 0; other < keptCount && !inside; ++other) {
                inside = cubeContains(shape, cubeAt(kept, other), cube);
            }
            ASSERT_TRUE(inside);
        }
        CubeList fresh = given;
        keepMaximalCubes(fresh, meter);
        EXPECT_EQ(cubeTexts(fresh), cubeTexts(kept));
    }
}

} // namespace
