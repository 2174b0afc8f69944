// The check of a cover against its function, by cubes: a cube lies inside a
// union of cubes when splitting it against them leaves no piece that meets
// none of them.

#include "coverProblem.h"
#include "cubeSplit.h"

namespace
{

// The input parts of the cubes of list listed under output, as a list of
// their own (its output part empty).
cubes::CubeList cubesOfOutput(const cubes::CubeList& list, std::int32_t output)
{
    const cubes::CubeShape& shape = list.shape;
    cubes::CubeList picked;
    picked.shape = shape;
    const std::size_t count = cubes::cubeCount(list);
    for (std::size_t index = 0; index < count; ++index) {
        const std::uint64_t* cube = cubes::cubeAt(list, index);
        if (cubes::hasOutput(shape, cube, output)) {
            std::uint64_t* copy = cubes::appendInputUniverse(picked);
            std::copy(cube, cube + shape.inputWords, copy);
        }
    }
    return picked;
}

// Whether every point of the input part of cube lies in some cube of union.
bool insideUnion(const cubes::CubeList& unionCubes, const std::uint64_t* cube, WorkMeter& meter)
{
    const cubes::CubeShape& shape = unionCubes.shape;
    SplitPiece first;
    first.inputs.assign(cube, cube + shape.inputWords);
    const std::size_t count = cubes::cubeCount(unionCubes);
    for (std::size_t index = 0; index < count; ++index) {
        if (inputsMeet(shape, cubes::cubeAt(unionCubes, index), cube)) {
            first.meeting.push_back(static_cast<std::int32_t>(index));
        }
    }
    std::vector<SplitPiece> pending;
    std::vector<std::int32_t> binding;
    pending.push_back(std::move(first));
    while (!pending.empty()) {
        SplitPiece piece = std::move(pending.back());
        pending.pop_back();
        tickMeter(meter, static_cast<std::int64_t>(piece.meeting.size()) + 1);
        if (piece.meeting.empty()) {
            return false;
        }
        bool contained = false;
        for (const std::int32_t index : piece.meeting) {
            const std::uint64_t* other = cubes::cubeAt(unionCubes, static_cast<std::size_t>(index));
            contained = contained || inputsContain(shape, other, piece.inputs.data());
        }
        if (contained) {
            continue;
        }
        SplitPiece zero;
        SplitPiece one;
        splitPiece(unionCubes, piece, splitInputOf(unionCubes, piece, binding), zero, one);
        pending.push_back(std::move(zero));
        pending.push_back(std::move(one));
    }
    return true;
}

// Whether every cube of cubesOf listed under output lies inside union.
// Fills problem with what when one does not.
bool allInside(const cubes::CubeList& cubesOf, std::int32_t output,
               const cubes::CubeList& unionCubes, WorkMeter& meter, const char* what,
               std::string& problem)
{
    const cubes::CubeShape& shape = cubesOf.shape;
    const std::size_t count = cubes::cubeCount(cubesOf);
    for (std::size_t index = 0; index < count; ++index) {
        const std::uint64_t* cube = cubes::cubeAt(cubesOf, index);
        if (!cubes::hasOutput(shape, cube, output) || !cubes::inputsNonEmpty(shape, cube)) {
            continue;
        }
        if (!insideUnion(unionCubes, cube, meter)) {
            problem = std::string(what) + " " + std::to_string(index + 1) + " under output " +
                      std::to_string(output + 1);
            return false;
        }
    }
    return true;
}

} // namespace

bool coverIsCorrect(const cubes::CubeList& on, const cubes::CubeList& dontCare,
                    const cubes::CubeList& chosen, WorkMeter& meter, std::string& problem)
{
    for (std::int32_t output = 0; output < on.shape.outputs; ++output) {
        cubes::CubeList allowed = cubesOfOutput(on, output);
        const cubes::CubeList free = cubesOfOutput(dontCare, output);
        allowed.words.insert(allowed.words.end(), free.words.begin(), free.words.end());
        if (!allInside(chosen, output, allowed, meter,
                       "the cover checked wrong: it reaches outside ON and DC with cube",
                       problem)) {
            return false;
        }
        cubes::CubeList covering = cubesOfOutput(chosen, output);
        covering.words.insert(covering.words.end(), free.words.begin(), free.words.end());
        if (!allInside(on, output, covering, meter,
                       "the cover checked wrong: it leaves points uncovered in ON cube", problem)) {
            return false;
        }
    }
    return true;
}
