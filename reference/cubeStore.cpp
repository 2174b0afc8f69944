// Where cubes live. Small cubes, the ones nearly every function has, come
// from slab pools instead of one allocation each: the general free store
// spends 32 bytes on a one-word cube, its pool 8.
//
// Every block starts with one word that says how it was made: its word
// count for a pooled block, 0 for a block of its own. The cube handed out
// is the rest of the block, so releaseCube needs no size.
//
// Sanitizer builds give every block an allocation of its own (slabPool.h),
// so that the address sanitizer watches each cube.

#include "slabPool.h"
#include "terms.h"

#include <cstring>

namespace
{

constexpr std::int32_t LARGEST_POOLED = 4;   // words of the largest pooled cube
constexpr std::uint32_t OWN_ALLOCATION = 0u; // block header of an unpooled cube

constexpr std::size_t blockBytes(std::int32_t wordCount)
{
    const std::size_t bytes = (static_cast<std::size_t>(wordCount) + 1u) * sizeof(Cube);
    return bytes > sizeof(void*) ? bytes : sizeof(void*);
}

SlabPool cubePools[LARGEST_POOLED + 1] = {
    {0, nullptr, nullptr, 0, 0},
    {blockBytes(1), nullptr, nullptr, 0, 0},
    {blockBytes(2), nullptr, nullptr, 0, 0},
    {blockBytes(3), nullptr, nullptr, 0, 0},
    {blockBytes(4), nullptr, nullptr, 0, 0},
};

// Returns a new cube of wordCount words, contents unset, that the caller
// owns; releaseCube frees it.
Cube* allocateCube(std::int32_t wordCount)
{
    Cube* block = nullptr;
    if (wordCount >= 1 && wordCount <= LARGEST_POOLED) {
        block = static_cast<Cube*>(takePoolBlock(cubePools[wordCount]));
        block[0] = static_cast<std::uint32_t>(wordCount);
    } else {
        block = new Cube[static_cast<std::size_t>(wordCount > 0 ? wordCount : 0) + 1u];
        block[0] = OWN_ALLOCATION;
    }
    return block + 1;
}

} // namespace

void releaseCube(Cube* cube)
{
    if (cube == nullptr) {
        return;
    }
    Cube* const block = cube - 1;
    if (block[0] == OWN_ALLOCATION) {
        delete[] block;
        return;
    }
    returnPoolBlock(cubePools[block[0]], block);
}

// Cubes of a few words, nearly all of them, are filled word by word: a
// call of memset or memcpy costs more than the words.
constexpr std::int32_t SHORT_CUBE = 4;

Cube* makeCube(std::int32_t wordCount)
{
    Cube* const cube = allocateCube(wordCount);
    if (wordCount > SHORT_CUBE) {
        std::memset(cube, 0, static_cast<std::size_t>(wordCount) * sizeof(Cube));
        return cube;
    }
    for (std::int32_t word = 0; word < wordCount; ++word) {
        cube[word] = 0u;
    }
    return cube;
}

Cube* copyCube(std::int32_t wordCount, const Cube* source)
{
    Cube* const cube = allocateCube(wordCount);
    if (wordCount > SHORT_CUBE) {
        std::memcpy(cube, source, static_cast<std::size_t>(wordCount) * sizeof(Cube));
        return cube;
    }
    for (std::int32_t word = 0; word < wordCount; ++word) {
        cube[word] = source[word];
    }
    return cube;
}
