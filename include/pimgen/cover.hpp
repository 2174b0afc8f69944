#pragma once

// Minimum covers: the fewest prime implicants whose union is the function
// (a minimum sum of products), for a single-output function given by
// minterms or a cover of several outputs as a PLA gives it.
//
// Every ON (point, output) pair is covered; don't-cares need no cover. A
// prime listed under several outputs counts once. Among covers of the
// fewest cubes the search prefers fewer input literals, without proving
// that part. Every cover is checked against the function before it is
// returned; a cover that fails the check is never returned.

#include "pimgen.hpp"
#include "pla.hpp"

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

namespace pimgen
{

// How a cover search runs. The default searches to the proof.
struct CoverOptions {
    // Seconds the search may take before it gives its best cover with a
    // proven bound; 0 for no limit. The primes and the matrix come first
    // and are not limited.
    double budgetSeconds = 0.0;
    // As Options::cancel: once true, the call ends with Status::cancelled.
    // Not owned; may be null.
    const std::atomic<bool>* cancel = nullptr;
    // As Options::progress, for the whole call: the primes, the matrix, the
    // search (its part follows the budget when there is one) and the check.
    // What it throws passes through to the caller, and the call holds
    // nothing after it.
    std::function<void(double fraction)> progress;
    // As Options::maxPrimes: 0 for no limit.
    std::int64_t maxPrimes = 0;
};

// How far a cover is proven.
enum class CoverStatus : std::int32_t {
    optimal = 0,   // no cover has fewer cubes
    bounded = 1,   // the budget ran out: the best cover found, lowerBound proven
    cancelled = 2, // the cancel flag was set; the cover is empty
};

// What a cover costs.
struct CoverCost {
    std::int64_t cubes = 0;         // its rows
    std::int64_t inputLiterals = 0; // the 0s and 1s of their input parts
    std::int64_t outputOnes = 0;    // the 1s of their output parts
};

// A minimum cover, or the best found within the budget.
struct MinimumCover {
    CoverStatus status = CoverStatus::optimal;
    std::vector<Cube> cubes;     // chosen primes, ordered as the primes are; outputs '1' or '0'
    CoverCost cost;              // of cubes
    std::int64_t lowerBound = 0; // no cover has fewer cubes; cost.cubes when optimal
    std::int64_t primes = 0;     // the multi-output primes the cover was chosen from
};

// Fills cover with a minimum cover of function (one output). Status::ok for
// optimal and bounded; cancelled, limitReached, outOfMemory,
// variableCountOutOfRange as the prime calls give them; internalError when
// the chosen cover failed its check. On a failure cover is left empty.
PIMGEN_API Status findMinimumCover(const Function& function, const CoverOptions& options,
                                   MinimumCover& cover);

// The same for a cover of several outputs, after its type and phase;
// formatError for a cover that is not consistent (a point both ON and OFF).
PIMGEN_API Status findMinimumCover(const Cover& function, const CoverOptions& options,
                                   MinimumCover& cover);

// What a prime is for every cover of its function.
enum class PrimeRole : std::int32_t {
    essential = 0,          // the only prime of some ON pair: every cover has it
    totallyRedundant = 1,   // every pair it covers is covered by essential primes
    partiallyRedundant = 2, // neither
};

// A prime with its role.
struct ClassifiedPrime {
    Cube prime;
    PrimeRole role = PrimeRole::partiallyRedundant;
};

// Fills primes with every multi-output prime of function and its role, in
// the order of findMultiOutputPrimes (by text). Statuses as
// findMinimumCover, without internalError; on a failure primes is left
// empty.
PIMGEN_API Status classifyPrimes(const Function& function, const CoverOptions& options,
                                 std::vector<ClassifiedPrime>& primes);

// The same for a cover of several outputs.
PIMGEN_API Status classifyPrimes(const Cover& function, const CoverOptions& options,
                                 std::vector<ClassifiedPrime>& primes);

} // namespace pimgen
