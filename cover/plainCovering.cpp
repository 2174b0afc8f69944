// The plain branch and bound: the fewest columns, proven by an exhaustive
// search that bounds each node by rows that share no column.

#include "plainCovering.h"

#include <algorithm>

namespace
{

// Nodes between two looks at the clock.
constexpr std::int64_t NODES_PER_CLOCK_LOOK = 256;

// The state that all levels of the recursion share. Each level undoes its own changes to
// coveredBy, excluded and chosen before it returns, so the next sibling starts from the same
// state; only result, nodes and stopped carry over.
struct Search {
    const CoveringMatrix* matrix;
    std::vector<std::vector<std::int32_t>> columnRows; // the rows of each column
    // A count, not a flag: when one of two overlapping columns is taken back, the row must stay
    // covered.
    std::vector<std::int32_t> coveredBy;               // chosen columns in each row
    std::vector<std::uint8_t> excluded;                // columns this branch may not choose
    std::vector<std::int32_t> chosen;                  // the branch's columns
    CoveringResult result;
    std::int64_t nodes = 0;
    bool stopped = false;
    CoveringLimits limits;
};

std::int64_t rowsOf(const CoveringMatrix& matrix)
{
    // rowStart has one entry more than there are rows, so a matrix holding just the initial 0 has
    // none.
    return static_cast<std::int64_t>(matrix.rowStart.size()) - 1;
}

// The columns of row that the branch may still choose.
std::int32_t openColumns(const Search& search, std::int64_t row)
{
    const CoveringMatrix& matrix = *search.matrix;
    std::int32_t open = 0;
    for (std::int64_t at = matrix.rowStart[static_cast<std::size_t>(row)];
         at < matrix.rowStart[static_cast<std::size_t>(row) + 1]; ++at) {
        open += search.excluded[static_cast<std::size_t>(
                    matrix.rowColumns[static_cast<std::size_t>(at)])]
                    ? 0
                    : 1;
    }
    return open;
}

// Uncovered rows that pairwise share no open column: each needs a column of
// its own.
std::int64_t disjointRows(const Search& search)
{
    const CoveringMatrix& matrix = *search.matrix;
    // An excluded column counts as shared here as well, which can only lower the count, so the
    // bound stays valid.
    std::vector<std::uint8_t> taken(static_cast<std::size_t>(matrix.columns), 0);
    std::int64_t count = 0;
    for (std::int64_t row = 0; row < rowsOf(matrix); ++row) {
        if (search.coveredBy[static_cast<std::size_t>(row)] > 0) {
            continue;
        }
        bool free = true;
        for (std::int64_t at = matrix.rowStart[static_cast<std::size_t>(row)];
             at < matrix.rowStart[static_cast<std::size_t>(row) + 1] && free; ++at) {
            free =
                taken[static_cast<std::size_t>(matrix.rowColumns[static_cast<std::size_t>(at)])] ==
                0;
        }
        if (!free) {
            continue;
        }
        ++count;
        for (std::int64_t at = matrix.rowStart[static_cast<std::size_t>(row)];
             at < matrix.rowStart[static_cast<std::size_t>(row) + 1]; ++at) {
            taken[static_cast<std::size_t>(matrix.rowColumns[static_cast<std::size_t>(at)])] = 1;
        }
    }
    return count;
}

void choose(Search& search, std::int32_t column, std::int32_t step)
{
    for (const std::int32_t row : search.columnRows[static_cast<std::size_t>(column)]) {
        search.coveredBy[static_cast<std::size_t>(row)] += step;
    }
}

// Covers one open row in each possible way and recurses, keeping the shortest full cover in
// result. A cancel thrown by the meter skips the undo steps, but result holds only whole covers
// and so stays usable.
void branch(Search& search, WorkMeter& meter)
{
    if (search.stopped) {
        return;
    }
    tickMeter(meter, 64);
    // The first look comes at node 256, so a small search finishes even when the deadline has
    // already passed.
    if (++search.nodes % NODES_PER_CLOCK_LOOK == 0 &&
        std::chrono::steady_clock::now() >= search.limits.deadline) {
        search.stopped = true;
        return;
    }
    const CoveringMatrix& matrix = *search.matrix;
    std::int64_t pick = -1;
    std::int32_t pickOpen = 0;
    for (std::int64_t row = 0; row < rowsOf(matrix); ++row) {
        if (search.coveredBy[static_cast<std::size_t>(row)] > 0) {
            continue;
        }
        const std::int32_t open = openColumns(search, row);
        // The row with the fewest open columns gives the fewest branches, and one with none shows
        // a dead end at once.
        if (pick < 0 || open < pickOpen) {
            pick = row;
            pickOpen = open;
        }
    }
    if (pick < 0) {
        if (search.chosen.size() < search.result.chosen.size()) {
            search.result.chosen = search.chosen;
        }
        return;
    }
    const auto size = static_cast<std::int64_t>(search.chosen.size());
    // Equal size is cut too, as only a shorter cover helps: with 3 chosen, 2 disjoint rows and a
    // best of 5, nothing below can beat 5.
    if (pickOpen == 0 ||
        size + disjointRows(search) >= static_cast<std::int64_t>(search.result.chosen.size())) {
        return;
    }
    std::vector<std::int32_t> tried;
    for (std::int64_t at = matrix.rowStart[static_cast<std::size_t>(pick)];
         at < matrix.rowStart[static_cast<std::size_t>(pick) + 1]; ++at) {
        const std::int32_t column = matrix.rowColumns[static_cast<std::size_t>(at)];
        if (search.excluded[static_cast<std::size_t>(column)]) {
            continue;
        }
        search.chosen.push_back(column);
        choose(search, column, 1);
        branch(search, meter);
        choose(search, column, -1);
        search.chosen.pop_back();
        // All covers with this column have now been searched or cut, so later siblings leave it
        // out. For a row {2, 5, 7} the branches are 2, then 5 without 2, then 7 without 2 and 5,
        // and no cover is visited twice.
        search.excluded[static_cast<std::size_t>(column)] = 1;
        tried.push_back(column);
    }
    // Only the columns excluded at this level are freed; those an outer level excluded were
    // skipped above and stay so.
    for (const std::int32_t column : tried) {
        search.excluded[static_cast<std::size_t>(column)] = 0;
    }
}

// A first cover: each time the column of the most uncovered rows.
std::vector<std::int32_t> greedyCover(Search& search)
{
    std::vector<std::int32_t> cover;
    for (;;) {
        std::int32_t best = -1;
        std::int64_t bestRows = 0;
        for (std::int32_t column = 0; column < search.matrix->columns; ++column) {
            std::int64_t rows = 0;
            for (const std::int32_t row : search.columnRows[static_cast<std::size_t>(column)]) {
                rows += search.coveredBy[static_cast<std::size_t>(row)] == 0 ? 1 : 0;
            }
            // Starting from 0 with a strict test, a column that adds nothing is never picked,
            // which ends the loop, and a tie goes to the lowest column.
            if (rows > bestRows) {
                best = column;
                bestRows = rows;
            }
        }
        if (best < 0) {
            break;
        }
        cover.push_back(best);
        choose(search, best, 1);
    }
    // The counts go back to zero, since the search must start with no column chosen.
    for (const std::int32_t column : cover) {
        choose(search, column, -1);
    }
    return cover;
}

} // namespace

// Turns the matrix into row lists by column, takes a greedy cover as the one to beat, then
// searches. The columnCost values are not read: of covers with equal count, the first one found
// stays.
CoveringResult solvePlainCovering(const CoveringMatrix& matrix, const CoveringLimits& limits,
                                  WorkMeter& meter)
{
    Search search;
    search.matrix = &matrix;
    search.limits = limits;
    search.columnRows.resize(static_cast<std::size_t>(matrix.columns));
    for (std::int64_t row = 0; row < rowsOf(matrix); ++row) {
        for (std::int64_t at = matrix.rowStart[static_cast<std::size_t>(row)];
             at < matrix.rowStart[static_cast<std::size_t>(row) + 1]; ++at) {
            search
                .columnRows[static_cast<std::size_t>(
                    matrix.rowColumns[static_cast<std::size_t>(at)])]
                .push_back(static_cast<std::int32_t>(row));
        }
    }
    search.coveredBy.assign(static_cast<std::size_t>(rowsOf(matrix)), 0);
    search.excluded.assign(static_cast<std::size_t>(matrix.columns), 0);
    // Taken while no row is covered and no column excluded, so it bounds the whole problem and
    // stands if the search stops early.
    search.result.lowerBound = disjointRows(search);
    // Must come before branch, which cuts against the size of this cover; an empty one would end
    // the search at the root.
    search.result.chosen = greedyCover(search);
    try {
        branch(search, meter);
    } catch (const GenerationCancelled&) {
        search.result.status = CoveringStatus::cancelled;
    }
    if (search.result.status != CoveringStatus::cancelled) {
        search.result.status = search.stopped ? CoveringStatus::bounded : CoveringStatus::optimal;
    }
    if (search.result.status == CoveringStatus::optimal) {
        // A finished search proves that no shorter cover exists, so the bound rises to the size
        // found.
        search.result.lowerBound = static_cast<std::int64_t>(search.result.chosen.size());
    }
    std::sort(search.result.chosen.begin(), search.result.chosen.end());
    return search.result;
}
