#pragma once

// Internal to cover/: the working form of a covering problem and the steps
// the solver is made of (reductions, bounds, the greedy cover). Each step is
// a free function on a CoverCore, so that tests can run it alone.
//
// A CoverCore is compact: every row has at least one column, columns are
// numbered 0 to columnCount - 1, and each knows the column of the caller's
// matrix it stands for (columnIds) and each row the root row it came from
// (rowIds), so that multipliers and choices carry from a node to its
// children.

#include "../primes/workMeter.h"
#include "covering.h"

#include <cstdint>
#include <vector>

struct CoverCore {
    std::vector<std::int32_t> rowStart{0}; // rows + 1 entries
    std::vector<std::int32_t> rowColumns;  // ascending within a row
    std::vector<std::int32_t> columnStart; // columns + 1 entries, filled by indexColumns
    std::vector<std::int32_t> columnRows;  // ascending within a column
    std::vector<std::int32_t> columnIds;   // the caller's column of each column
    std::vector<std::int32_t> columnCost;  // the second cost of each column
    std::vector<std::int32_t> rowIds;      // the root row of each row
};

inline std::int32_t rowCount(const CoverCore& core)
{
    return static_cast<std::int32_t>(core.rowStart.size()) - 1;
}

inline std::int32_t columnCount(const CoverCore& core)
{
    return static_cast<std::int32_t>(core.columnIds.size());
}

// A core numbers its rows and entries in 32 bits. A matrix of more entries
// would take some 8 GB at least; it is refused as if memory had run out.
constexpr std::int64_t MAX_CORE_ENTRIES = std::int64_t{0x7fff'ffff};

// The core of matrix: rows sorted and without copies of a column or columns
// outside 0 to matrix.columns - 1, rows
// without a column and copies of an earlier row left out (a caller never
// passes a row without a column), every column kept. Throws std::bad_alloc
// past MAX_CORE_ENTRIES.
CoverCore coreFromMatrix(const CoveringMatrix& matrix);

// Fills columnStart and columnRows from the rows.
void indexColumns(CoverCore& core);

// What the reductions may do besides the essential columns.
struct ReductionSteps {
    bool rowDominance = true;
    bool columnDominance = true;
    bool costMatters = true; // a column dominates only columns of no smaller cost
};

// The state of a reduction: which rows and columns are still in the problem
// and how many of the other kind each still holds. Reads the core it was
// made from; keeps no pointer to it.
struct ReductionState {
    std::vector<std::uint8_t> rowAlive;
    std::vector<std::uint8_t> columnAlive;
    std::vector<std::int32_t> rowLive;    // live columns of each row
    std::vector<std::int32_t> columnLive; // live rows of each column
    std::vector<std::int32_t> chosen;     // columns taken, in the core's numbering
    bool infeasible = false;              // a row lost its last column
};

// Everything alive, nothing chosen. The core must be indexed.
ReductionState startReduction(const CoverCore& core);

// Takes column into the cover: its rows are covered and leave.
void chooseColumn(const CoverCore& core, ReductionState& state, std::int32_t column);

// Drops column from the problem; a row left without a column makes the state
// infeasible.
void dropColumn(const CoverCore& core, ReductionState& state, std::int32_t column);

// Takes the only column of every row that has one, until none is left.
// Returns whether it took any.
bool takeEssentialColumns(const CoverCore& core, ReductionState& state);

// Drops every row whose columns include those of another live row (of two
// equal rows, one stays). Returns whether it dropped any.
bool dropDominatedRows(const CoverCore& core, ReductionState& state, WorkMeter& meter);

// Drops every column whose live rows are among those of another live column
// (of no greater cost, if costMatters), and every column without a live
// row. Returns whether it dropped any.
bool dropDominatedColumns(const CoverCore& core, ReductionState& state, bool costMatters,
                          WorkMeter& meter);

// Applies the essential columns and the chosen dominance steps until none
// changes anything: the cyclic core, unless the state became infeasible.
void reduceToFixedPoint(const CoverCore& core, ReductionState& state, const ReductionSteps& steps,
                        WorkMeter& meter);

// The live part of core as a new, indexed core.
CoverCore compactCore(const CoverCore& core, const ReductionState& state);

// The independent blocks of core (no row of one block has a column of
// another), each an indexed core of its own; a core of one block comes back
// whole.
std::vector<CoverCore> splitIntoBlocks(const CoverCore& core);

// A lower bound: rows of which no two share a column, taken greedily, rows
// with the fewest columns first.
std::int32_t independentRowsBound(const CoverCore& core);

// Whether columns (the core's numbering) cover every row of core.
bool coversEveryRow(const CoverCore& core, const std::vector<std::int32_t>& columns);

// A cover of core: the columns taken first (may be empty), then greedily the
// column of most uncovered rows (ties: the lower weight, then the lower
// cost), then redundant columns dropped, costly ones first. weight may be
// empty (all equal). Returns the core's column numbers, ascending.
std::vector<std::int32_t> greedyCover(const CoverCore& core, const std::vector<std::int32_t>& first,
                                      const std::vector<double>& weight);

// Drops columns of cover (the core's numbering) that the rest covers, the
// costly ones first.
void dropRedundantColumns(const CoverCore& core, std::vector<std::int32_t>& cover);

// Replaces two columns of cover by one that covers what only they covered,
// while such a pair exists (the core's numbering). Returns whether it did.
bool replaceTwoByOne(const CoverCore& core, std::vector<std::int32_t>& cover);

// The Lagrangian relaxation of a core: multipliers u (one per row, >= 0)
// give the bound sum(u) + sum over columns of min(0, reduced cost), with the
// reduced cost of a column 1 - sum of u over its rows.
struct LagrangianBound {
    std::vector<double> multipliers; // per row of the core
    std::vector<double> reducedCost; // per column, at the best multipliers
    double value = 0.0;              // the bound at the best multipliers
    std::int32_t proven = 0;         // value rounded up, safely
    std::vector<std::int32_t> cover; // the best cover the heuristic found, if any
};

// When the subgradient turns its multipliers into a cover.
enum class SubgradientCovers : std::uint8_t {
    never,
    everyFewSteps, // at the root, where good covers count most
    atTheEnd,      // from the best multipliers, once, unless the bound met the target
};

// How long the subgradient runs.
struct SubgradientLimits {
    std::int32_t iterations = 0;
    std::int32_t target = 0; // stop once the bound reaches it (a cover of that size is known)
    SubgradientCovers covers = SubgradientCovers::never;
    double factor = 2.0; // the first step's factor: smaller from a warm start
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
};

// Subgradient steps from start (empty: a start of its own); the best bound
// found. The core must be indexed.
LagrangianBound lagrangianBound(const CoverCore& core, const std::vector<double>& start,
                                const SubgradientLimits& limits, WorkMeter& meter);

// Rounds a bound computed in floating point up to the integer it proves: a
// value within ROUNDING_SLACK below an integer counts as that integer only
// if the error of the sums cannot reach it.
std::int32_t provenFromValue(double value);

// solveCovering with CBC's search of the blocks on or off: on, where the
// build has CBC, is what solveCovering does; off is the own search alone,
// the one that tests compare with brute force in either build.
CoveringResult solveCoveringBy(const CoveringMatrix& matrix, const CoveringLimits& limits,
                               bool integerSearch, WorkMeter& meter);
