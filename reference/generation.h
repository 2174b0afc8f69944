#pragma once

// Working state shared by both passes: the current generation and the one
// being built, each an array of groups indexed by the number of 1s.

#include "tabular.h"
#include "terms.h"

#include <cstdint>

struct Generation {
    TermNode** groups;       // owned; the current generation, entry k holds k 1s
    TermNode** nextGroups;   // owned; the generation being built
    std::int32_t groupCount; // entries of each array: the largest input count of 1s + 1
    std::int32_t index;      // generation number of groups
};

// Returns the generation 0 of description: a copy of every minterm, then of
// every don't-care, pushed at the head of its group. The caller owns both
// arrays and every node in them; releaseGeneration frees them. Clears
// counts when given.
Generation makeGeneration(const ProblemDescription* description, GenerationCounts* counts);

// A term whose pass is over: freed with its cube when used, else pushed at
// the head of primes (primes owns it now).
void sweepNode(TermNode* node, ProblemDescription* description);

// Frees entry index of groups node by node: a used node with its cube, and
// an unused one moves to the head of primes (primes owns it now). Then moves
// entry index of nextGroups into groups.
void sweepGroup(Generation& generation, std::int32_t index, ProblemDescription* description);

// Frees both arrays and every node left in them.
void releaseGeneration(Generation& generation);

// Pushes node at the head of the list.
inline void pushHead(TermNode*& head, TermNode* node)
{
    node->next = head;
    head = node;
}

// Counts the terms of generation.groups when counts is given.
void countGeneration(const Generation& generation, GenerationCounts* counts);
