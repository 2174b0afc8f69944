/*
 * Tests how the input parts of cubes relate and cuts a piece of a cube in two, with whole-word
 * operations on two bits per input. splitInputOf names an input to cut on, then splitPiece makes
 * both halves and passes on the indices of the cubes that still meet each. The meeting list must
 * hold only cubes that meet the piece, since splitInputOf reads each bit a cube lacks as a
 * binding.
 */
#include "cubeSplit.h"

#include "../primes/wordBits.h"

std::int32_t lowestBitIndex(std::uint64_t word)
{
    return static_cast<std::int32_t>(lowestBitPosition(word));
}

bool inputsMeet(const cubes::CubeShape& shape, const std::uint64_t* a, const std::uint64_t* b)
{
    for (std::int32_t word = 0; word < shape.inputWords; ++word) {
        // Unused pairs of the last word need a common bit in a and b too, or the test below fails.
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

std::int32_t splitInputOf(const cubes::CubeList& list, const SplitPiece& piece,
                          std::vector<std::int32_t>& binding)
{
    const cubes::CubeShape& shape = list.shape;
    binding.assign(static_cast<std::size_t>(shape.inputs), 0);
    bool anyBinds = false;
    for (const std::int32_t index : piece.meeting) {
        const std::uint64_t* cube = cubes::cubeAt(list, static_cast<std::size_t>(index));
        for (std::int32_t word = 0; word < shape.inputWords; ++word) {
            // A bit of the piece that the cube lacks: as they meet, the
            // piece is - there and the cube 0 or 1, one bit per such input.
            std::uint64_t lacking = piece.inputs[static_cast<std::size_t>(word)] & ~cube[word];
            anyBinds = anyBinds || lacking != 0;
            for (; lacking != 0; lacking &= lacking - 1) {
                const std::int32_t bit = lowestBitIndex(lacking);
                // Two bits make an input, so bit 5 of word 0 counts for input 2.
                ++binding[static_cast<std::size_t>(word * cubes::INPUTS_PER_WORD + bit / 2)];
            }
        }
    }
    if (!anyBinds) {
        return -1;
    }
    std::int32_t best = 0;
    for (std::int32_t input = 1; input < shape.inputs; ++input) {
        // A tie keeps the lowest input: counts 2, 3, 3 give input 1.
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
    // Neither half may be piece itself, as this would empty the list read below.
    zero.meeting.clear();
    one.meeting.clear();
    zero.meeting.reserve(piece.meeting.size());
    one.meeting.reserve(piece.meeting.size());
    for (const std::int32_t index : piece.meeting) {
        // Only this input changed, so its code alone decides; a free one puts the cube in both
        // halves.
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
