// The all-pairs pass: every term of entry i against every term of entry
// i + 1, and a linear scan of the target entry for duplicates.

#include "generation.h"

namespace
{

// Compares whole words, which works because combineCubes clears the bits past the last position,
// so equal cubes agree in every word.
bool containsCube(const TermNode* head, std::int32_t wordCount, const Cube* cube)
{
    for (const TermNode* node = head; node != nullptr; node = node->next) {
        if (cubesEqual(wordCount, node->cube, cube)) {
            return true;
        }
    }
    return false;
}

// The term a against every term of the upper group, in list order.
bool combineWithGroup(TermNode* a, TermNode* upper, TermNode*& target,
                      const ProblemDescription* description)
{
    bool merged = false;
    for (TermNode* b = upper; b != nullptr; b = b->next) {
        Cube* const combined = combineCubes(description->inputCount, a->cube, b->cube);
        if (combined == nullptr) {
            continue;
        }
        // Both terms are marked before the duplicate check: a cube already found through another
        // pair covers them just as well.
        a->used = 1u;
        b->used = 1u;
        merged = true;
        if (containsCube(target, description->wordCount, combined)) {
            releaseCube(combined); // a duplicate of a term already found
        } else {
            pushHead(target, makeTermNode(combined));
        }
    }
    return merged;
}

bool combineGroupPair(TermNode* lower, TermNode* upper, TermNode*& target,
                      const ProblemDescription* description)
{
    bool merged = false;
    for (TermNode* a = lower; a != nullptr; a = a->next) {
        // Every term of lower meets the whole of upper even after a merge; stopping at the first
        // one would leave later terms unmarked.
        if (combineWithGroup(a, upper, target, description)) {
            merged = true;
        }
    }
    return merged;
}

bool combineAllPairs(Generation& generation, const ProblemDescription* description)
{
    bool merged = false;
    for (std::int32_t i = 0; i + 1 < generation.groupCount; ++i) {
        if (generation.groups[i] == nullptr || generation.groups[i + 1] == nullptr) {
            continue;
        }
        // Results go to nextGroups[i]: a 1 against a 0 becomes a dash, so the new cube has as many
        // ones as the term that held the 0.
        if (combineGroupPair(generation.groups[i], generation.groups[i + 1],
                             generation.nextGroups[i], description)) {
            merged = true;
        }
    }
    return merged;
}

} // namespace

void generatePrimesAllPairs(ProblemDescription* description, GenerationCounts* counts)
{
    if (description == nullptr) {
        return;
    }
    Generation generation = makeGeneration(description, counts);
    bool merged = true;
    while (merged) {
        countGeneration(generation, counts);
        merged = combineAllPairs(generation, description);
        // Sweeping waits for the whole pass, since group i + 1 is the upper list of one pair and
        // the lower list of the next. A pass without a merge is still counted and swept before the
        // loop ends.
        for (std::int32_t i = 0; i < generation.groupCount; ++i) {
            sweepGroup(generation, i, description);
        }
        ++generation.index;
    }
    releaseGeneration(generation);
}
