#pragma once

// The unate covering problem: choose the fewest columns (then the least cost
// among them) so that every row holds a chosen column. Rows are the ON
// (point, output) pairs of a function, or groups of them that the same
// primes cover; columns are its primes.

#include "../primes/workMeter.h"

#include <chrono>
#include <cstdint>
#include <vector>

// A covering problem: row r is covered by the columns rowColumns[rowStart[r]]
// to rowColumns[rowStart[r + 1] - 1] (ascending, no copies).
struct CoveringMatrix {
    std::int32_t columns = 0;
    std::vector<std::int64_t> rowStart{0}; // rows + 1 entries
    std::vector<std::int32_t> rowColumns;  // the columns of each row
    std::vector<std::int32_t> columnCost;  // the second cost of each column (its literals)
};

// How a search ends.
enum class CoveringStatus : std::uint8_t {
    optimal,   // the column count is proven minimal
    bounded,   // stopped at the deadline: the best cover found, and a proven lower bound
    cancelled, // the meter's flag was set
};

struct CoveringResult {
    CoveringStatus status = CoveringStatus::optimal;
    std::vector<std::int32_t> chosen; // the columns of the best cover found, ascending
    std::int64_t lowerBound = 0;      // no cover has fewer columns
};

// When to stop: the search gives its best cover once the deadline passes.
struct CoveringLimits {
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
    // The whole budget, which the progress of the search follows (elapsed /
    // budget); a block's share of it keeps these. End max() for no budget.
    std::chrono::steady_clock::time_point budgetStart{};
    std::chrono::steady_clock::time_point budgetEnd = std::chrono::steady_clock::time_point::max();
};

// Sets the running phase of meter to the part of the budget of limits used
// so far, when there is a budget and progress to report.
void noteBudgetUsed(WorkMeter& meter, const CoveringLimits& limits);

// Solves matrix: a cover of the fewest columns (proven when status is
// optimal), and among those a small total columnCost (heuristic). A row
// without a column makes the problem infeasible: the caller never passes
// one (the solver leaves such a row out). Throws std::bad_alloc, also for a
// matrix of 2^31 entries or more; returns cancelled, with no columns, when
// meter says so. A deadline that has passed still gives a cover (the greedy
// one, reduced) and a bound; the search itself checks the clock at every
// node and every subgradient step.
CoveringResult solveCovering(const CoveringMatrix& matrix, const CoveringLimits& limits,
                             WorkMeter& meter);
