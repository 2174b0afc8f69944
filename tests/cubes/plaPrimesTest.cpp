// The PLA calls against the oracles: random covers of every type, with
// phases, '~', repeated cubes and cubes that list nothing, read back from
// their text, turned into their sets (cubeFunctionFromCover, against the
// rules by points) and into their multi-output primes (findMultiOutputPrimes
// and the cube engine alone, against the brute force by points, the
// single-output reduction and the per-output primes).

#include "../../cubes/cubePrimes.h"
#include "../../pla/cubeFunction.h"
#include "../../reference/cubeOracles.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace
{

std::vector<std::string> textsOf(const std::vector<pimgen::Cube>& primes)
{
    std::vector<std::string> texts;
    for (const pimgen::Cube& prime : primes) {
        texts.push_back(prime.inputs + " " + prime.outputs);
    }
    return texts;
}

std::vector<std::string> enginePrimes(const cubes::CubeList& onAndDontCare)
{
    WorkMeter meter = quietWorkMeter();
    cubes::CubeList primes;
    EXPECT_TRUE(cubes::findCubePrimes(onAndDontCare, 0, meter, primes));
    return oracles::cubeTexts(primes);
}

// Points where two tables differ, "x: a b", for a readable failure.
std::vector<std::string> differences(const oracles::PointTable& a, const oracles::PointTable& b)
{
    std::vector<std::string> lines;
    for (std::size_t x = 0; x < a.size() && x < b.size(); ++x) {
        if (a[x] != b[x]) {
            lines.push_back(std::to_string(x) + ": " + std::to_string(a[x]) + " " +
                            std::to_string(b[x]));
        }
    }
    return lines;
}

// The sets of cubeFunctionFromCover against those by points; a DC point
// that is also ON counts as ON on both sides.
void expectSetsMatch(const pimgen::Cover& cover, const oracles::PointFunction& points)
{
    CubeFunction function;
    std::string message;
    WorkMeter meter = quietWorkMeter();
    ASSERT_EQ(points.consistent, cubeFunctionFromCover(cover, meter, function, message));
    if (!points.consistent) {
        EXPECT_FALSE(message.empty());
        return;
    }
    const oracles::PointTable on = oracles::pointsOfCover(function.on);
    EXPECT_EQ(std::vector<std::string>{}, differences(points.on, on)) << "ON";
    EXPECT_EQ(std::vector<std::string>{},
              differences(points.off, oracles::pointsOfCover(function.off)))
        << "OFF";
    oracles::PointTable dontCare = oracles::pointsOfCover(function.dontCare);
    oracles::PointTable expected = points.dontCare;
    for (std::size_t x = 0; x < dontCare.size(); ++x) {
        dontCare[x] &= ~on[x];
        expected[x] &= ~points.on[x];
    }
    EXPECT_EQ(std::vector<std::string>{}, differences(expected, dontCare)) << "DC";
}

TEST(PlaPrimes, EveryTypeAgreesWithTheOracles)
{
    std::mt19937 random(1988);
    for (std::int32_t round = 0; round < 400; ++round) {
        // Mostly small, so that the reduction's 2^(n + m) minterms stay few.
        const std::int32_t maxInputs = round % 4 == 0 ? 12 : 8;
        const pimgen::Cover drawn =
            oracles::randomPlaCover(random, maxInputs, round % 4 == 0 ? 3 : 6);
        const std::string text = oracles::plaTextOf(drawn);
        SCOPED_TRACE(text);
        // The reader refuses a point both ON and OFF; the calls do too, for
        // a cover that did not come through it.
        const oracles::PointFunction points = oracles::pointFunctionOf(drawn);
        pimgen::Cover cover;
        pimgen::PlaDiagnostics diagnostics;
        const pimgen::Status read =
            pimgen::readPlaText(text.data(), text.size(), cover, diagnostics);
        ASSERT_EQ(points.consistent ? pimgen::Status::ok : pimgen::Status::formatError, read)
            << diagnostics.error.text;
        if (read != pimgen::Status::ok) {
            cover = drawn;
        }
        expectSetsMatch(cover, points);

        std::vector<pimgen::Cube> found;
        const pimgen::Status status =
            pimgen::findMultiOutputPrimes(cover, pimgen::Options{}, found);
        if (!points.consistent) {
            EXPECT_EQ(pimgen::Status::formatError, status);
            EXPECT_TRUE(found.empty());
            continue;
        }
        ASSERT_EQ(pimgen::Status::ok, status);
        const oracles::PointTable onAndDontCare =
            oracles::unionOfPoints(points.on, points.dontCare);
        const std::vector<std::string> expected =
            oracles::primesByPoints(onAndDontCare, cover.inputs, cover.outputs);
        EXPECT_EQ(expected, textsOf(found)); // in the fixed order, too
        EXPECT_EQ(expected, oracles::primesByReduction(onAndDontCare, cover.inputs, cover.outputs));
        EXPECT_EQ(
            std::vector<std::string>{},
            oracles::perOutputFaults(textsOf(found), onAndDontCare, cover.inputs, cover.outputs));
        bool consistent = false;
        const cubes::CubeList byCubes = oracles::onAndDontCareOf(cover, consistent);
        EXPECT_EQ(onAndDontCare, oracles::pointsOfCover(byCubes));
        EXPECT_EQ(expected, enginePrimes(byCubes));
    }
}

} // namespace
