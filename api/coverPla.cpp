// The cover layer's function of a PLA's cover: ON and don't-care cubes read
// off the output parts, the primes from the cube engine.
//
// The types f and fd name their ON- and don't-care sets directly; the others
// and a phase of 0 need the complement, and this file takes them once the
// function by cubes of pla/cubeFunction.h is built.

#include "../cubes/cubePrimes.h"
#include "coverFunction.h"

namespace
{

// Whether cover names its ON- and don't-care sets without a complement.
bool namesItsSets(const pimgen::Cover& cover)
{
    const bool directType = cover.type == pimgen::PlaType::f || cover.type == pimgen::PlaType::fd;
    return directType && cover.phase.find('0') == std::string::npos;
}

// Appends cube's input part to list under every output whose character in
// cube is mark; nothing when it has none.
void appendUnder(const pimgen::Cube& cube, char mark, cubes::CubeList& list)
{
    if (cube.outputs.find(mark) == std::string::npos) {
        return;
    }
    std::uint64_t* words = cubes::appendInputUniverse(list);
    for (std::int32_t input = 0; input < list.shape.inputs; ++input) {
        const char text = cube.inputs[static_cast<std::size_t>(input)];
        if (text != '-') {
            cubes::setInputCode(words, input, text == '1' ? cubes::CODE_ONE : cubes::CODE_ZERO);
        }
    }
    for (std::int32_t output = 0; output < list.shape.outputs; ++output) {
        if (cube.outputs[static_cast<std::size_t>(output)] == mark) {
            cubes::addOutput(list.shape, words, output);
        }
    }
}

// Whether every cube of cover has one character per input and output.
bool cubesFit(const pimgen::Cover& cover)
{
    for (const pimgen::Cube& cube : cover.cubes) {
        if (cube.inputs.size() != static_cast<std::size_t>(cover.inputs) ||
            cube.outputs.size() != static_cast<std::size_t>(cover.outputs)) {
            return false;
        }
    }
    return true;
}

} // namespace

pimgen::Status coverProblemFrom(const pimgen::Cover& cover, std::int64_t maxPrimes,
                                WorkMeter& meter, CoverProblem& problem)
{
    if (cover.inputs < 0 || cover.inputs > COVER_MAX_INPUTS || cover.outputs < 0) {
        return pimgen::Status::variableCountOutOfRange;
    }
    if (!namesItsSets(cover) || !cubesFit(cover)) {
        return pimgen::Status::badArgument;
    }
    const cubes::CubeShape shape = cubes::makeCubeShape(cover.inputs, cover.outputs);
    problem.on.shape = shape;
    problem.dontCare.shape = shape;
    for (const pimgen::Cube& cube : cover.cubes) {
        appendUnder(cube, '1', problem.on);
        if (cover.type == pimgen::PlaType::fd) {
            appendUnder(cube, '-', problem.dontCare);
        }
    }
    cubes::CubeList onAndDontCare = problem.on;
    onAndDontCare.words.insert(onAndDontCare.words.end(), problem.dontCare.words.begin(),
                               problem.dontCare.words.end());
    if (!cubes::findCubePrimes(onAndDontCare, maxPrimes, meter, problem.primes)) {
        return pimgen::Status::limitReached;
    }
    return pimgen::Status::ok;
}
