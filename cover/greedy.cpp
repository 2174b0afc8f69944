// Covers found without search: the greedy cover and the removal of
// redundant columns.

#include "coverCore.h"

#include <algorithm>
#include <queue>
#include <tuple>

namespace
{

// A column in the greedy's queue, with the count of uncovered rows it had
// when it was queued.
struct QueuedColumn {
    double score; // uncovered rows per unit of weight
    // Compared with a fresh count when the entry is popped, to tell whether its score is still
    // true.
    std::int32_t uncovered;
    double weight;
    std::int32_t cost;
    std::int32_t column;
};

// A weight counts from this floor up, so that columns of weight 0 or less
// (a reduced cost) still compare by their uncovered rows.
constexpr double WEIGHT_FLOOR = 0.05;

// Three uncovered rows at weight 1 score 3 / 1.05, about 2.86; at weight 0 or below they score 3 /
// 0.05 = 60. The floor also keeps the divisor above zero.
double scoreOf(std::int32_t uncovered, double weight)
{
    return static_cast<double>(uncovered) / (std::max(weight, 0.0) + WEIGHT_FLOOR);
}

// The queue's top is the best score, then the least cost, then the lowest
// column.
bool queuedBefore(const QueuedColumn& a, const QueuedColumn& b)
{
    // The priority queue puts its largest element on top, so cost and column are negated to let
    // the smaller ones win a tie. The column makes the order total, which keeps the result the
    // same from run to run.
    return std::make_tuple(a.score, -a.cost, -a.column) <
           std::make_tuple(b.score, -b.cost, -b.column);
}

// Marks the rows of column and lowers uncoveredRows once for each newly marked row, so overlapping
// or repeated columns do not count a row twice.
void coverRowsOf(const CoverCore& core, std::int32_t column, std::vector<std::uint8_t>& covered,
                 std::int32_t& uncoveredRows)
{
    for (std::int32_t k = core.columnStart[static_cast<std::size_t>(column)];
         k < core.columnStart[static_cast<std::size_t>(column) + 1]; ++k) {
        const auto row = static_cast<std::size_t>(core.columnRows[static_cast<std::size_t>(k)]);
        if (covered[row] == 0) {
            covered[row] = 1;
            --uncoveredRows;
        }
    }
}

std::int32_t uncoveredOf(const CoverCore& core, std::int32_t column,
                         const std::vector<std::uint8_t>& covered)
{
    std::int32_t count = 0;
    for (std::int32_t k = core.columnStart[static_cast<std::size_t>(column)];
         k < core.columnStart[static_cast<std::size_t>(column) + 1]; ++k) {
        count +=
            covered[static_cast<std::size_t>(core.columnRows[static_cast<std::size_t>(k)])] == 0
                ? 1
                : 0;
    }
    return count;
}

} // namespace

bool coversEveryRow(const CoverCore& core, const std::vector<std::int32_t>& columns)
{
    std::vector<std::uint8_t> covered(static_cast<std::size_t>(rowCount(core)), 0);
    std::int32_t uncoveredRows = rowCount(core);
    for (const std::int32_t column : columns) {
        coverRowsOf(core, column, covered, uncoveredRows);
    }
    return uncoveredRows == 0;
}

// Keeps a count of the cover's columns in each row and drops a column when all its rows have
// another one. The cover must list a column once only: the dropped flag is held by column and
// would remove both copies. Rows covered before the call stay covered.
void dropRedundantColumns(const CoverCore& core, std::vector<std::int32_t>& cover)
{
    std::vector<std::int32_t> coveredBy(static_cast<std::size_t>(rowCount(core)), 0);
    for (const std::int32_t column : cover) {
        for (std::int32_t k = core.columnStart[static_cast<std::size_t>(column)];
             k < core.columnStart[static_cast<std::size_t>(column) + 1]; ++k) {
            ++coveredBy[static_cast<std::size_t>(core.columnRows[static_cast<std::size_t>(k)])];
        }
    }
    // Costly columns first, then those of fewer rows: they are the likeliest
    // to be redundant and the dearest to keep.
    std::vector<std::int32_t> order = cover;
    // The column index ends the key, so equal cost and size still give one fixed order.
    std::sort(order.begin(), order.end(), [&](std::int32_t a, std::int32_t b) {
        const auto sizeA = core.columnStart[static_cast<std::size_t>(a) + 1] -
                           core.columnStart[static_cast<std::size_t>(a)];
        const auto sizeB = core.columnStart[static_cast<std::size_t>(b) + 1] -
                           core.columnStart[static_cast<std::size_t>(b)];
        return std::make_tuple(-core.columnCost[static_cast<std::size_t>(a)], sizeA, a) <
               std::make_tuple(-core.columnCost[static_cast<std::size_t>(b)], sizeB, b);
    });
    std::vector<std::uint8_t> dropped(static_cast<std::size_t>(columnCount(core)), 0);
    for (const std::int32_t column : order) {
        const std::int32_t begin = core.columnStart[static_cast<std::size_t>(column)];
        const std::int32_t end = core.columnStart[static_cast<std::size_t>(column) + 1];
        bool redundant = true;
        // A column without rows passes this test at once and is dropped.
        for (std::int32_t k = begin; k < end && redundant; ++k) {
            redundant =
                coveredBy[static_cast<std::size_t>(core.columnRows[static_cast<std::size_t>(k)])] >=
                2;
        }
        if (!redundant) {
            continue;
        }
        // The counts fall at once, so later columns are judged against what is left. With columns
        // 0 {0, 1}, 1 {1, 2} and 2 {0, 2} of equal cost, every row starts at 2; column 0 goes,
        // rows 0 and 1 fall to 1, and the other two columns must stay.
        for (std::int32_t k = begin; k < end; ++k) {
            --coveredBy[static_cast<std::size_t>(core.columnRows[static_cast<std::size_t>(k)])];
        }
        dropped[static_cast<std::size_t>(column)] = 1;
    }
    cover.erase(
        std::remove_if(cover.begin(), cover.end(),
                       [&](std::int32_t c) { return dropped[static_cast<std::size_t>(c)] != 0; }),
        cover.end());
}

// Takes the columns of first as given, then adds the best scoring column until no row is
// uncovered, and last removes what became redundant, which may include columns of first. weight is
// empty or has one entry per column. If some row has no column, the queue runs dry and the result
// leaves that row uncovered.
std::vector<std::int32_t> greedyCover(const CoverCore& core, const std::vector<std::int32_t>& first,
                                      const std::vector<double>& weight)
{
    std::vector<std::uint8_t> covered(static_cast<std::size_t>(rowCount(core)), 0);
    std::vector<std::uint8_t> taken(static_cast<std::size_t>(columnCount(core)), 0);
    std::int32_t uncoveredRows = rowCount(core);
    std::vector<std::int32_t> cover;
    for (const std::int32_t column : first) {
        if (taken[static_cast<std::size_t>(column)] == 0) {
            taken[static_cast<std::size_t>(column)] = 1;
            cover.push_back(column);
            coverRowsOf(core, column, covered, uncoveredRows);
        }
    }
    auto weightOf = [&](std::int32_t column) {
        // Without weights every column divides by the same floor, so the score ranks by uncovered
        // rows alone.
        return weight.empty() ? 0.0 : weight[static_cast<std::size_t>(column)];
    };
    std::priority_queue<QueuedColumn, std::vector<QueuedColumn>, decltype(&queuedBefore)> queue(
        &queuedBefore);
    for (std::int32_t column = 0; column < columnCount(core); ++column) {
        const std::int32_t count = uncoveredOf(core, column, covered);
        if (taken[static_cast<std::size_t>(column)] == 0 && count > 0) {
            queue.push({scoreOf(count, weightOf(column)), count, weightOf(column),
                        core.columnCost[static_cast<std::size_t>(column)], column});
        }
    }
    while (uncoveredRows > 0 && !queue.empty()) {
        QueuedColumn top = queue.top();
        queue.pop();
        // Counts in the queue are not updated when rows get covered, only checked here. A count
        // can only fall, so an old score is never too low, and a top entry whose count still holds
        // is the best of all. An entry queued with 5 rows that now has 3 goes back with the score
        // of 3; one with 0 is discarded.
        const std::int32_t count = uncoveredOf(core, top.column, covered);
        if (count != top.uncovered) {
            top.uncovered = count;
            top.score = scoreOf(count, top.weight);
            if (count > 0) {
                queue.push(top);
            }
            continue;
        }
        taken[static_cast<std::size_t>(top.column)] = 1;
        cover.push_back(top.column);
        coverRowsOf(core, top.column, covered, uncoveredRows);
    }
    // A later column may cover all that an earlier one was taken for, so the cover is reduced only
    // once it is complete.
    dropRedundantColumns(core, cover);
    std::sort(cover.begin(), cover.end());
    return cover;
}

// Picks rows that pairwise share no column; each needs a column of its own, so their number is a
// lower bound for any cover. The pick is greedy and may miss a larger set, which weakens the bound
// but keeps it valid. Rows {0, 1}, {2, 3} and {1, 2} give 2: the third shares columns with both
// others.
std::int32_t independentRowsBound(const CoverCore& core)
{
    std::vector<std::int32_t> order(static_cast<std::size_t>(rowCount(core)));
    for (std::size_t r = 0; r < order.size(); ++r) {
        order[r] = static_cast<std::int32_t>(r);
    }
    // Shorter rows first, ties by index: std::sort takes no buffer, where
    // std::stable_sort falls back silently when memory is short.
    std::sort(order.begin(), order.end(), [&](std::int32_t a, std::int32_t b) {
        // A short row blocks few columns, which leaves more rows free to be counted.
        const std::int32_t lengthA = core.rowStart[static_cast<std::size_t>(a) + 1] -
                                     core.rowStart[static_cast<std::size_t>(a)];
        const std::int32_t lengthB = core.rowStart[static_cast<std::size_t>(b) + 1] -
                                     core.rowStart[static_cast<std::size_t>(b)];
        return lengthA != lengthB ? lengthA < lengthB : a < b;
    });
    std::vector<std::uint8_t> used(static_cast<std::size_t>(columnCount(core)), 0);
    std::int32_t count = 0;
    for (const std::int32_t row : order) {
        const std::int32_t begin = core.rowStart[static_cast<std::size_t>(row)];
        const std::int32_t end = core.rowStart[static_cast<std::size_t>(row) + 1];
        bool free = true;
        for (std::int32_t k = begin; k < end && free; ++k) {
            free =
                used[static_cast<std::size_t>(core.rowColumns[static_cast<std::size_t>(k)])] == 0;
        }
        if (!free) {
            continue;
        }
        // Only a counted row blocks its columns; a skipped one must leave them as they are.
        for (std::int32_t k = begin; k < end; ++k) {
            used[static_cast<std::size_t>(core.rowColumns[static_cast<std::size_t>(k)])] = 1;
        }
        ++count;
    }
    return count;
}

namespace
{

// The rows that only first or second of cover covers (coveredBy counts the
// cover's columns in each row).
void rowsOnlyOf(const CoverCore& core, std::int32_t first, std::int32_t second,
                const std::vector<std::int32_t>& coveredBy, std::vector<std::int32_t>& rows)
{
    rows.clear();
    for (std::int32_t k = core.columnStart[static_cast<std::size_t>(first)];
         k < core.columnStart[static_cast<std::size_t>(first) + 1]; ++k) {
        const std::int32_t row = core.columnRows[static_cast<std::size_t>(k)];
        const auto* begin =
            core.columnRows.data() + core.columnStart[static_cast<std::size_t>(second)];
        const auto* end =
            core.columnRows.data() + core.columnStart[static_cast<std::size_t>(second) + 1];
        // A shared row counts 2 when no third column covers it, an unshared one counts 1. The
        // binary search needs the rows of each column in ascending order.
        const std::int32_t both = std::binary_search(begin, end, row) ? 2 : 1;
        if (coveredBy[static_cast<std::size_t>(row)] == both) {
            rows.push_back(row);
        }
    }
    for (std::int32_t k = core.columnStart[static_cast<std::size_t>(second)];
         k < core.columnStart[static_cast<std::size_t>(second) + 1]; ++k) {
        const std::int32_t row = core.columnRows[static_cast<std::size_t>(k)];
        // Rows shared with first count at least 2, so this test skips them and no row is listed
        // twice.
        if (coveredBy[static_cast<std::size_t>(row)] == 1) {
            rows.push_back(row);
        }
    }
}

// A column that holds every one of rows, or -1.
std::int32_t columnHoldingAll(const CoverCore& core, const std::vector<std::int32_t>& rows)
{
    // A column that holds all the rows holds the first one too, so only the columns of that row
    // are tried. rows must not be empty.
    const std::int32_t first = rows.front();
    for (std::int32_t k = core.rowStart[static_cast<std::size_t>(first)];
         k < core.rowStart[static_cast<std::size_t>(first) + 1]; ++k) {
        const std::int32_t column = core.rowColumns[static_cast<std::size_t>(k)];
        const auto* begin =
            core.columnRows.data() + core.columnStart[static_cast<std::size_t>(column)];
        const auto* end =
            core.columnRows.data() + core.columnStart[static_cast<std::size_t>(column) + 1];
        if (std::all_of(rows.begin(), rows.end(),
                        [&](std::int32_t row) { return std::binary_search(begin, end, row); })) {
            return column;
        }
    }
    return -1;
}

void countCover(const CoverCore& core, std::int32_t column, std::int32_t change,
                std::vector<std::int32_t>& coveredBy)
{
    for (std::int32_t k = core.columnStart[static_cast<std::size_t>(column)];
         k < core.columnStart[static_cast<std::size_t>(column) + 1]; ++k) {
        coveredBy[static_cast<std::size_t>(core.columnRows[static_cast<std::size_t>(k)])] += change;
    }
}

} // namespace

// Looks for pairs of columns that one column, or none, can stand in for, and returns whether the
// cover got shorter. It makes a single pass: a pair passed over before a later replacement is not
// tried again. The columns must be distinct and coveredBy must match the cover after each change,
// as rowsOnlyOf relies on both.
bool replaceTwoByOne(const CoverCore& core, std::vector<std::int32_t>& cover)
{
    std::vector<std::int32_t> coveredBy(static_cast<std::size_t>(rowCount(core)), 0);
    for (const std::int32_t column : cover) {
        countCover(core, column, 1, coveredBy);
    }
    std::vector<std::int32_t> rows;
    bool improved = false;
    for (std::size_t a = 0; a < cover.size(); ++a) {
        for (std::size_t b = a + 1; b < cover.size(); ++b) {
            rowsOnlyOf(core, cover[a], cover[b], coveredBy, rows);
            // The column found may be one of the pair, which then just loses its partner. It
            // cannot be another column of the cover, since that would already cover a row listed
            // as the pair's own. If the pair alone covers rows 0, 2 and 3, any column holding
            // these three replaces it.
            const std::int32_t column = rows.empty() ? -1 : columnHoldingAll(core, rows);
            if (rows.empty() || column >= 0) {
                countCover(core, cover[a], -1, coveredBy);
                countCover(core, cover[b], -1, coveredBy);
                // b lies after a, so erasing it first leaves position a in place.
                cover.erase(cover.begin() + static_cast<std::ptrdiff_t>(b));
                cover[a] = column;
                if (column >= 0) {
                    countCover(core, column, 1, coveredBy);
                } else {
                    // No row depends on the pair, so both columns go, and the -1 just stored at a
                    // never stays in the cover.
                    cover.erase(cover.begin() + static_cast<std::ptrdiff_t>(a));
                }
                improved = true;
                b = a; // the pairs of the new column: a, a + 1, ...
            }
        }
    }
    std::sort(cover.begin(), cover.end());
    return improved;
}
