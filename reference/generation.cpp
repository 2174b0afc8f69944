/*
 * Builds the starting term lists, grouped by how many 1s each term holds, and later retires them
 * group by group. Sweeping a group splits its nodes: used ones are freed, the rest move to the
 * description's primes, and the list waiting in nextGroups takes the slot. Nodes are relinked or
 * freed on the way, so a group may be swept only when nothing still reads its current terms.
 */
#include "generation.h"

namespace
{

std::int32_t largestOnes(std::int32_t n, const TermNode* head, std::int32_t largest)
{
    for (const TermNode* node = head; node != nullptr; node = node->next) {
        const std::int32_t ones = cubeOnes(n, node->cube);
        largest = ones > largest ? ones : largest;
    }
    return largest;
}

// Copies let the generation free or hand over its nodes while the description's own lists stay
// intact. A term present in both lists is entered twice.
void groupCopies(const ProblemDescription* description, const TermNode* head, TermNode** groups)
{
    for (const TermNode* node = head; node != nullptr; node = node->next) {
        const std::int32_t ones = cubeOnes(description->inputCount, node->cube);
        if (ones < 0) {
            continue; // a node without a cube takes no part
        }
        pushHead(groups[ones], makeTermNode(copyCube(description->wordCount, node->cube)));
    }
}

TermNode** makeEmptyGroups(std::int32_t groupCount)
{
    // The trailing parentheses set every head to null, which marks an empty list.
    return new TermNode*[static_cast<std::size_t>(groupCount)]();
}

} // namespace

Generation makeGeneration(const ProblemDescription* description, GenerationCounts* counts)
{
    if (counts != nullptr) {
        *counts = GenerationCounts{};
    }
    // No term holds more 1s than the input term with the most, so the arrays
    // need no entry beyond that count however large inputCount is.
    const std::int32_t n = description->inputCount;
    // The minterms' maximum seeds the scan of the don't-cares: with maxima 2 and 3 the result is
    // 3, giving groups 0 to 3. Empty lists give 0, hence one group.
    const std::int32_t largest =
        largestOnes(n, description->dontCares, largestOnes(n, description->minterms, 0));
    Generation generation{makeEmptyGroups(largest + 1), makeEmptyGroups(largest + 1), largest + 1,
                          0};
    groupCopies(description, description->minterms, generation.groups);
    groupCopies(description, description->dontCares, generation.groups);
    return generation;
}

void sweepNode(TermNode* node, ProblemDescription* description)
{
    if (node->used != 0u) {
        releaseTermNode(node);
        return;
    }
    pushHead(description->primes, node); // primes owns it now
    ++description->primeCount;
}

void sweepGroup(Generation& generation, std::int32_t index, ProblemDescription* description)
{
    TermNode* node = generation.groups[index];
    while (node != nullptr) {
        TermNode* const next = node->next; // taken before the node moves or is freed
        sweepNode(node, description);
        node = next;
    }
    generation.groups[index] = generation.nextGroups[index];
    // Cleared so that one list never has two owners; releaseGeneration would otherwise free it
    // twice.
    generation.nextGroups[index] = nullptr;
}

// Frees whatever is still unswept; terms already moved to primes survive.
void releaseGeneration(Generation& generation)
{
    for (std::int32_t index = 0; index < generation.groupCount; ++index) {
        releaseTermList(generation.groups[index]);
        releaseTermList(generation.nextGroups[index]);
    }
    delete[] generation.groups;
    delete[] generation.nextGroups;
    generation.groups = nullptr;
    generation.nextGroups = nullptr;
}

void countGeneration(const Generation& generation, GenerationCounts* counts)
{
    if (counts == nullptr || generation.index >= COUNTED_GENERATIONS) {
        return;
    }
    std::int64_t terms = 0;
    for (std::int32_t index = 0; index < generation.groupCount; ++index) {
        for (const TermNode* node = generation.groups[index]; node != nullptr; node = node->next) {
            ++terms;
        }
    }
    // Generation 0 is recorded even when empty, giving a count of one generation with 0 terms.
    if (terms == 0 && generation.index > 0) {
        return; // the empty generation after the last
    }
    counts->terms[generation.index] = terms;
    counts->generations = generation.index + 1;
}
