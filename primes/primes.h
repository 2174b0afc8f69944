#pragma once

// Prime implicant generation: every prime implicant of the minterms and
// don't-cares of a description, in the report's order.
//
// The order is the one that the tabular method leaves when it combines the
// terms generation by generation: the last generation first; within a
// generation the group with the most 1s first; within a group the order in
// which its terms entered it. The primes themselves are found without
// building the generations.

#include <cstdint>

struct ProblemDescription;

// Pushes every prime implicant of the minterms and don't-cares of
// description onto its primes list, which owns them from then on, and raises
// primeCount for each. Reads minterms and dontCares; changes neither. A null
// description does nothing.
void generatePrimes(ProblemDescription* description);

// Which engine finds the primes: the one the tool picks, or one of its two
// engines alone (for tests and the benchmark). The dense engine takes at most
// 24 variables; above that it falls back to the chosen one.
enum class PrimeEngine : std::uint8_t { chosen, dense, recursive };

// generatePrimes with the given engine; the same list, byte for byte.
void generatePrimesWith(ProblemDescription* description, PrimeEngine engine);
