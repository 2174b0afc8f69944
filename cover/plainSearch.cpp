// The plain exhaustive search for a minimum cover.

#include "plainSearch.h"

#include <algorithm>

namespace
{

// Finds a minimum cover by trying columns recursively, with one PlainSearch passed by reference
// through all depths. searchFrom takes an uncovered row, adds one of its columns through cover,
// recurses, and undoes the addition before the next try, so state on return equals state on entry.
// plainMinimumCover starts it with zero counts and returns the sorted best.
struct PlainSearch {
    const CoveringMatrix& matrix;
    std::vector<std::int32_t> coveredBy; // chosen columns in each row
    std::vector<std::int32_t> chosen;
    std::vector<std::int32_t> best;
    bool found = false;
};

std::int64_t rowsOf(const CoveringMatrix& matrix)
{
    return static_cast<std::int64_t>(matrix.rowStart.size()) - 1;
}

// Counts are kept instead of flags because chosen columns overlap: a row covered by two of them
// goes from 2 to 1 when one is undone, and stays covered.
void cover(PlainSearch& search, std::int32_t column, std::int32_t change)
{
    const CoveringMatrix& matrix = search.matrix;
    for (std::int64_t row = 0; row < rowsOf(matrix); ++row) {
        const auto begin =
            matrix.rowColumns.begin() +
            static_cast<std::ptrdiff_t>(matrix.rowStart[static_cast<std::size_t>(row)]);
        const auto end =
            matrix.rowColumns.begin() +
            static_cast<std::ptrdiff_t>(matrix.rowStart[static_cast<std::size_t>(row) + 1]);
        if (std::find(begin, end, column) != end) {
            search.coveredBy[static_cast<std::size_t>(row)] += change;
        }
    }
}

void searchFrom(PlainSearch& search)
{
    const CoveringMatrix& matrix = search.matrix;
    std::int64_t open = -1;
    // Rows without a column are passed over; taken as open, they would leave nothing to try and no
    // cover would ever be recorded.
    for (std::int64_t row = 0; row < rowsOf(matrix) && open < 0; ++row) {
        const bool hasColumn = matrix.rowStart[static_cast<std::size_t>(row) + 1] >
                               matrix.rowStart[static_cast<std::size_t>(row)];
        if (hasColumn && search.coveredBy[static_cast<std::size_t>(row)] == 0) {
            open = row;
        }
    }
    // A cover of equal size may replace the best here, but not a larger one, since the caller
    // checked the size before branching.
    if (open < 0) {
        search.best = search.chosen;
        search.found = true;
        return;
    }
    // One more column is needed: it must make a cover smaller than the best.
    if (search.found && search.chosen.size() + 1 >= search.best.size()) {
        return;
    }
    for (std::int64_t k = matrix.rowStart[static_cast<std::size_t>(open)];
         k < matrix.rowStart[static_cast<std::size_t>(open) + 1]; ++k) {
        const std::int32_t column = matrix.rowColumns[static_cast<std::size_t>(k)];
        search.chosen.push_back(column);
        cover(search, column, 1);
        searchFrom(search);
        cover(search, column, -1);
        search.chosen.pop_back();
    }
}

} // namespace

std::vector<std::int32_t> plainMinimumCover(const CoveringMatrix& matrix)
{
    PlainSearch search{matrix,
                       std::vector<std::int32_t>(static_cast<std::size_t>(rowsOf(matrix)), 0),
                       {},
                       {},
                       false};
    searchFrom(search);
    std::sort(search.best.begin(), search.best.end());
    search.best.erase(std::unique(search.best.begin(), search.best.end()), search.best.end());
    return search.best;
}
