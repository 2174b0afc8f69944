// The plain containment of the prime checker (bench/plainContainment.h)
// against points up to 10 inputs, and against the library's
// cubes::coverContainsCube at 40 and 70 inputs, where a cube spans two or
// three words.

#include "../../bench/plainContainment.h"

#include "../../cubes/complement.h"
#include "../../reference/cubeOracles.h"

#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace
{

using cubes::CubeList;

// count random input cubes of shape (inputs, 1), each listed under output 0
// and none empty.
CubeList randomCover(std::mt19937& random, std::int32_t inputs, std::int32_t count,
                     double dashShare)
{
    const CubeList drawn = oracles::randomCubeList(random, inputs, 1, count, dashShare);
    CubeList cover;
    cover.shape = drawn.shape;
    for (std::size_t index = 0; index < cubes::cubeCount(drawn); ++index) {
        const std::uint64_t* cube = cubes::cubeAt(drawn, index);
        if (cubes::inputsNonEmpty(drawn.shape, cube)) {
            std::uint64_t* copy = cubes::appendInputUniverse(cover);
            std::copy(cube, cube + drawn.shape.words, copy);
            cubes::addOutput(cover.shape, copy, 0);
        }
    }
    return cover;
}

// A cube inside cover's cube index half of the time: that cube with a few
// of its free inputs bound, so that both answers come up often.
std::vector<std::uint64_t> queryCube(std::mt19937& random, const CubeList& cover,
                                     const CubeList& strangers, std::size_t index)
{
    const bool inside = index % 2 == 0 && cubes::cubeCount(cover) > 0;
    const CubeList& from = inside ? cover : strangers;
    const std::uint64_t* source = cubes::cubeAt(from, index % cubes::cubeCount(from));
    std::vector<std::uint64_t> cube(source, source + from.shape.words);
    std::uniform_int_distribution<std::int32_t> input(0, from.shape.inputs - 1);
    for (int step = 0; step < 3; ++step) {
        const std::int32_t at = input(random);
        if (cubes::inputCode(cube.data(), at) == cubes::CODE_DASH) {
            cubes::setInputCode(cube.data(), at,
                                step % 2 == 0 ? cubes::CODE_ZERO : cubes::CODE_ONE);
        }
    }
    cubes::addOutput(from.shape, cube.data(), 0);
    return cube;
}

TEST(PlainContainment, AgreesWithThePointsOfSmallCovers)
{
    std::mt19937 random(20270102);
    plainContainment::Scratch scratch;
    int inside = 0;
    int outside = 0;
    for (int round = 0; round < 400; ++round) {
        const std::int32_t inputs = 1 + round % 10;
        const CubeList cover = randomCover(random, inputs, 1 + round % 14, 0.6);
        const CubeList strangers = randomCover(random, inputs, 8, 0.5);
        const oracles::PointTable points = oracles::pointsOfCover(cover);
        for (std::size_t query = 0; query < 8 && cubes::cubeCount(strangers) > 0; ++query) {
            const std::vector<std::uint64_t> cube = queryCube(random, cover, strangers, query);
            const bool expected = oracles::cubeInsidePoints(
                points, inputs, oracles::inputTextOf(cover.shape, cube.data()), 1);
            SCOPED_TRACE(oracles::inputTextOf(cover.shape, cube.data()));
            ASSERT_EQ(expected, plainContainment::cubeInsideCover(cover, cube.data(), scratch));
            (expected ? inside : outside) += 1;
        }
    }
    EXPECT_GT(inside, 500);
    EXPECT_GT(outside, 500);
}

TEST(PlainContainment, AgreesWithTheLibraryAcrossWords)
{
    std::mt19937 random(47);
    plainContainment::Scratch scratch;
    int inside = 0;
    for (const std::int32_t inputs : {40, 70}) {
        for (int round = 0; round < 60; ++round) {
            // Few bound inputs a cube, so that the cubes meet and several
            // together hold a query more often than one alone.
            const CubeList cover = randomCover(random, inputs, 4 + round % 30, 0.93);
            const CubeList strangers = randomCover(random, inputs, 6, 0.95);
            for (std::size_t query = 0; query < 6; ++query) {
                const std::vector<std::uint64_t> cube = queryCube(random, cover, strangers, query);
                WorkMeter meter = quietWorkMeter();
                const bool expected = cubes::coverContainsCube(cover, cube.data(), meter);
                ASSERT_EQ(expected, plainContainment::cubeInsideCover(cover, cube.data(), scratch));
                inside += expected ? 1 : 0;
            }
        }
    }
    EXPECT_GT(inside, 100);
    EXPECT_LT(inside, 700);
}

TEST(PlainContainment, ChosenCubesAndNoInputs)
{
    // 0- and 1- together hold --; either alone does not.
    const CubeList cover =
        oracles::cubeListFromTexts(cubes::makeCubeShape(2, 1), {"0- 1", "1- 1", "11 1"});
    const CubeList whole = oracles::cubeListFromTexts(cover.shape, {"-- 1"});
    plainContainment::Scratch scratch;
    EXPECT_TRUE(
        plainContainment::cubeInsideChosen(cover, {0, 1}, cubes::cubeAt(whole, 0), scratch));
    EXPECT_FALSE(
        plainContainment::cubeInsideChosen(cover, {0, 2}, cubes::cubeAt(whole, 0), scratch));
    EXPECT_FALSE(plainContainment::cubeInsideChosen(cover, {}, cubes::cubeAt(whole, 0), scratch));
    // Without inputs a cube is the one point: inside any cover with a cube.
    const CubeList none = oracles::cubeListFromTexts(cubes::makeCubeShape(0, 1), {" 1"});
    const CubeList empty{none.shape, {}};
    EXPECT_TRUE(plainContainment::cubeInsideCover(none, cubes::cubeAt(none, 0), scratch));
    EXPECT_FALSE(plainContainment::cubeInsideCover(empty, cubes::cubeAt(none, 0), scratch));
}

} // namespace
