#pragma once

// The tabular passes: prime implicant generation generation by generation.
// The terms are grouped by their number of 1s, terms of neighbouring groups
// that differ in one variable are combined, pass after pass, until a pass
// combines nothing; every term that combined with nothing in its pass is a
// prime implicant. The prime list comes out in the report's order: the last
// generation first; within a generation the group with the most 1s first;
// within a group the order in which its terms entered it.
//
// These passes define the report's order. The tool finds its primes another
// way (primes.h); the passes stay here as the reference that tests, the
// fuzzer and the benchmark compare it with.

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
//
// Partners are looked up in a hash index of the next group, duplicates in a
// hash set of the target group.
void generatePrimesLookup(ProblemDescription* description, GenerationCounts* counts = nullptr);

// The same result by trying every term of a group against every term of the
// next, with a linear duplicate scan: the plain method, literally.
void generatePrimesAllPairs(ProblemDescription* description, GenerationCounts* counts = nullptr);
