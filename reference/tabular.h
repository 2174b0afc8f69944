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
struct TermNode;

// Generations that GenerationCounts records. A number has 32 bits, so only
// the 32 rightmost positions ever differ and the passes make at most 33
// generations (0 to 32 dashes); later ones would not be recorded.
constexpr std::int32_t COUNTED_GENERATIONS = 64;

// Terms that entered each generation, for measuring; generation 0 counts the
// input terms, duplicates included.
struct GenerationCounts {
    std::int32_t generations;
    std::int64_t terms[COUNTED_GENERATIONS];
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

// ---- the tool's primes in the term model, for comparing with the passes ----

#include "../primes/primes.h"

#include <vector>

// Returns a new description that the caller owns (releaseProblemDescription)
// with one term per number, in order, as the term model's reader builds it:
// each cube holds the number's low min(n, 32) bits.
ProblemDescription* makeDescriptionOf(std::int32_t n, const std::vector<std::int32_t>& minterms,
                                      const std::vector<std::int32_t>& dontCares);

// The minterm or don't-care numbers of a term list: the low min(n, 32) bits
// of each cube, in list order.
std::vector<std::int32_t> numbersOfList(std::int32_t n, const TermNode* head);

// Pushes the primes that the tool's engine finds onto description's primes
// list, in the report's order, so that the list compares with the passes'
// byte for byte. A null description does nothing.
void generatePrimesWith(ProblemDescription* description, PrimeEngine engine);

// The two passes by name, for the tools that run them beside the engines.
using TabularPass = void (*)(ProblemDescription* description, GenerationCounts* counts);

struct TabularPassName {
    const char* name;
    TabularPass pass;
};

inline const TabularPassName TABULAR_PASSES[] = {
    {"lookup", generatePrimesLookup},
    {"all-pairs", generatePrimesAllPairs},
};

// The primes of a term list as masks, in list order.
std::vector<MaskCube> masksOfList(std::int32_t n, const TermNode* head);
