#pragma once

// The open-addressing hash table of the lookup pass: slots that hold the
// index of a term in an array of nodes, found by a hash of the term's cube.
// A cube's hash is a sum of one summand per word, so that a cube that differs
// from another in one word has its hash from the other's by changing one
// summand.

#include "terms.h"

#include <cstdint>

// Index of a table entry; NO_ENTRY marks an empty slot or the end of a chain.
constexpr std::int32_t NO_ENTRY = -1;

struct Slot {
    std::int32_t entry; // NO_ENTRY when empty
    std::uint32_t tag;  // high half of the entry's hash
};

// Open addressing with linear probing; the slot count is a power of two.
struct SlotTable {
    Slot* slots;
    std::uint32_t mask;  // slot count - 1
    std::uint32_t shift; // 64 - log2(slot count): the hash bits above it pick the slot
};

// Empties the table, giving it room for entries at a load of at most a
// half. A table far larger than that is replaced, so that clearing costs
// what the entries do.
void clearTable(SlotTable& table, std::int32_t entries);

// One summand of a cube's hash: cheap, since a lookup changes one word and
// so one summand. It must not be linear in the word, or the sum would
// depend on the sum of the words alone. The final multiplication leaves
// every input bit in the high bits, which pick the slot. The multipliers are
// odd with well-spread bits: 2^64 over the golden ratio, then a second odd
// constant of the kind that 64-bit finalisers use, so that one product's
// weak low bits are mixed by the xor-shift before the next.
inline std::uint64_t wordHash(std::uint32_t word, std::int32_t wordIndex)
{
    std::uint64_t bits =
        (word | (static_cast<std::uint64_t>(wordIndex) << 32)) * 0x9E3779B97F4A7C15ull;
    bits ^= bits >> 32;
    return bits * 0xD6E8FEB86659FD93ull;
}

// A sum of word hashes, so that changing one word changes one summand.
inline std::uint64_t cubeHash(std::int32_t wordCount, const Cube* cube)
{
    std::uint64_t hash = 0u;
    for (std::int32_t wordIndex = 0; wordIndex < wordCount; ++wordIndex) {
        hash += wordHash(cube[wordIndex], wordIndex);
    }
    return hash;
}

// True when cube equals base with word wordIndex replaced by word.
inline bool equalsWithWord(std::int32_t wordCount, const Cube* cube, const Cube* base,
                           std::int32_t wordIndex, std::uint32_t word)
{
    for (std::int32_t index = 0; index < wordCount; ++index) {
        if (cube[index] != (index == wordIndex ? word : base[index])) {
            return false;
        }
    }
    return true;
}

// The tag kept in a slot: the cube itself when it is one word, so that
// equality needs no look at the cube; else other bits of the hash.
inline std::uint32_t tagOf(std::int32_t wordCount, std::uint64_t hash, std::uint32_t onlyWord)
{
    return wordCount == 1 ? onlyWord : static_cast<std::uint32_t>(hash >> 8);
}

// The slot that holds the cube (base with wordIndex replaced by word) or the
// empty slot where it would go.
inline Slot& findSlot(const SlotTable& table, TermNode* const* nodes, std::int32_t wordCount,
                      std::uint64_t hash, const Cube* base, std::int32_t wordIndex,
                      std::uint32_t word)
{
    const std::uint32_t tag = tagOf(wordCount, hash, word);
    std::uint32_t slot = static_cast<std::uint32_t>(hash >> table.shift);
    for (;;) {
        Slot& candidate = table.slots[slot];
        if (candidate.entry == NO_ENTRY) {
            return candidate;
        }
        if (candidate.tag == tag &&
            (wordCount == 1 ||
             equalsWithWord(wordCount, nodes[candidate.entry]->cube, base, wordIndex, word))) {
            return candidate;
        }
        slot = (slot + 1u) & table.mask;
    }
}
