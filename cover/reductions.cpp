// The core of a matrix and the reductions on it: essential columns, row and
// column dominance, the fixed point of the three, the independent blocks.

#include "coverCore.h"

#include <algorithm>
#include <functional>
#include <new>
#include <numeric>

namespace
{

// Whether every live column of row small is a column of row large.
bool rowWithin(const CoverCore& core, const ReductionState& state, std::int32_t small,
               std::int32_t large)
{
    // The row large is searched over its full column list, dead columns included, which is
    // harmless because the column looked up is already known to be live. The binary search needs
    // ascending columns, an order that coreFromMatrix sets up and compactCore and splitIntoBlocks
    // preserve.
    const auto* largeBegin =
        core.rowColumns.data() + core.rowStart[static_cast<std::size_t>(large)];
    const auto* largeEnd =
        core.rowColumns.data() + core.rowStart[static_cast<std::size_t>(large) + 1];
    for (std::int32_t k = core.rowStart[static_cast<std::size_t>(small)];
         k < core.rowStart[static_cast<std::size_t>(small) + 1]; ++k) {
        const std::int32_t column = core.rowColumns[static_cast<std::size_t>(k)];
        if (state.columnAlive[static_cast<std::size_t>(column)] != 0 &&
            !std::binary_search(largeBegin, largeEnd, column)) {
            return false;
        }
    }
    return true;
}

// Whether every live row of column small is a row of column large.
bool columnWithin(const CoverCore& core, const ReductionState& state, std::int32_t small,
                  std::int32_t large)
{
    // The mirror of rowWithin over the column index. It relies on indexColumns listing the rows of
    // a column in ascending order.
    const auto* largeBegin =
        core.columnRows.data() + core.columnStart[static_cast<std::size_t>(large)];
    const auto* largeEnd =
        core.columnRows.data() + core.columnStart[static_cast<std::size_t>(large) + 1];
    for (std::int32_t k = core.columnStart[static_cast<std::size_t>(small)];
         k < core.columnStart[static_cast<std::size_t>(small) + 1]; ++k) {
        const std::int32_t row = core.columnRows[static_cast<std::size_t>(k)];
        if (state.rowAlive[static_cast<std::size_t>(row)] != 0 &&
            !std::binary_search(largeBegin, largeEnd, row)) {
            return false;
        }
    }
    return true;
}

// Takes a row out and lowers the live count of its columns, so that columnLive of a live column
// stays the number of its live rows. The row must be alive on entry: dropping it twice would
// subtract it twice.
void dropRow(const CoverCore& core, ReductionState& state, std::int32_t row)
{
    state.rowAlive[static_cast<std::size_t>(row)] = 0;
    for (std::int32_t k = core.rowStart[static_cast<std::size_t>(row)];
         k < core.rowStart[static_cast<std::size_t>(row) + 1]; ++k) {
        --state.columnLive[static_cast<std::size_t>(core.rowColumns[static_cast<std::size_t>(k)])];
    }
}

// The live column of row with the fewest live rows.
std::int32_t sparsestColumnOf(const CoverCore& core, const ReductionState& state, std::int32_t row)
{
    // Stays -1 if no column of the row is live. Callers use the result as an index, so they call
    // this only for live rows that still have a live column. On a tie the first column in the row
    // wins.
    std::int32_t best = -1;
    for (std::int32_t k = core.rowStart[static_cast<std::size_t>(row)];
         k < core.rowStart[static_cast<std::size_t>(row) + 1]; ++k) {
        const std::int32_t column = core.rowColumns[static_cast<std::size_t>(k)];
        if (state.columnAlive[static_cast<std::size_t>(column)] != 0 &&
            (best < 0 || state.columnLive[static_cast<std::size_t>(column)] <
                             state.columnLive[static_cast<std::size_t>(best)])) {
            best = column;
        }
    }
    return best;
}

// The live row of column with the fewest live columns.
std::int32_t sparsestRowOf(const CoverCore& core, const ReductionState& state, std::int32_t column)
{
    // Stays -1 for a column without live rows, which is why dropDominatedColumns deals with such
    // columns before it calls this.
    std::int32_t best = -1;
    for (std::int32_t k = core.columnStart[static_cast<std::size_t>(column)];
         k < core.columnStart[static_cast<std::size_t>(column) + 1]; ++k) {
        const std::int32_t row = core.columnRows[static_cast<std::size_t>(k)];
        if (state.rowAlive[static_cast<std::size_t>(row)] != 0 &&
            (best < 0 || state.rowLive[static_cast<std::size_t>(row)] <
                             state.rowLive[static_cast<std::size_t>(best)])) {
            best = row;
        }
    }
    return best;
}

// Live items (rows or columns) ordered by their live count, fewest first,
// in order within one count: a counting sort, as rows may be millions.
std::vector<std::int32_t> liveByCount(const std::vector<std::uint8_t>& alive,
                                      const std::vector<std::int32_t>& live)
{
    // The order is a snapshot: aliveness and counts change while callers walk it, so they test
    // again whether an item is alive before using it.
    std::int32_t most = 0;
    for (std::size_t item = 0; item < alive.size(); ++item) {
        if (alive[item] != 0) {
            most = std::max(most, live[item]);
        }
    }
    // Counts are stored one slot up, so that after the running sum start[n] is the first position
    // for items of count n. Live counts 2, 1, 2 give start 0, 0, 1, 3 and the order 1, 0, 2. The
    // two extra slots make room for index most + 1.
    std::vector<std::int32_t> start(static_cast<std::size_t>(most) + 2, 0);
    for (std::size_t item = 0; item < alive.size(); ++item) {
        if (alive[item] != 0) {
            ++start[static_cast<std::size_t>(live[item]) + 1];
        }
    }
    for (std::size_t count = 1; count < start.size(); ++count) {
        start[count] += start[count - 1];
    }
    std::vector<std::int32_t> order(static_cast<std::size_t>(start.back()));
    for (std::size_t item = 0; item < alive.size(); ++item) {
        if (alive[item] != 0) {
            order[static_cast<std::size_t>(start[static_cast<std::size_t>(live[item])]++)] =
                static_cast<std::int32_t>(item);
        }
    }
    return order;
}

// Follows parents to the item that is its own parent, linking each item on the way to its
// grandparent so that later searches are shorter. For the chain 3, 2, 1, 0, a search from 3 leaves
// 3 under 1 and 2 under 0.
std::int32_t findRoot(std::vector<std::int32_t>& parent, std::int32_t item)
{
    while (parent[static_cast<std::size_t>(item)] != item) {
        const std::int32_t up = parent[static_cast<std::size_t>(item)];
        parent[static_cast<std::size_t>(item)] = parent[static_cast<std::size_t>(up)];
        item = up;
    }
    return item;
}

// A hash of the columns of a row (FNV-1a over the column numbers).
std::uint64_t rowHash(const std::vector<std::int32_t>& columns, std::int64_t begin,
                      std::int64_t end)
{
    // Takes one step per column number, not per byte, and depends on their order, so equal rows
    // hash alike only if both are sorted. Different rows may still collide; distinctRows compares
    // the columns themselves before it calls a row a copy.
    std::uint64_t hash = 0xcbf2'9ce4'8422'2325u;
    for (std::int64_t k = begin; k < end; ++k) {
        hash = (hash ^ static_cast<std::uint32_t>(columns[static_cast<std::size_t>(k)])) *
               0x100'0000'01b3u;
    }
    return hash;
}

// The rows (given by start and columns, each sorted) that have a column and
// no earlier copy, ascending: a matrix of (point, output) rows repeats most
// of them, and the dominance steps should not meet them all.
std::vector<std::size_t> distinctRows(const std::vector<std::int64_t>& start,
                                      const std::vector<std::int32_t>& columns)
{
    const std::size_t rows = start.size() - 1;
    std::vector<std::pair<std::uint64_t, std::size_t>> keyed;
    keyed.reserve(rows);
    for (std::size_t r = 0; r < rows; ++r) {
        if (start[r + 1] > start[r]) {
            keyed.emplace_back(rowHash(columns, start[r], start[r + 1]), r);
        }
    }
    // Pairs sort by hash and then by row number, so within a run of equal hashes the earliest row
    // comes first and is the copy that is kept.
    std::sort(keyed.begin(), keyed.end());
    auto sameRow = [&](std::size_t a, std::size_t b) {
        return std::equal(columns.begin() + static_cast<std::ptrdiff_t>(start[a]),
                          columns.begin() + static_cast<std::ptrdiff_t>(start[a + 1]),
                          columns.begin() + static_cast<std::ptrdiff_t>(start[b]),
                          columns.begin() + static_cast<std::ptrdiff_t>(start[b + 1]));
    };
    std::vector<std::uint8_t> copy(rows, 1); // rows without a column count as copies
    for (std::size_t k = 0; k < keyed.size(); ++k) {
        bool earlier = false;
        // Looks back over the whole run of equal hashes, not just at the neighbour, since a
        // colliding row may stand between two copies. With rows 2 and 7 equal and row 5 colliding,
        // 7 is compared with 5 and then with 2.
        for (std::size_t j = k; j > 0 && keyed[j - 1].first == keyed[k].first && !earlier; --j) {
            earlier = sameRow(keyed[j - 1].second, keyed[k].second);
        }
        copy[keyed[k].second] = earlier ? 1 : 0;
    }
    // Walking the rows by number restores the ascending order that sorting by hash lost.
    std::vector<std::size_t> kept;
    for (std::size_t r = 0; r < rows; ++r) {
        if (copy[r] == 0) {
            kept.push_back(r);
        }
    }
    return kept;
}

} // namespace

// Builds the core in stages: clean each row into a local copy, keep the distinct rows, copy those
// with 32-bit indices, then index the columns. A row left without a valid column is dropped and
// does not make the problem infeasible. rowIds keeps the row numbers of the matrix, of which a
// repeated row contributes its first.
CoverCore coreFromMatrix(const CoveringMatrix& matrix)
{
    const std::size_t rows = matrix.rowStart.empty() ? 0 : matrix.rowStart.size() - 1;
    const std::int32_t columnTotal = std::max(matrix.columns, std::int32_t{0});
    // A row's range is clamped to the entries there are, so that a malformed
    // matrix reads nothing outside them.
    const auto entries = static_cast<std::int64_t>(matrix.rowColumns.size());
    auto entryAt = [&](std::size_t r) {
        return std::min(std::max(matrix.rowStart[r], std::int64_t{0}), entries);
    };
    std::vector<std::int32_t> columns;
    columns.reserve(matrix.rowColumns.size());
    std::vector<std::int64_t> start(rows + 1, 0);
    for (std::size_t r = 0; r < rows; ++r) {
        const std::size_t first = columns.size();
        // Both ends are clamped, so a range that runs backwards, such as 5 to 3, gives an empty
        // row. Column numbers outside the matrix are skipped because they are used as indices
        // later.
        for (std::int64_t k = entryAt(r); k < entryAt(r + 1); ++k) {
            const std::int32_t column = matrix.rowColumns[static_cast<std::size_t>(k)];
            if (column >= 0 && column < columnTotal) {
                columns.push_back(column);
            }
        }
        // Rows come sorted as a rule; a row that is not gets sorted here.
        const auto begin = columns.begin() + static_cast<std::ptrdiff_t>(first);
        // Searching for a neighbour that is not strictly larger finds disorder and duplicates in
        // one linear pass. A row 1, 3, 3 is caught and becomes 1, 3; a strictly ascending row is
        // left as it is. Duplicates must go, or they would inflate the live counts and hide
        // essential columns.
        if (std::adjacent_find(begin, columns.end(), std::greater_equal<std::int32_t>()) !=
            columns.end()) {
            std::sort(begin, columns.end());
            columns.erase(std::unique(begin, columns.end()), columns.end());
        }
        start[r + 1] = static_cast<std::int64_t>(columns.size());
    }
    CoverCore core;
    for (const std::size_t r : distinctRows(start, columns)) {
        // Checked before the row is added and summed in 64 bits, so the limit is tested before any
        // size is cast to 32 bits. The row number is tested too, as rowIds stores it. A matrix
        // over the limit is reported as a failed allocation.
        if (static_cast<std::int64_t>(core.rowColumns.size()) + (start[r + 1] - start[r]) >
                MAX_CORE_ENTRIES ||
            r > static_cast<std::size_t>(MAX_CORE_ENTRIES)) {
            throw std::bad_alloc();
        }
        core.rowColumns.insert(core.rowColumns.end(),
                               columns.begin() + static_cast<std::ptrdiff_t>(start[r]),
                               columns.begin() + static_cast<std::ptrdiff_t>(start[r + 1]));
        core.rowStart.push_back(static_cast<std::int32_t>(core.rowColumns.size()));
        core.rowIds.push_back(static_cast<std::int32_t>(r));
    }
    // At first a column's index is its own number. Compacting and splitting renumber the columns
    // but carry these ids along, so a result can be mapped back to the matrix.
    core.columnIds.resize(static_cast<std::size_t>(columnTotal));
    std::iota(core.columnIds.begin(), core.columnIds.end(), 0);
    core.columnCost.assign(static_cast<std::size_t>(columnTotal), 0);
    // Columns for which the matrix gives no cost keep cost 0, and surplus costs are ignored.
    for (std::size_t c = 0; c < matrix.columnCost.size() && c < core.columnCost.size(); ++c) {
        core.columnCost[c] = matrix.columnCost[c];
    }
    indexColumns(core);
    return core;
}

// Builds the column-to-rows lists from the row lists by counting, summing and placing. The columns
// must already be in the core, as their count sizes the index, and it has to run again whenever
// rows change. Rows 0, 1 and 1 alone give columnStart 0, 1, 3 and columnRows 0, 0, 1.
void indexColumns(CoverCore& core)
{
    const auto columns = static_cast<std::size_t>(columnCount(core));
    core.columnStart.assign(columns + 1, 0);
    for (const std::int32_t column : core.rowColumns) {
        ++core.columnStart[static_cast<std::size_t>(column) + 1];
    }
    for (std::size_t c = 0; c < columns; ++c) {
        core.columnStart[c + 1] += core.columnStart[c];
    }
    core.columnRows.resize(core.rowColumns.size());
    // A separate write position per column leaves columnStart intact. Rows are placed in ascending
    // order, which columnWithin needs.
    std::vector<std::int32_t> next(core.columnStart.begin(), core.columnStart.end() - 1);
    for (std::int32_t row = 0; row < rowCount(core); ++row) {
        for (std::int32_t k = core.rowStart[static_cast<std::size_t>(row)];
             k < core.rowStart[static_cast<std::size_t>(row) + 1]; ++k) {
            const auto column =
                static_cast<std::size_t>(core.rowColumns[static_cast<std::size_t>(k)]);
            core.columnRows[static_cast<std::size_t>(next[column]++)] = row;
        }
    }
}

// With everything alive, the live counts are simply the lengths of the lists. From here on they
// are kept up by subtraction and not counted anew, so rows and columns should be removed through
// the functions below.
ReductionState startReduction(const CoverCore& core)
{
    ReductionState state;
    const auto rows = static_cast<std::size_t>(rowCount(core));
    const auto columns = static_cast<std::size_t>(columnCount(core));
    state.rowAlive.assign(rows, 1);
    state.columnAlive.assign(columns, 1);
    state.rowLive.resize(rows);
    for (std::size_t r = 0; r < rows; ++r) {
        state.rowLive[r] = core.rowStart[r + 1] - core.rowStart[r];
    }
    state.columnLive.resize(columns);
    for (std::size_t c = 0; c < columns; ++c) {
        state.columnLive[c] = core.columnStart[c + 1] - core.columnStart[c];
    }
    return state;
}

// Puts a column in the cover and drops the live rows it covers. The rowLive counts need no change:
// every live row that had this column is gone, and the other rows never counted it.
void chooseColumn(const CoverCore& core, ReductionState& state, std::int32_t column)
{
    state.chosen.push_back(column);
    state.columnAlive[static_cast<std::size_t>(column)] = 0;
    for (std::int32_t k = core.columnStart[static_cast<std::size_t>(column)];
         k < core.columnStart[static_cast<std::size_t>(column) + 1]; ++k) {
        const std::int32_t row = core.columnRows[static_cast<std::size_t>(k)];
        if (state.rowAlive[static_cast<std::size_t>(row)] != 0) {
            dropRow(core, state, row);
        }
    }
    state.columnLive[static_cast<std::size_t>(column)] = 0;
}

// Removes a column without choosing it, so its rows stay and must be covered by others. The column
// must be alive on entry, or its rows would lose it twice.
void dropColumn(const CoverCore& core, ReductionState& state, std::int32_t column)
{
    state.columnAlive[static_cast<std::size_t>(column)] = 0;
    for (std::int32_t k = core.columnStart[static_cast<std::size_t>(column)];
         k < core.columnStart[static_cast<std::size_t>(column) + 1]; ++k) {
        const auto row = static_cast<std::size_t>(core.columnRows[static_cast<std::size_t>(k)]);
        // Dead rows are tested first and not counted down, as they are covered or implied already.
        // A live row that reaches 0 can no longer be covered, which makes the whole state
        // infeasible.
        if (state.rowAlive[row] != 0 && --state.rowLive[row] == 0) {
            state.infeasible = true;
        }
    }
}

// A live row with a single live column forces that column into every cover. Choosing it may drop
// other rows further on, so aliveness is read afresh for each row.
bool takeEssentialColumns(const CoverCore& core, ReductionState& state)
{
    bool took = false;
    bool again = true;
    while (again && !state.infeasible) {
        again = false;
        for (std::int32_t row = 0; row < rowCount(core); ++row) {
            if (state.rowAlive[static_cast<std::size_t>(row)] == 0 ||
                state.rowLive[static_cast<std::size_t>(row)] != 1) {
                continue;
            }
            // With exactly one live column in the row, the sparsest column is that one.
            chooseColumn(core, state, sparsestColumnOf(core, state, row));
            took = true;
            again = true;
        }
    }
    return took;
}

// If the live columns of one row all belong to another, covering the first covers the second, so
// the larger row is dropped: 0, 1 removes 0, 1, 4. Rows with few columns come first, as they are
// the likeliest to lie within others. Of two equal rows the first met survives, because the
// dropped one is skipped when its turn comes.
bool dropDominatedRows(const CoverCore& core, ReductionState& state, WorkMeter& meter)
{
    bool dropped = false;
    for (const std::int32_t row : liveByCount(state.rowAlive, state.rowLive)) {
        if (state.rowAlive[static_cast<std::size_t>(row)] == 0) {
            continue;
        }
        // A row that contains this one has all its live columns, so searching the rows of any one
        // of them misses nothing; the sparsest has the fewest live candidates. There is a live
        // column here because reduceToFixedPoint stops once the state is infeasible.
        const std::int32_t column = sparsestColumnOf(core, state, row);
        const std::int32_t size = state.rowLive[static_cast<std::size_t>(row)];
        const std::int32_t begin = core.columnStart[static_cast<std::size_t>(column)];
        const std::int32_t end = core.columnStart[static_cast<std::size_t>(column) + 1];
        // The charge is the full length of the list, dead rows included, since the loop steps over
        // those as well.
        tickMeter(meter, end - begin);
        for (std::int32_t k = begin; k < end; ++k) {
            const std::int32_t other = core.columnRows[static_cast<std::size_t>(k)];
            // The cheap tests come first to spare the subset test: a row with fewer live columns
            // than this one cannot contain it.
            if (other == row || state.rowAlive[static_cast<std::size_t>(other)] == 0 ||
                state.rowLive[static_cast<std::size_t>(other)] < size ||
                !rowWithin(core, state, row, other)) {
                continue;
            }
            dropRow(core, state, other);
            dropped = true;
        }
    }
    return dropped;
}

// A column whose live rows all belong to another can be swapped for that other in any cover, so
// the smaller column is dropped, the reverse of the rule for rows. This never makes a row
// infeasible, since each live row that loses the column keeps the one that dominates it.
bool dropDominatedColumns(const CoverCore& core, ReductionState& state, bool costMatters,
                          WorkMeter& meter)
{
    bool dropped = false;
    for (const std::int32_t column : liveByCount(state.columnAlive, state.columnLive)) {
        const auto c = static_cast<std::size_t>(column);
        if (state.columnAlive[c] == 0) {
            continue;
        }
        // A column that covers nothing more is marked dead directly: no live row counts it, so
        // there is nothing for dropColumn to update.
        if (state.columnLive[c] == 0) {
            state.columnAlive[c] = 0;
            dropped = true;
            continue;
        }
        // A dominating column has to be in every live row of this one, so the columns of a single
        // row are candidates enough, and the row with the fewest live columns is used.
        const std::int32_t row = sparsestRowOf(core, state, column);
        const std::int32_t begin = core.rowStart[static_cast<std::size_t>(row)];
        const std::int32_t end = core.rowStart[static_cast<std::size_t>(row) + 1];
        tickMeter(meter, end - begin);
        for (std::int32_t k = begin; k < end; ++k) {
            const auto other =
                static_cast<std::size_t>(core.rowColumns[static_cast<std::size_t>(k)]);
            // When costs matter, a dearer column may not displace a cheaper one: of two equal
            // columns costing 2 and 5, only the one costing 5 can be dropped. Without costs, the
            // first of two equal columns goes, and being dead it cannot remove the other.
            if (other == c || state.columnAlive[other] == 0 ||
                state.columnLive[other] < state.columnLive[c] ||
                (costMatters && core.columnCost[other] > core.columnCost[c]) ||
                !columnWithin(core, state, column, static_cast<std::int32_t>(other))) {
                continue;
            }
            dropColumn(core, state, column);
            dropped = true;
            // The column is gone, so a second dominating column must not drop it again and lower
            // the counts twice.
            break;
        }
    }
    return dropped;
}

// Repeats the steps because each can open the way for another: a dropped column may leave a row
// with one choice, and a dropped row may shrink a column until another contains it. It ends
// because every change removes at least one row or column for good.
void reduceToFixedPoint(const CoverCore& core, ReductionState& state, const ReductionSteps& steps,
                        WorkMeter& meter)
{
    bool changed = true;
    while (changed && !state.infeasible) {
        changed = takeEssentialColumns(core, state);
        // An infeasible state may hold a live row without live columns, for which the dominance
        // steps would find no column to index with.
        if (state.infeasible) {
            return;
        }
        if (steps.rowDominance && dropDominatedRows(core, state, meter)) {
            changed = true;
        }
        if (steps.columnDominance && dropDominatedColumns(core, state, steps.costMatters, meter)) {
            changed = true;
        }
    }
}

// Copies what is still alive into a smaller core with dense numbering. The chosen columns are not
// carried over: they are indices into the old core and have to be translated through its
// columnIds.
CoverCore compactCore(const CoverCore& core, const ReductionState& state)
{
    CoverCore compact;
    std::vector<std::int32_t> newColumn(static_cast<std::size_t>(columnCount(core)), -1);
    for (std::size_t c = 0; c < newColumn.size(); ++c) {
        if (state.columnAlive[c] != 0) {
            // The count before the push is the new index, so with columns 0, 2 and 3 alive they
            // become 0, 1 and 2. Keeping their order keeps every row sorted.
            newColumn[c] = columnCount(compact);
            compact.columnIds.push_back(core.columnIds[c]);
            compact.columnCost.push_back(core.columnCost[c]);
        }
    }
    for (std::int32_t row = 0; row < rowCount(core); ++row) {
        if (state.rowAlive[static_cast<std::size_t>(row)] == 0) {
            continue;
        }
        for (std::int32_t k = core.rowStart[static_cast<std::size_t>(row)];
             k < core.rowStart[static_cast<std::size_t>(row) + 1]; ++k) {
            const std::int32_t mapped =
                newColumn[static_cast<std::size_t>(core.rowColumns[static_cast<std::size_t>(k)])];
            // Dead columns still stand in the old row lists and are left out here, marked by -1.
            if (mapped >= 0) {
                compact.rowColumns.push_back(mapped);
            }
        }
        compact.rowStart.push_back(static_cast<std::int32_t>(compact.rowColumns.size()));
        compact.rowIds.push_back(core.rowIds[static_cast<std::size_t>(row)]);
    }
    indexColumns(compact);
    return compact;
}

// Joins columns that share a row, directly or through other rows, and makes a core of each group.
// No row spans two groups, so each can be solved alone and the covers put together. Every row must
// have a column, as its first entry is read without a test.
std::vector<CoverCore> splitIntoBlocks(const CoverCore& core)
{
    const std::int32_t columns = columnCount(core);
    std::vector<std::int32_t> parent(static_cast<std::size_t>(columns));
    std::iota(parent.begin(), parent.end(), 0);
    for (std::int32_t row = 0; row < rowCount(core); ++row) {
        const std::int32_t first =
            core.rowColumns[static_cast<std::size_t>(core.rowStart[static_cast<std::size_t>(row)])];
        for (std::int32_t k = core.rowStart[static_cast<std::size_t>(row)] + 1;
             k < core.rowStart[static_cast<std::size_t>(row) + 1]; ++k) {
            const std::int32_t a = findRoot(parent, first);
            const std::int32_t b = findRoot(parent, core.rowColumns[static_cast<std::size_t>(k)]);
            // The smaller root becomes the parent, so the root of a group is its lowest column. If
            // both are the same root, this changes nothing.
            parent[static_cast<std::size_t>(std::max(a, b))] = std::min(a, b);
        }
    }
    std::vector<std::int32_t> blockOf(static_cast<std::size_t>(columns), -1);
    std::int32_t blocks = 0;
    // Blocks are numbered by their lowest column. Rows 0, 2 and 1, 3 give the roots 0, 1, 0, 1 and
    // so two blocks. A column that is in no row becomes a block of its own without rows.
    for (std::int32_t c = 0; c < columns; ++c) {
        const std::int32_t root = findRoot(parent, c);
        if (blockOf[static_cast<std::size_t>(root)] < 0) {
            blockOf[static_cast<std::size_t>(root)] = blocks++;
        }
        blockOf[static_cast<std::size_t>(c)] = blockOf[static_cast<std::size_t>(root)];
    }
    // Also covers a core without columns, where no block was counted; the caller still gets one
    // core back.
    if (blocks <= 1) {
        return {core};
    }
    // Each block's columns keep their order, and so do its rows: one pass
    // over the core builds every block.
    std::vector<CoverCore> result(static_cast<std::size_t>(blocks));
    // Holds each column's index within its own block, so values repeat across blocks: columns 0 to
    // 3 in blocks 0, 1, 0, 1 get 0, 0, 1, 1.
    std::vector<std::int32_t> newColumn(static_cast<std::size_t>(columns));
    for (std::int32_t c = 0; c < columns; ++c) {
        CoverCore& block = result[static_cast<std::size_t>(blockOf[static_cast<std::size_t>(c)])];
        newColumn[static_cast<std::size_t>(c)] = columnCount(block);
        block.columnIds.push_back(core.columnIds[static_cast<std::size_t>(c)]);
        block.columnCost.push_back(core.columnCost[static_cast<std::size_t>(c)]);
    }
    for (std::int32_t row = 0; row < rowCount(core); ++row) {
        const std::int32_t begin = core.rowStart[static_cast<std::size_t>(row)];
        const std::int32_t end = core.rowStart[static_cast<std::size_t>(row) + 1];
        // Any column of the row would name the same block, since the joining above put them all
        // together.
        CoverCore& block = result[static_cast<std::size_t>(
            blockOf[static_cast<std::size_t>(core.rowColumns[static_cast<std::size_t>(begin)])])];
        for (std::int32_t k = begin; k < end; ++k) {
            block.rowColumns.push_back(
                newColumn[static_cast<std::size_t>(core.rowColumns[static_cast<std::size_t>(k)])]);
        }
        block.rowStart.push_back(static_cast<std::int32_t>(block.rowColumns.size()));
        block.rowIds.push_back(core.rowIds[static_cast<std::size_t>(row)]);
    }
    // The index is built last because it needs all the columns and rows of a block in place.
    for (CoverCore& block : result) {
        indexColumns(block);
    }
    return result;
}
