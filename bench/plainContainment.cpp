#include "plainContainment.h"

#include <cstddef>

namespace plainContainment
{
namespace
{

using cubes::LOW_BITS;

// Both bits of every pair of word that is bound (0 or 1, not -). The
// padding past the last input is - and never bound.
std::uint64_t boundPairsOf(std::uint64_t word)
{
    const std::uint64_t bound = ~(word & word >> 1) & LOW_BITS;
    return bound | bound << 1;
}

// Whether the cube of width words at stack[at] is free in every input.
bool isUniverse(const std::vector<std::uint64_t>& stack, std::size_t at, std::int32_t width)
{
    for (std::int32_t word = 0; word < width; ++word) {
        if (stack[at + static_cast<std::size_t>(word)] != ~std::uint64_t{0}) {
            return false;
        }
    }
    return true;
}

// Where to split: the word and the low bit of the pair of an input that
// the cubes at stack[first, end) bind both ways. None (bit 0) when the
// cubes are unate in every input.
struct Split {
    std::int32_t word = 0;
    std::uint64_t lowBit = 0;
};

Split binateInput(const std::vector<std::uint64_t>& stack, std::size_t first, std::int32_t width)
{
    const auto step = static_cast<std::size_t>(width);
    for (std::int32_t word = 0; word < width; ++word) {
        std::uint64_t someZero = 0; // low bit of a pair that some cube binds to 0 (0b01)
        std::uint64_t someOne = 0;  // likewise to 1 (0b10)
        for (std::size_t at = first + static_cast<std::size_t>(word); at < stack.size();
             at += step) {
            const std::uint64_t w = stack[at];
            someZero |= w & ~(w >> 1) & LOW_BITS;
            someOne |= (w >> 1) & ~w & LOW_BITS;
        }
        const std::uint64_t binate = someZero & someOne;
        if (binate != 0) {
            return Split{word, binate & (~binate + 1)};
        }
    }
    return Split{};
}

// Appends to stack the cubes of stack[first, end) that hold the half of
// the split input whose bit is halfBit, that input freed in each.
void appendHalf(std::vector<std::uint64_t>& stack, std::size_t first, std::size_t end,
                std::int32_t width, Split split, std::uint64_t halfBit)
{
    const auto step = static_cast<std::size_t>(width);
    const std::uint64_t pair = split.lowBit | split.lowBit << 1;
    for (std::size_t at = first; at < end; at += step) {
        if ((stack[at + static_cast<std::size_t>(split.word)] & halfBit) == 0) {
            continue;
        }
        for (std::int32_t word = 0; word < width; ++word) {
            const std::uint64_t value = stack[at + static_cast<std::size_t>(word)];
            stack.push_back(word == split.word ? value | pair : value);
        }
    }
}

// Whether the cubes at stack[first, end of stack) cover every point.
// A cover unate in every input does exactly when it holds the universe;
// else both halves of a binate input must be covered.
bool coversEverything(std::vector<std::uint64_t>& stack, std::size_t first, std::int32_t width)
{
    const std::size_t end = stack.size();
    if (first == end) {
        return false;
    }
    for (std::size_t at = first; at < end; at += static_cast<std::size_t>(width)) {
        if (isUniverse(stack, at, width)) {
            return true;
        }
    }
    const Split split = binateInput(stack, first, width);
    if (split.lowBit == 0) {
        return false;
    }
    for (const std::uint64_t halfBit : {split.lowBit, split.lowBit << 1}) {
        appendHalf(stack, first, end, width, split, halfBit);
        const bool covered = coversEverything(stack, end, width);
        stack.resize(end);
        if (!covered) {
            return false;
        }
    }
    return true;
}

// Appends the cofactor of cover's cube at index by cube, when they meet.
void appendCofactor(const cubes::CubeList& cover, std::size_t index, const std::uint64_t* cube,
                    std::vector<std::uint64_t>& stack)
{
    const std::int32_t width = cover.shape.inputWords;
    const std::uint64_t* other = cubes::cubeAt(cover, index);
    if (!inputsMeet(width, other, cube)) {
        return;
    }
    for (std::int32_t word = 0; word < width; ++word) {
        stack.push_back(other[word] | boundPairsOf(cube[word]));
    }
}

} // namespace

bool inputsContain(std::int32_t inputWords, const std::uint64_t* a, const std::uint64_t* b)
{
    for (std::int32_t word = 0; word < inputWords; ++word) {
        if ((b[word] & ~a[word]) != 0) {
            return false;
        }
    }
    return true;
}

bool inputsMeet(std::int32_t inputWords, const std::uint64_t* a, const std::uint64_t* b)
{
    for (std::int32_t word = 0; word < inputWords; ++word) {
        const std::uint64_t w = a[word] & b[word];
        if (((w | w >> 1) & LOW_BITS) != LOW_BITS) {
            return false;
        }
    }
    return true;
}

bool cubeInsideCover(const cubes::CubeList& cover, const std::uint64_t* cube, Scratch& scratch)
{
    if (cover.shape.inputWords == 0) {
        return cubes::cubeCount(cover) > 0; // no input: any cube is the one point
    }
    scratch.stack.clear();
    for (std::size_t index = 0; index < cubes::cubeCount(cover); ++index) {
        appendCofactor(cover, index, cube, scratch.stack);
    }
    return coversEverything(scratch.stack, 0, cover.shape.inputWords);
}

bool cubeInsideChosen(const cubes::CubeList& cover, const std::vector<std::uint32_t>& chosen,
                      const std::uint64_t* cube, Scratch& scratch)
{
    if (cover.shape.inputWords == 0) {
        return !chosen.empty(); // no input: any cube is the one point
    }
    scratch.stack.clear();
    for (const std::uint32_t index : chosen) {
        appendCofactor(cover, index, cube, scratch.stack);
    }
    return coversEverything(scratch.stack, 0, cover.shape.inputWords);
}

} // namespace plainContainment
