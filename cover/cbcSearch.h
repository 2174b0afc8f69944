#pragma once

// Internal to cover/: the search of a block's cyclic core by the
// integer-programming solver CBC, in builds that have it (PIMGEN_CBC). It
// proves the same minimum as the solver's own search, usually sooner.

#include "coverCore.h"
#include "covering.h"

#include <chrono>
#include <cstdint>
#include <vector>

// What the integer-programming search gives for a block.
struct IntegerSearchAnswer {
    bool ran = false;                // false: CBC failed or is not in the build
    bool proven = false;             // bound is the minimum and cover has that many columns
    std::vector<std::int32_t> cover; // the core's columns of the best cover found, or empty
    std::int32_t bound = 0;          // no cover of core has fewer columns
};

// Whether this build has the integer-programming solver.
bool integerSearchAvailable();

// Searches core (indexed, every row with a column) for a cover of the fewest
// columns, starting from incumbent (the core's columns), until the deadline
// of limits, and reports progress along their budget as it goes. Throws
// GenerationCancelled when meter's flag is set.
IntegerSearchAnswer integerSearch(const CoverCore& core, const std::vector<std::int32_t>& incumbent,
                                  const CoveringLimits& limits, WorkMeter& meter);
