// The complement and the containment checks: against points up to 12
// inputs, and by the identities that tie a cover to its complement (they
// share no pair, together they are everything, the complement of the
// complement is the cover again) at 40, 130 and 200 inputs.

#include "../../cubes/complement.h"

#include "../../reference/cubeOracles.h"

#include <atomic>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace
{

using cubes::CubeList;

CubeList complementOf(const CubeList& cover)
{
    WorkMeter meter = quietWorkMeter();
    return cubes::complementCover(cover, meter);
}

bool contains(const CubeList& cover, const std::uint64_t* cube)
{
    WorkMeter meter = quietWorkMeter();
    return cubes::coverContainsCube(cover, cube, meter);
}

bool containsCover(const CubeList& cover, const CubeList& inner)
{
    WorkMeter meter = quietWorkMeter();
    return cubes::coverContainsCover(cover, inner, meter);
}

// The universe with every output: a cover holds it when it is a tautology.
CubeList universeWithAllOutputs(const cubes::CubeShape& shape)
{
    CubeList list;
    list.shape = shape;
    std::uint64_t* cube = cubes::appendInputUniverse(list);
    for (std::int32_t output = 0; output < shape.outputs; ++output) {
        cubes::addOutput(shape, cube, output);
    }
    return list;
}

// What a complement promises beyond its points: no empty cube, no two with
// the same input part.
void expectMergedAndNonEmpty(const CubeList& complement)
{
    std::set<std::string> inputParts;
    for (const std::string& text : oracles::cubeTexts(complement)) {
        const std::string inputs =
            text.substr(0, static_cast<std::size_t>(complement.shape.inputs));
        EXPECT_EQ(std::string::npos, inputs.find('?')) << text;
        EXPECT_NE(std::string::npos, text.find('1', inputs.size())) << text;
        EXPECT_TRUE(inputParts.insert(inputs).second) << "input part twice: " << text;
    }
}

// The outputs that a cube's text lists, as a point table's bits.
std::uint64_t outputMaskOf(const std::string& text, std::int32_t inputs)
{
    std::uint64_t mask = 0;
    for (std::size_t position = static_cast<std::size_t>(inputs) + 1; position < text.size();
         ++position) {
        mask |= static_cast<std::uint64_t>(text[position] == '1')
                << (position - static_cast<std::size_t>(inputs) - 1);
    }
    return mask;
}

struct FixedCase {
    const char* name;
    std::int32_t inputs;
    std::int32_t outputs;
    std::vector<std::string> cover;
    std::vector<std::string> complement; // as complementCover sorts them
};

// Small covers whose complement is known cube for cube. The complement
// comes sorted by its input words, so '0' (0b01) before '1' (0b10) before
// '-' (0b11), the last input the most significant.
const FixedCase fixedCases[] = {
    {"nothing: the universe under every output", 3, 2, {}, {"--- 11"}},
    {"the universe under one output", 2, 2, {"-- 10"}, {"-- 01"}},
    {"one cube: one cube per literal", 3, 1, {"1-0 1"}, {"--1 1", "0-- 1"}},
    {"empty cubes count for nothing", 2, 1, {"?1 1", "11 0"}, {"-- 1"}},
    {"no input: covered or not", 0, 3, {" 101"}, {" 010"}},
    {"no output: nothing to complement", 2, 0, {"01 "}, {}},
    {"equal complements share one cube", 2, 3, {"1- 110", "-1 001"}, {"-0 001", "0- 110"}},
    {"x + x' is everything", 1, 1, {"0 1", "1 1"}, {}},
};

TEST(ComplementCover, GivesTheKnownCubesOfSmallCovers)
{
    for (const FixedCase& row : fixedCases) {
        SCOPED_TRACE(row.name);
        const cubes::CubeShape shape = cubes::makeCubeShape(row.inputs, row.outputs);
        const CubeList complement = complementOf(oracles::cubeListFromTexts(shape, row.cover));
        EXPECT_EQ(row.complement, oracles::cubeTexts(complement));
    }
}

TEST(ComplementCover, MatchesPointsOnRandomCovers)
{
    std::mt19937 random(20270102);
    for (std::int32_t round = 0; round < 600; ++round) {
        const std::int32_t inputs = round % 13;
        const std::int32_t outputs = 1 + round % 6;
        const std::int32_t count = std::uniform_int_distribution<std::int32_t>(0, 40)(random);
        const double dashShare = std::uniform_real_distribution<double>(0.1, 0.9)(random);
        const CubeList cover = oracles::randomCubeList(random, inputs, outputs, count, dashShare);
        SCOPED_TRACE(testing::Message() << "round " << round << ", " << inputs << " inputs, "
                                        << outputs << " outputs, " << count << " cubes");
        const CubeList complement = complementOf(cover);
        ASSERT_EQ(oracles::complementOfPoints(oracles::pointsOfCover(cover), outputs),
                  oracles::pointsOfCover(complement));
        expectMergedAndNonEmpty(complement);
    }
}

// Cubes of about literals literals over many inputs. The complement of
// such cubes grows about as literals to the power of the cubes that share
// no input: a dozen cubes make thousands.
CubeList wideCover(std::mt19937& random, std::int32_t inputs, std::int32_t outputs,
                   std::int32_t count, double literals)
{
    const double dashShare = 1.0 - literals / inputs;
    return oracles::randomCubeList(random, inputs, outputs, count, dashShare);
}

// Whether a cube of a and one of b share a (point, output) pair.
bool shareAPair(const CubeList& a, const CubeList& b)
{
    std::vector<std::uint64_t> both(static_cast<std::size_t>(a.shape.words));
    for (std::size_t i = 0; i < cubes::cubeCount(a); ++i) {
        for (std::size_t k = 0; k < cubes::cubeCount(b); ++k) {
            for (std::int32_t word = 0; word < a.shape.words; ++word) {
                both[static_cast<std::size_t>(word)] =
                    cubes::cubeAt(a, i)[word] & cubes::cubeAt(b, k)[word];
            }
            if (cubes::inputsNonEmpty(a.shape, both.data()) &&
                cubes::outputsNonEmpty(a.shape, both.data())) {
                return true;
            }
        }
    }
    return false;
}

TEST(ComplementCover, KeepsTheIdentitiesOfWideCovers)
{
    struct WideCase {
        std::int32_t inputs;
        std::int32_t outputs;
        std::int32_t cubes;
        double literals;
    };
    const WideCase wideCases[] = {
        {40, 3, 16, 5.0}, {64, 1, 12, 5.0}, {130, 4, 9, 4.0}, {200, 2, 9, 4.0}, {130, 70, 7, 4.0}};
    std::mt19937 random(130);
    for (const WideCase& row : wideCases) {
        for (std::int32_t round = 0; round < 2; ++round) {
            SCOPED_TRACE(testing::Message() << row.inputs << " inputs, " << row.outputs
                                            << " outputs, round " << round);
            const CubeList cover =
                wideCover(random, row.inputs, row.outputs, row.cubes, row.literals);
            const CubeList complement = complementOf(cover);
            EXPECT_FALSE(shareAPair(cover, complement));
            CubeList both = cover;
            both.words.insert(both.words.end(), complement.words.begin(), complement.words.end());
            EXPECT_TRUE(contains(both, universeWithAllOutputs(cover.shape).words.data()));
            const CubeList again = complementOf(complement);
            EXPECT_TRUE(containsCover(cover, again));
            EXPECT_TRUE(containsCover(again, cover));
            expectMergedAndNonEmpty(complement);
        }
    }
}

// x_0 + x_1 + ... over many inputs splits once per input, each level a
// cube fewer: the complement is the one cube of every x_i', and the cover
// with it is a tautology.
TEST(ComplementCover, WalksASplitAsDeepAsTheInputs)
{
    const std::int32_t inputs = 600;
    CubeList cover;
    cover.shape = cubes::makeCubeShape(inputs, 1);
    const std::string allZero(static_cast<std::size_t>(inputs), '0');
    for (std::int32_t input = 0; input < inputs; ++input) {
        std::uint64_t* cube = cubes::appendInputUniverse(cover);
        cubes::setInputCode(cube, input, cubes::CODE_ONE);
        cubes::addOutput(cover.shape, cube, 0);
    }
    const CubeList complement = complementOf(cover);
    EXPECT_EQ(std::vector<std::string>{allZero + " 1"}, oracles::cubeTexts(complement));
    CubeList both = cover;
    both.words.insert(both.words.end(), complement.words.begin(), complement.words.end());
    EXPECT_TRUE(contains(both, universeWithAllOutputs(cover.shape).words.data()));
    EXPECT_FALSE(contains(cover, universeWithAllOutputs(cover.shape).words.data()));
}

TEST(ComplementCover, StopsWhenCancelled)
{
    std::mt19937 random(7);
    const CubeList cover = wideCover(random, 130, 4, 40, 5.0);
    const std::atomic<bool> cancel{true};
    WorkMeter meter = makeWorkMeter(&cancel, nullptr);
    EXPECT_THROW(cubes::complementCover(cover, meter), GenerationCancelled);
    const CubeList universe = universeWithAllOutputs(cover.shape);
    WorkMeter second = makeWorkMeter(&cancel, nullptr);
    const auto checkOften = [&]() {
        for (std::int32_t round = 0; round < 1000; ++round) {
            cubes::coverContainsCube(cover, universe.words.data(), second);
        }
    };
    EXPECT_THROW(checkOften(), GenerationCancelled);
}

TEST(CoverContains, MatchesPointsOnRandomCubes)
{
    std::mt19937 random(12);
    for (std::int32_t round = 0; round < 300; ++round) {
        const std::int32_t inputs = round % 11;
        const std::int32_t outputs = 1 + round % 4;
        const double dashShare = std::uniform_real_distribution<double>(0.2, 0.9)(random);
        const CubeList cover =
            oracles::randomCubeList(random, inputs, outputs, 3 + round % 30, dashShare);
        // Cubes with more dashes than the cover's are seldom inside; the
        // cover's own cubes, cut, often are.
        CubeList probes = oracles::randomCubeList(random, inputs, outputs, 20, 0.5);
        probes.words.insert(probes.words.end(), cover.words.begin(), cover.words.end());
        const oracles::PointTable points = oracles::pointsOfCover(cover);
        bool allInside = true;
        for (const std::string& probe : oracles::cubeTexts(probes)) {
            SCOPED_TRACE(testing::Message() << "round " << round << ", probe " << probe);
            const CubeList one = oracles::cubeListFromTexts(cover.shape, {probe});
            const bool inside =
                oracles::cubeInsidePoints(points, inputs, probe, outputMaskOf(probe, inputs));
            EXPECT_EQ(inside, contains(cover, one.words.data()));
            allInside = allInside && inside;
        }
        EXPECT_EQ(allInside, containsCover(cover, probes));
        EXPECT_TRUE(containsCover(cover, cover));
    }
}

TEST(CoverContains, TakesEmptyCubesAndCoversAtTheEdges)
{
    const cubes::CubeShape shape = cubes::makeCubeShape(3, 2);
    const CubeList empty = oracles::cubeListFromTexts(shape, {});
    const CubeList emptyCubes = oracles::cubeListFromTexts(shape, {"1?0 11", "101 00"});
    EXPECT_TRUE(containsCover(empty, emptyCubes));
    EXPECT_FALSE(contains(empty, oracles::cubeListFromTexts(shape, {"101 01"}).words.data()));
    // x y + x' + y' is a tautology with no universe cube.
    const CubeList tautology = oracles::cubeListFromTexts(shape, {"11- 11", "0-- 11", "-0- 11"});
    EXPECT_TRUE(contains(tautology, universeWithAllOutputs(shape).words.data()));
    const CubeList noInput = oracles::cubeListFromTexts(cubes::makeCubeShape(0, 2), {" 10"});
    EXPECT_TRUE(contains(noInput, oracles::cubeListFromTexts(noInput.shape, {" 10"}).words.data()));
    EXPECT_FALSE(
        contains(noInput, oracles::cubeListFromTexts(noInput.shape, {" 11"}).words.data()));
}

} // namespace
