#include "coverOps.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace cubes
{
namespace
{

// Set bits of word, a word at a time (no builtins: every compiler we ship).
std::uint32_t bitCount(std::uint64_t word)
{
    word = word - ((word >> 1) & 0x5555'5555'5555'5555u);
    word = (word & 0x3333'3333'3333'3333u) + ((word >> 2) & 0x3333'3333'3333'3333u);
    word = (word + (word >> 4)) & 0x0F0F'0F0F'0F0F'0F0Fu;
    return static_cast<std::uint32_t>((word * 0x0101'0101'0101'0101u) >> 56);
}

// A cube's size: its set bits. A cube that contains another has at least as
// many, so a cube can only be inside cubes of its size or larger.
std::uint32_t cubeBits(const CubeShape& shape, const std::uint64_t* cube)
{
    std::uint32_t bits = 0;
    for (std::int32_t word = 0; word < shape.words; ++word) {
        bits += bitCount(cube[word]);
    }
    return bits;
}

bool cubeNonEmpty(const CubeShape& shape, const std::uint64_t* cube)
{
    return inputsNonEmpty(shape, cube) && outputsNonEmpty(shape, cube);
}

// Reverses the order of the 32 two-bit pairs of word: input 0 (the first in
// the text) moves to the top pair, where it decides a comparison first.
std::uint64_t reversePairs(std::uint64_t word)
{
    word = ((word >> 2) & 0x3333'3333'3333'3333u) | ((word & 0x3333'3333'3333'3333u) << 2);
    word = ((word >> 4) & 0x0F0F'0F0F'0F0F'0F0Fu) | ((word & 0x0F0F'0F0F'0F0F'0F0Fu) << 4);
    word = ((word >> 8) & 0x00FF'00FF'00FF'00FFu) | ((word & 0x00FF'00FF'00FF'00FFu) << 8);
    word = ((word >> 16) & 0x0000'FFFF'0000'FFFFu) | ((word & 0x0000'FFFF'0000'FFFFu) << 16);
    return (word >> 32) | (word << 32);
}

// Reverses the 64 bits of word: output 0 moves to the top bit.
std::uint64_t reverseBits(std::uint64_t word)
{
    word = ((word >> 1) & 0x5555'5555'5555'5555u) | ((word & 0x5555'5555'5555'5555u) << 1);
    return reversePairs(word);
}

// A word whose unsigned order is the text order of the inputs in it: a -
// (0b11) becomes 0b00 and sorts before a 0 (0b01), which sorts before a 1
// (0b10); padding becomes 0b00 in every cube alike.
std::uint64_t inputKey(std::uint64_t word)
{
    const std::uint64_t dashes = word & (word >> 1) & LOW_BITS;
    return reversePairs(word & ~(dashes | dashes << 1));
}

} // namespace

void keepMaximalCubes(CubeList& list, WorkMeter& meter)
{
    MaximalScratch scratch;
    keepMaximalCubes(list, meter, scratch);
}

void keepMaximalCubes(CubeList& list, WorkMeter& meter, MaximalScratch& scratch)
{
    const CubeShape& shape = list.shape;
    const std::size_t count = cubeCount(list);
    const auto words = static_cast<std::size_t>(shape.words);
    std::vector<std::uint32_t>& bits = scratch.bits;
    std::vector<std::uint32_t>& order = scratch.order;
    bits.resize(count);
    order.clear();
    for (std::size_t index = 0; index < count; ++index) {
        if (cubeNonEmpty(shape, cubeAt(list, index))) {
            bits[index] = cubeBits(shape, cubeAt(list, index));
            order.push_back(static_cast<std::uint32_t>(index));
        }
    }
    tickMeter(meter, static_cast<std::int64_t>(count * words));
    std::sort(order.begin(), order.end(), [&bits](std::uint32_t a, std::uint32_t b) {
        return bits[a] != bits[b] ? bits[a] > bits[b] : a < b;
    });
    // Largest first: each cube is compared with the survivors before it only,
    // first by its first word alone, over an array of the survivors' first
    // words (a word of b outside a's rules b out).
    std::vector<std::uint64_t>& kept = scratch.keptWords;
    std::vector<std::uint64_t>& firstWords = scratch.firstWords;
    kept.clear();
    kept.reserve(order.size() * words);
    firstWords.clear();
    for (const std::uint32_t index : order) {
        const std::uint64_t* cube = cubeAt(list, index);
        const std::uint64_t first = cube[0];
        const std::size_t keptCount = firstWords.size();
        bool inside = false;
        for (std::size_t other = 0; other < keptCount && !inside; ++other) {
            inside = (first & ~firstWords[other]) == 0 &&
                     cubeContains(shape, kept.data() + other * words, cube);
        }
        tickMeter(meter, static_cast<std::int64_t>(keptCount) + 1);
        if (!inside) {
            kept.insert(kept.end(), cube, cube + words);
            firstWords.push_back(first);
        }
    }
    list.words.swap(kept);
}

void sortByText(CubeList& list, WorkMeter& meter)
{
    const CubeShape& shape = list.shape;
    const std::size_t count = cubeCount(list);
    const auto words = static_cast<std::size_t>(shape.words);
    std::vector<std::uint64_t> keys(count * words);
    for (std::size_t index = 0; index < count; ++index) {
        const std::uint64_t* cube = cubeAt(list, index);
        std::uint64_t* key = keys.data() + index * words;
        for (std::int32_t word = 0; word < shape.inputWords; ++word) {
            key[word] = inputKey(cube[word]);
        }
        for (std::int32_t word = shape.inputWords; word < shape.words; ++word) {
            key[word] = reverseBits(cube[word]);
        }
    }
    std::vector<std::uint32_t> order(count);
    for (std::size_t index = 0; index < count; ++index) {
        order[index] = static_cast<std::uint32_t>(index);
    }
    // The meter ticks at every comparison: a long list takes many of them.
    std::sort(order.begin(), order.end(), [&keys, words, &meter](std::uint32_t a, std::uint32_t b) {
        tickMeter(meter, static_cast<std::int64_t>(words));
        const auto left = keys.begin() + static_cast<std::ptrdiff_t>(a * words);
        const auto right = keys.begin() + static_cast<std::ptrdiff_t>(b * words);
        return std::lexicographical_compare(left, left + static_cast<std::ptrdiff_t>(words), right,
                                            right + static_cast<std::ptrdiff_t>(words));
    });
    std::vector<std::uint64_t> sorted(count * words);
    for (std::size_t index = 0; index < count; ++index) {
        const std::uint64_t* cube = cubeAt(list, order[index]);
        std::copy(cube, cube + words, sorted.begin() + static_cast<std::ptrdiff_t>(index * words));
    }
    list.words.swap(sorted);
}

} // namespace cubes
