// libFuzzer target of the PLA layer: arbitrary bytes are read as a PLA
// file (pimgen::readPlaText). Every input is read from memory and from a
// stream, and both reads must agree; a read that fails says why; a cover
// that reads is written with plaText and must read back to itself. A cover
// small enough for points then goes through every call of the layer, each
// against its oracle by points:
//   - the cover's sets by cubes (cubeFunctionFromCover) against the rules by
//     points, the reader having refused every point both ON and OFF;
//   - the multi-output primes (findMultiOutputPrimes) against the brute
//     force by points, the point-by-point reading of the cover and the
//     single-output reduction, in the fixed order, and a limit one below
//     their count stops the call;
//   - the complement of the cubes listed under each output against the
//     points, and the containment checks on those cubes, their complement
//     and the primes.
// A broken invariant prints what differs and aborts, which the fuzzer
// reports.

#include "../cubes/complement.h"
#include "../pla/cubeFunction.h"
#include "../reference/cubeOracles.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <pimgen/pla.hpp>
#include <string>
#include <vector>

namespace
{

// The oracles look at 3^n cubes and the reduction at 2^(n + m) minterms:
// at most about 60000 and 16384 here, a few milliseconds under the
// sanitizers.
constexpr std::int32_t MOST_INPUTS = 10;
constexpr std::int32_t MOST_OUTPUTS = 4;
// The complement's cubes are checked against the cover pair by pair.
constexpr std::size_t MOST_CUBES = 40;

void fail(const char* what, const std::string& detail)
{
    std::fprintf(stderr, "plaFuzz: %s\n%s\n", what, detail.c_str());
    std::abort();
}

void require(bool holds, const char* what)
{
    if (!holds) {
        fail(what, "");
    }
}

std::string joinedLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

void expectSameTexts(const char* what, const std::vector<std::string>& expected,
                     const std::vector<std::string>& found)
{
    if (expected != found) {
        fail(what, "expected:\n" + joinedLines(expected) + "found:\n" + joinedLines(found));
    }
}

void expectSamePoints(const char* what, const oracles::PointTable& expected,
                      const oracles::PointTable& found)
{
    for (std::size_t x = 0; x < expected.size(); ++x) {
        if (expected[x] != found[x]) {
            fail(what, "point " + std::to_string(x) + ": expected " + std::to_string(expected[x]) +
                           ", found " + std::to_string(found[x]));
        }
    }
}

// The cover on one line, to compare two reads.
std::string summaryOf(const pimgen::Cover& cover)
{
    std::string text = std::to_string(cover.inputs) + " " + std::to_string(cover.outputs) + " " +
                       std::to_string(static_cast<int>(cover.type)) + " " + cover.phase;
    for (const std::string& name : cover.inputNames) {
        text += " i:" + name;
    }
    for (const std::string& name : cover.outputNames) {
        text += " o:" + name;
    }
    for (const pimgen::Cube& cube : cover.cubes) {
        text += " | " + cube.inputs + " " + cube.outputs;
    }
    return text;
}

// The read from a stream over the same bytes must agree with the one from
// memory.
void checkStreamRead(const std::uint8_t* data, std::size_t size, pimgen::Status status,
                     const pimgen::Cover& cover)
{
    std::FILE* const stream = std::tmpfile();
    if (stream == nullptr) {
        return;
    }
    std::fwrite(data, 1, size, stream);
    std::rewind(stream);
    pimgen::Cover read;
    pimgen::PlaDiagnostics diagnostics;
    const pimgen::Status streamStatus = pimgen::readPlaStream(stream, read, diagnostics);
    std::fclose(stream);
    require(streamStatus == status, "a stream reads as memory does");
    require(summaryOf(read) == summaryOf(cover), "a stream gives the same cover");
}

// The cover written with plaText must read back to itself.
void checkWrittenCover(const pimgen::Cover& cover)
{
    std::string text;
    pimgen::plaText(cover, text);
    pimgen::Cover back;
    pimgen::PlaDiagnostics diagnostics;
    require(pimgen::readPlaText(text.data(), text.size(), back, diagnostics) ==
                    pimgen::Status::ok &&
                summaryOf(back) == summaryOf(cover),
            "plaText reads back to the same cover");
}

// The sets of the library's conversion against the rules by points; a DC
// point that is also ON counts as ON on both sides.
void checkSets(const pimgen::Cover& cover, const oracles::PointFunction& points)
{
    CubeFunction function;
    std::string message;
    WorkMeter meter = quietWorkMeter();
    if (!cubeFunctionFromCover(cover, meter, function, message)) {
        fail("cubeFunctionFromCover refused a cover the reader took", message);
    }
    const oracles::PointTable on = oracles::pointsOfCover(function.on);
    expectSamePoints("ON-set", points.on, on);
    expectSamePoints("OFF-set", points.off, oracles::pointsOfCover(function.off));
    oracles::PointTable dontCare = oracles::pointsOfCover(function.dontCare);
    oracles::PointTable expected = points.dontCare;
    for (std::size_t x = 0; x < dontCare.size(); ++x) {
        dontCare[x] &= ~on[x];
        expected[x] &= ~points.on[x];
    }
    expectSamePoints("don't-care set", expected, dontCare);
}

std::vector<std::string> textsOf(const std::vector<pimgen::Cube>& primes)
{
    std::vector<std::string> texts;
    for (const pimgen::Cube& prime : primes) {
        texts.push_back(prime.inputs + " " + prime.outputs);
    }
    return texts;
}

// The primes of the call against the oracles, and the limit just below
// their count; returns them as cubes.
cubes::CubeList checkPrimes(const pimgen::Cover& cover, const oracles::PointTable& onAndDontCare)
{
    std::vector<pimgen::Cube> found;
    const pimgen::Status status = pimgen::findMultiOutputPrimes(cover, pimgen::Options{}, found);
    if (status != pimgen::Status::ok) {
        fail("findMultiOutputPrimes failed", pimgen::statusText(status));
    }
    const std::vector<std::string> expected =
        oracles::primesByPoints(onAndDontCare, cover.inputs, cover.outputs);
    expectSameTexts("primes against the brute force", expected, textsOf(found));
    expectSameTexts("the point-by-point reading against the brute force", expected,
                    oracles::primesByPoints(cover));
    expectSameTexts("the reduction against the brute force", expected,
                    oracles::primesByReduction(onAndDontCare, cover.inputs, cover.outputs));
    if (found.size() > 1) {
        pimgen::Options options;
        options.maxPrimes = static_cast<std::int64_t>(found.size()) - 1;
        std::vector<pimgen::Cube> limited;
        require(pimgen::findMultiOutputPrimes(cover, options, limited) ==
                        pimgen::Status::limitReached &&
                    limited.empty(),
                "a limit below the count stops the call");
    }
    return oracles::cubeListFromTexts(cubes::makeCubeShape(cover.inputs, cover.outputs),
                                      textsOf(found));
}

// The complement of list against points; every cube of list is inside it,
// no cube of its complement is, and, when it is given, every cube of
// inside is.
void checkComplement(const cubes::CubeList& list, const cubes::CubeList& inside)
{
    WorkMeter meter = quietWorkMeter();
    const cubes::CubeList complement = cubes::complementCover(list, meter);
    const oracles::PointTable points = oracles::pointsOfCover(list);
    expectSamePoints("complement", oracles::complementOfPoints(points, list.shape.outputs),
                     oracles::pointsOfCover(complement));
    if (!cubes::coverContainsCover(list, list, meter)) {
        fail("a cover does not contain itself", joinedLines(oracles::cubeTexts(list)));
    }
    for (std::size_t index = 0; index < cubes::cubeCount(complement); ++index) {
        if (cubes::coverContainsCube(list, cubes::cubeAt(complement, index), meter)) {
            fail("a cover contains a cube of its complement",
                 oracles::cubeText(list.shape, cubes::cubeAt(complement, index)));
        }
    }
    if (!cubes::coverContainsCover(list, inside, meter)) {
        fail("ON u DC does not contain its primes", joinedLines(oracles::cubeTexts(inside)));
    }
}

void checkSmallCover(const pimgen::Cover& cover)
{
    const oracles::PointFunction points = oracles::pointFunctionOf(cover);
    if (!points.consistent) {
        fail("the reader took a point both ON and OFF", oracles::plaTextOf(cover));
    }
    checkSets(cover, points);
    const oracles::PointTable onAndDontCare = oracles::unionOfPoints(points.on, points.dontCare);
    const cubes::CubeList primes = checkPrimes(cover, onAndDontCare);
    bool consistent = false;
    const cubes::CubeList byCubes = oracles::onAndDontCareOf(cover, consistent);
    expectSamePoints("ON u DC by cubes", onAndDontCare, oracles::pointsOfCover(byCubes));
    checkComplement(byCubes, primes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    pimgen::Cover cover;
    pimgen::PlaDiagnostics diagnostics;
    const char* bytes = reinterpret_cast<const char*>(data);
    const pimgen::Status status = pimgen::readPlaText(bytes, size, cover, diagnostics);
    checkStreamRead(data, size, status, cover);
    if (status != pimgen::Status::ok) {
        require(cover.cubes.empty() && !diagnostics.error.text.empty(), "a failure says why");
        return 0;
    }
    checkWrittenCover(cover);
    if (cover.inputs <= MOST_INPUTS && cover.outputs <= MOST_OUTPUTS &&
        cover.cubes.size() <= MOST_CUBES) {
        checkSmallCover(cover);
    }
    return 0;
}
