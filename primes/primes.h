#pragma once

// Prime implicant generation by the tabular method: the terms are grouped by
// their number of 1s, terms of neighbouring groups that differ in one
// variable are combined, pass after pass, until a pass combines nothing.
// Every term that combined with nothing in its pass is a prime implicant.
//
// The prime list comes out in a fixed order, which is the report's: the last
// generation first; within a generation the group with the most 1s first;
// within a group the order in which its terms entered it.

#include <cstdint>

struct ProblemDescription;

// Terms that entered each generation, for measuring; generation 0 counts the
// input terms, duplicates included.
struct GenerationCounts {
    std::int32_t generations;
    std::int64_t terms[64];
};

// Pushes every prime implicant of the minterms and don't-cares of
// description onto its primes list, which owns them from then on, and raises
// primeCount for each. Works on copies: minterms and dontCares are left as
// they were. A null description does nothing. When counts is given it is
// overwritten with the size of each generation.
void generatePrimes(ProblemDescription* description, GenerationCounts* counts = nullptr);

// The same result by trying every term of a group against every term of the
// next: the plain all-pairs pass with a linear duplicate scan. Kept as the
// reference that generatePrimes is checked and measured against.
void generatePrimesAllPairs(ProblemDescription* description, GenerationCounts* counts = nullptr);
