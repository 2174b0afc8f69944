#include "cubeSplit.h"

bool inputsMeet(const cubes::CubeShape& shape, const std::uint64_t* a, const std::uint64_t* b)
{
    for (std::int32_t word = 0; word < shape.inputWords; ++word) {
        const std::uint64_t both = a[word] & b[word];
        // An input whose pair lost both bits has no point in common.
        if (((both | both >> 1) & cubes::LOW_BITS) != cubes::LOW_BITS) {
            return false;
        }
    }
    return true;
}

bool inputsContain(const cubes::CubeShape& shape, const std::uint64_t* a, const std::uint64_t* b)
{
    for (std::int32_t word = 0; word < shape.inputWords; ++word) {
        if ((b[word] & ~a[word]) != 0) {
            return false;
        }
    }
    return true;
}

std::int32_t splitInputOf(const cubes::CubeList& list, const SplitPiece& piece)
{
    const cubes::CubeShape& shape = list.shape;
    std::vector<std::int32_t> binding(static_cast<std::size_t>(shape.inputs), 0);
    bool anyBinds = false;
    for (const std::int32_t index : piece.meeting) {
        const std::uint64_t* cube = cubes::cubeAt(list, static_cast<std::size_t>(index));
        if (inputsContain(shape, cube, piece.inputs.data())) {
            continue;
        }
        // A meeting cube that does not contain the piece binds an input
        // that the piece leaves free: the piece has both bits there.
        for (std::int32_t input = 0; input < shape.inputs; ++input) {
            if (cubes::inputCode(cube, input) != cubes::CODE_DASH &&
                cubes::inputCode(piece.inputs.data(), input) == cubes::CODE_DASH) {
                ++binding[static_cast<std::size_t>(input)];
                anyBinds = true;
            }
        }
    }
    if (!anyBinds) {
        return -1;
    }
    std::int32_t best = 0;
    for (std::int32_t input = 1; input < shape.inputs; ++input) {
        if (binding[static_cast<std::size_t>(input)] > binding[static_cast<std::size_t>(best)]) {
            best = input;
        }
    }
    return best;
}

void splitPiece(const cubes::CubeList& list, const SplitPiece& piece, std::int32_t input,
                SplitPiece& zero, SplitPiece& one)
{
    zero.inputs = piece.inputs;
    one.inputs = piece.inputs;
    cubes::setInputCode(zero.inputs.data(), input, cubes::CODE_ZERO);
    cubes::setInputCode(one.inputs.data(), input, cubes::CODE_ONE);
    zero.meeting.clear();
    one.meeting.clear();
    for (const std::int32_t index : piece.meeting) {
        const std::uint64_t code =
            cubes::inputCode(cubes::cubeAt(list, static_cast<std::size_t>(index)), input);
        if ((code & cubes::CODE_ZERO) != 0) {
            zero.meeting.push_back(index);
        }
        if ((code & cubes::CODE_ONE) != 0) {
            one.meeting.push_back(index);
        }
    }
}
