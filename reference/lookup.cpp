// Generation by lookup. A term a of entry i combines exactly with the terms
// of entry i + 1 that equal a except in one position where a holds
// CODE_ZERO and they hold CODE_ONE. Instead of trying every b of entry i + 1,
// the pass looks those up in a hash index of entry i + 1 and visits them in
// list order, the order in which the all-pairs loop meets them, so the terms
// made, the used flags and the prime list come out the same. Duplicates are
// found in a hash set of the target entry instead of by a linear scan.
//
// Entry i takes part in no pair after (i, i + 1), and each of its terms has
// met all its partners once it has been looked up, so each is swept right
// then: the prime list gets the same pushes in the same order, and a pass
// never holds two whole generations at once.

#include "generation.h"
#include "slotTable.h"

#include <cstring>

namespace
{

// Entry i + 1 of the current generation, in list order. Equal cubes (only
// generation 0 has them) form a chain from the first in list order.
struct UpperIndex {
    TermNode** nodes;
    std::int32_t* nextEqual;    // next entry with an equal cube, or NO_ENTRY
    std::uint8_t* chainMarked;  // at a chain's first entry: 1 once all are used
    std::uint32_t* onesInGroup; // per word: fields that hold CODE_ONE in some term
    std::int32_t capacity;
    SlotTable table;
};

// The distinct terms made so far for the target entry.
struct TargetSet {
    TermNode** nodes;
    std::int32_t count;
    std::int32_t capacity;
    SlotTable table;
};

// A partner found for the term a: entry of the first term of its chain, the
// field of a (both bits) that holds CODE_ZERO there, and the hash of a
// without the summand of that word.
struct Partner {
    std::int32_t entry;
    std::int32_t wordIndex;
    std::uint32_t field;
    std::uint64_t otherWordsHash;
};

struct PassTables {
    UpperIndex upper;
    TargetSet target;
    Partner* partners; // upper.capacity: a partner chain of entry i + 1 at most once
    std::int32_t wordCount;
};

// Replaces array by a new one of capacity entries; the old contents go.
template <typename Entry> void renewArray(Entry*& array, std::int32_t capacity)
{
    delete[] array;
    array = new Entry[static_cast<std::size_t>(capacity)];
}

// Entries of a table's first arrays: small enough for a pass over a few
// terms, doubled as the terms grow.
constexpr std::int32_t FIRST_CAPACITY = 64;

void ensureUpperCapacity(PassTables& tables, std::int32_t count)
{
    UpperIndex& upper = tables.upper;
    if (count <= upper.capacity) {
        return;
    }
    std::int32_t capacity = upper.capacity > 0 ? upper.capacity : FIRST_CAPACITY;
    while (capacity < count) {
        capacity *= 2;
    }
    renewArray(upper.nodes, capacity);
    renewArray(upper.nextEqual, capacity);
    renewArray(upper.chainMarked, capacity);
    renewArray(tables.partners, capacity);
    upper.capacity = capacity;
}

void indexUpperGroup(PassTables& tables, TermNode* group)
{
    std::int32_t count = 0;
    for (const TermNode* node = group; node != nullptr; node = node->next) {
        ++count;
    }
    ensureUpperCapacity(tables, count);
    UpperIndex& upper = tables.upper;
    const std::int32_t wordCount = tables.wordCount;
    if (upper.onesInGroup == nullptr) {
        upper.onesInGroup = new std::uint32_t[static_cast<std::size_t>(wordCount)];
    }
    for (std::int32_t wordIndex = 0; wordIndex < wordCount; ++wordIndex) {
        upper.onesInGroup[wordIndex] = 0u;
    }
    std::int32_t entry = 0;
    for (TermNode* node = group; node != nullptr; node = node->next) {
        upper.nodes[entry++] = node;
        for (std::int32_t wordIndex = 0; wordIndex < wordCount; ++wordIndex) {
            const std::uint32_t word = node->cube[wordIndex];
            upper.onesInGroup[wordIndex] |= oneFields(word);
        }
    }
    clearTable(upper.table, count);
    // Entered from the back, so that each chain runs in list order from the
    // first equal term, which is the one the slot holds.
    for (entry = count - 1; entry >= 0; --entry) {
        const Cube* const cube = upper.nodes[entry]->cube;
        const std::uint64_t hash = cubeHash(wordCount, cube);
        Slot& slot = findSlot(upper.table, upper.nodes, wordCount, hash, cube, 0, cube[0]);
        upper.nextEqual[entry] = slot.entry;
        upper.chainMarked[entry] = 0u;
        slot = Slot{entry, tagOf(wordCount, hash, cube[0])};
    }
}

// Makes room for one more entry: a longer array of nodes when it is full,
// and twice the slots when the table would be more than half full.
void reserveTargetEntry(PassTables& tables)
{
    TargetSet& target = tables.target;
    if (target.count == target.capacity) {
        const std::int32_t capacity = target.capacity > 0 ? target.capacity * 2 : FIRST_CAPACITY;
        TermNode** const nodes = new TermNode*[static_cast<std::size_t>(capacity)];
        for (std::int32_t entry = 0; entry < target.count; ++entry) {
            nodes[entry] = target.nodes[entry];
        }
        delete[] target.nodes;
        target.nodes = nodes;
        target.capacity = capacity;
    }
    if (2u * static_cast<std::uint32_t>(target.count + 1) <= target.table.mask + 1u) {
        return;
    }
    clearTable(target.table, 2 * (target.count + 1));
    for (std::int32_t entry = 0; entry < target.count; ++entry) {
        const Cube* const cube = target.nodes[entry]->cube;
        const std::uint64_t hash = cubeHash(tables.wordCount, cube);
        findSlot(target.table, target.nodes, tables.wordCount, hash, cube, 0, cube[0]) =
            Slot{entry, tagOf(tables.wordCount, hash, cube[0])};
    }
}

// Makes the term a with field of word wordIndex turned into CODE_DASH,
// unless the target entry holds it already.
void addCombination(PassTables& tables, TermNode*& targetGroup, const Cube* a,
                    const Partner& partner)
{
    reserveTargetEntry(tables);
    TargetSet& target = tables.target;
    const std::int32_t wordCount = tables.wordCount;
    const std::int32_t wordIndex = partner.wordIndex;
    const std::uint32_t dashed = a[wordIndex] | partner.field;
    const std::uint64_t hash = partner.otherWordsHash + wordHash(dashed, wordIndex);
    Slot& slot = findSlot(target.table, target.nodes, wordCount, hash, a, wordIndex, dashed);
    if (slot.entry != NO_ENTRY) {
        return; // a duplicate: no cube is made for it
    }
    Cube* const cube = copyCube(wordCount, a);
    cube[wordIndex] = dashed;
    TermNode* const node = makeTermNode(cube);
    pushHead(targetGroup, node);
    target.nodes[target.count] = node;
    slot = Slot{target.count, tagOf(wordCount, hash, dashed)};
    ++target.count;
}

// Inserts partner among the first count partners, kept in list order.
void insertPartner(Partner* partners, std::int32_t count, const Partner& partner)
{
    std::int32_t place = count;
    for (; place > 0 && partners[place - 1].entry > partner.entry; --place) {
        partners[place] = partners[place - 1];
    }
    partners[place] = partner;
}

// Adds to the found partners of a those that differ from it in word
// wordIndex. Returns the new number found.
std::int32_t findPartnersInWord(PassTables& tables, const Cube* a, std::uint64_t hashOfA,
                                std::int32_t wordIndex, std::int32_t found)
{
    const UpperIndex& upper = tables.upper;
    const std::uint32_t word = a[wordIndex];
    const std::uint64_t otherWordsHash = hashOfA - wordHash(word, wordIndex);
    // CODE_ZERO fields of a where some partner could hold CODE_ONE.
    std::uint32_t zeros = zeroFields(word) & upper.onesInGroup[wordIndex];
    while (zeros != 0u) {
        const std::uint32_t lowest = zeros & (0u - zeros);
        zeros ^= lowest;
        const std::uint32_t flipped = word ^ fieldBits(lowest); // CODE_ZERO to CODE_ONE
        const std::uint64_t hash = otherWordsHash + wordHash(flipped, wordIndex);
        const Slot& slot =
            findSlot(upper.table, upper.nodes, tables.wordCount, hash, a, wordIndex, flipped);
        if (slot.entry != NO_ENTRY) {
            insertPartner(tables.partners, found++,
                          Partner{slot.entry, wordIndex, fieldBits(lowest), otherWordsHash});
        }
    }
    return found;
}

// The partners of a in entry i + 1, one per chain of equal terms, sorted
// into list order. Returns how many there are.
std::int32_t findPartners(PassTables& tables, const Cube* a, std::uint64_t hashOfA)
{
    std::int32_t found = 0;
    for (std::int32_t wordIndex = 0; wordIndex < tables.wordCount; ++wordIndex) {
        found = findPartnersInWord(tables, a, hashOfA, wordIndex, found);
    }
    return found;
}

void markChainUsed(UpperIndex& upper, std::int32_t first)
{
    if (upper.chainMarked[first] != 0u) {
        return;
    }
    for (std::int32_t entry = first; entry != NO_ENTRY; entry = upper.nextEqual[entry]) {
        upper.nodes[entry]->used = 1u;
    }
    upper.chainMarked[first] = 1u;
}

// Entry i against entry i + 1; the new terms go to the head of targetGroup.
// Each term of entry i has met all its partners once it has been looked up,
// so it is swept at once, in list order like the whole entry would be, and
// the entry is left empty.
bool combineByLookup(PassTables& tables, TermNode*& lower, TermNode* upperGroup,
                     TermNode*& targetGroup, ProblemDescription* description)
{
    indexUpperGroup(tables, upperGroup);
    clearTable(tables.target.table, tables.target.count); // sized by the last pair's
    tables.target.count = 0;
    bool merged = false;
    TermNode* a = lower;
    lower = nullptr;
    while (a != nullptr) {
        TermNode* const next = a->next; // taken before a moves or is freed
        const std::uint64_t hashOfA = cubeHash(tables.wordCount, a->cube);
        const std::int32_t found = findPartners(tables, a->cube, hashOfA);
        for (std::int32_t index = 0; index < found; ++index) {
            const Partner& partner = tables.partners[index];
            markChainUsed(tables.upper, partner.entry);
            addCombination(tables, targetGroup, a->cube, partner);
        }
        if (found > 0) {
            a->used = 1u;
            merged = true;
        }
        sweepNode(a, description);
        a = next;
    }
    return merged;
}

// One pass: each pair of neighbouring entries, each entry swept after its
// last pair. Returns whether anything combined.
bool runPass(PassTables& tables, Generation& generation, ProblemDescription* description)
{
    bool merged = false;
    const std::int32_t last = generation.groupCount - 1;
    for (std::int32_t i = 0; i < last; ++i) {
        TermNode** const groups = generation.groups;
        if (groups[i] != nullptr && groups[i + 1] != nullptr &&
            combineByLookup(tables, groups[i], groups[i + 1], generation.nextGroups[i],
                            description)) {
            merged = true;
        }
        sweepGroup(generation, i, description);
    }
    sweepGroup(generation, last, description);
    return merged;
}

void releaseTables(PassTables& tables)
{
    delete[] tables.upper.nodes;
    delete[] tables.upper.nextEqual;
    delete[] tables.upper.chainMarked;
    delete[] tables.upper.onesInGroup;
    delete[] tables.upper.table.slots;
    delete[] tables.target.nodes;
    delete[] tables.target.table.slots;
    delete[] tables.partners;
}

} // namespace

void generatePrimesLookup(ProblemDescription* description, GenerationCounts* counts)
{
    if (description == nullptr) {
        return;
    }
    Generation generation = makeGeneration(description, counts);
    PassTables tables{};
    tables.wordCount = description->wordCount;
    bool merged = true;
    while (merged) {
        countGeneration(generation, counts);
        merged = runPass(tables, generation, description);
        ++generation.index;
    }
    releaseTables(tables);
    releaseGeneration(generation);
}
