// The covering solver's steps on small matrices with known answers, and the
// whole solver against brute force over every subset of columns and against
// the plain search.

#include "bench/coverMatrix.h"
#include "cover/coverCore.h"
#include "cover/covering.h"
#include "cover/plainSearch.h"

#include <atomic>
#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace
{

using Rows = std::vector<std::vector<std::int32_t>>;

// Builds the solver's row-compressed input from literal rows. Columns are kept as given, unsorted
// and unchecked, so a test can pass duplicates, empty rows or columns outside the range on
// purpose.
CoveringMatrix matrixOf(std::int32_t columns, const Rows& rows,
                        const std::vector<std::int32_t>& cost = {})
{
    CoveringMatrix matrix;
    matrix.columns = columns;
    for (const auto& row : rows) {
        matrix.rowColumns.insert(matrix.rowColumns.end(), row.begin(), row.end());
        // Only row ends are pushed, so row r spans rowStart[r] to rowStart[r + 1] on condition
        // that a fresh CoveringMatrix already holds the leading 0.
        matrix.rowStart.push_back(static_cast<std::int64_t>(matrix.rowColumns.size()));
    }
    // An empty cost list means cost 1 for each column, which leaves the number of columns as the
    // sole measure.
    matrix.columnCost =
        cost.empty() ? std::vector<std::int32_t>(static_cast<std::size_t>(columns), 1) : cost;
    return matrix;
}

// The live rows of a state, in the core's numbering, each as its live
// columns.
Rows liveRows(const CoverCore& core, const ReductionState& state)
{
    Rows rows;
    for (std::int32_t r = 0; r < rowCount(core); ++r) {
        if (state.rowAlive[static_cast<std::size_t>(r)] == 0) {
            continue;
        }
        std::vector<std::int32_t> row;
        for (std::int32_t k = core.rowStart[static_cast<std::size_t>(r)];
             k < core.rowStart[static_cast<std::size_t>(r) + 1]; ++k) {
            const std::int32_t column = core.rowColumns[static_cast<std::size_t>(k)];
            // A live row is listed without its dropped columns, so the result shows both kinds of
            // removal: {0, 1, 2} with column 1 dropped reads {0, 2}.
            if (state.columnAlive[static_cast<std::size_t>(column)] != 0) {
                row.push_back(column);
            }
        }
        rows.push_back(row);
    }
    return rows;
}

// Checks against the matrix as given, not the reduced core, so a wrong mapping of columns back
// from the core would show up here too.
bool covers(const CoveringMatrix& matrix, const std::vector<std::int32_t>& chosen)
{
    for (std::size_t r = 0; r + 1 < matrix.rowStart.size(); ++r) {
        // A row without columns can't be covered by anything and counts as covered from the start,
        // as in bruteForceMinimum.
        bool covered = matrix.rowStart[r] == matrix.rowStart[r + 1];
        for (std::int64_t k = matrix.rowStart[r]; k < matrix.rowStart[r + 1] && !covered; ++k) {
            for (const std::int32_t column : chosen) {
                covered = covered || column == matrix.rowColumns[static_cast<std::size_t>(k)];
            }
        }
        if (!covered) {
            return false;
        }
    }
    return true;
}

// The least number of columns of a cover, over every subset (<= 20 columns).
std::int32_t bruteForceMinimum(const CoveringMatrix& matrix)
{
    // Each row becomes a bit mask of its columns, so a subset covers the row when the two masks
    // share a bit. Columns must lie in 0 to 31 for the shift to be defined. Costs play no part:
    // the answer is a count.
    std::vector<std::uint32_t> rowMasks;
    for (std::size_t r = 0; r + 1 < matrix.rowStart.size(); ++r) {
        std::uint32_t mask = 0;
        for (std::int64_t k = matrix.rowStart[r]; k < matrix.rowStart[r + 1]; ++k) {
            mask |= std::uint32_t{1} << matrix.rowColumns[static_cast<std::size_t>(k)];
        }
        // A zero mask would meet no subset and make each one fail, so empty rows are left out.
        if (mask != 0) {
            rowMasks.push_back(mask);
        }
    }
    // All columns together cover every non-empty row, so this start is a true answer even if no
    // smaller subset is found.
    std::int32_t best = matrix.columns;
    for (std::uint32_t subset = 0; subset < (std::uint32_t{1} << matrix.columns); ++subset) {
        std::int32_t size = 0;
        // Each step clears the lowest set bit, so the loop runs once per chosen column: 0b1011,
        // 0b1010, 0b1000, 0 gives size 3.
        for (std::uint32_t bits = subset; bits != 0; bits &= bits - 1) {
            ++size;
        }
        // Subsets that can't improve on the best are skipped before the costlier pass over the
        // rows.
        if (size >= best) {
            continue;
        }
        bool all = true;
        for (const std::uint32_t mask : rowMasks) {
            all = all && (mask & subset) != 0;
        }
        if (all) {
            best = size;
        }
    }
    return best;
}

// A random matrix: each column in each row with the given chance, every row
// given at least one column.
CoveringMatrix randomMatrix(std::mt19937& random, std::int32_t columns, std::int32_t rows,
                            double density)
{
    // The engine comes in by reference, so successive calls go on in one sequence and give
    // different matrices. The standard fixes the engine's numbers but not those of the
    // distributions, so another standard library may draw other matrices; tests should compute the
    // expected answer, not write it down.
    std::bernoulli_distribution in(density);
    std::uniform_int_distribution<std::int32_t> anyColumn(0, columns - 1);
    std::uniform_int_distribution<std::int32_t> anyCost(1, 6);
    Rows table;
    for (std::int32_t r = 0; r < rows; ++r) {
        std::vector<std::int32_t> row;
        for (std::int32_t c = 0; c < columns; ++c) {
            if (in(random)) {
                row.push_back(c);
            }
        }
        // This extra draw happens only for an empty row, so changing it shifts all later matrices
        // of the same seed.
        if (row.empty()) {
            row.push_back(anyColumn(random));
        }
        table.push_back(row);
    }
    std::vector<std::int32_t> cost;
    for (std::int32_t c = 0; c < columns; ++c) {
        cost.push_back(anyCost(random));
    }
    return matrixOf(columns, table, cost);
}

CoveringResult
solve(const CoveringMatrix& matrix,
      std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max())
{
    WorkMeter meter = quietWorkMeter();
    CoveringLimits limits;
    limits.deadline = deadline;
    return solveCovering(matrix, limits, meter);
}

// The solver with CBC's search on (where the build has it) or off.
CoveringResult solveBy(
    const CoveringMatrix& matrix, bool integerSearch,
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max())
{
    WorkMeter meter = quietWorkMeter();
    CoveringLimits limits;
    limits.deadline = deadline;
    return solveCoveringBy(matrix, limits, integerSearch, meter);
}

// Both searches: the own one, and CBC's where the build has it.
const bool searches[] = {false, true};

// One run of the reductions: the matrix, the steps allowed and the state expected when nothing
// more applies.
struct ReductionCase {
    const char* name;
    std::int32_t columns;
    Rows rows;
    std::vector<std::int32_t> cost;
    // The first flag lets a row leave that holds all columns of another, the second lets dominated
    // columns leave. Essential columns are taken even with both off, as the first two cases show.
    ReductionSteps steps;
    std::vector<std::int32_t> chosen; // in the order taken
    Rows left;                        // the live rows at the fixed point
};

// The last case also pins the order of steps. Column 4 is essential and takes rows {3, 4} and {4};
// {0, 1, 2} leaves because it holds {0, 1}; then 1 outlasts its equal 0, and 3 its equal 2. Were
// columns compared before that row left, 2 would cover more than 3 and dominate it, and the result
// would be 4, 1, 2.
const ReductionCase reductionCases[] = {
    {"an essential column takes its other rows along",
     4,
     {{0}, {0, 1}, {2, 3}},
     {},
     {false, false},
     {0},
     {{2, 3}}},
    {"essentials chain through a dropped column",
     3,
     {{0}, {1}, {0, 1, 2}},
     {},
     {false, false},
     {0, 1},
     {}},
    {"a row holding another row's columns leaves",
     3,
     {{0, 1}, {0, 1, 2}, {1, 2}},
     {},
     {true, false},
     {},
     {{0, 1}, {1, 2}}},
    {"of two equal rows one stays", 2, {{0, 1}, {0, 1}}, {}, {true, false}, {}, {{0, 1}}},
    {"a dominated column leaves, then its rival is essential",
     3,
     {{0, 1}, {1, 2}},
     {},
     {false, true},
     {1},
     {}},
    {"a dominated but cheaper column stays", 2, {{0, 1}, {1}}, {}, {false, true}, {1}, {}},
    {"a cheaper column with fewer rows stays",
     3,
     {{0, 1}, {1, 2}},
     {1, 5, 1},
     {false, true},
     {},
     {{0, 1}, {1, 2}}},
    {"a cycle is its own cyclic core",
     3,
     {{0, 1}, {1, 2}, {0, 2}},
     {},
     {true, true},
     {},
     {{0, 1}, {1, 2}, {0, 2}}},
    // Of two equal columns the later stays.
    {"all steps together",
     5,
     {{0, 1}, {0, 1, 2}, {2, 3}, {3, 4}, {4}},
     {},
     {true, true},
     {4, 1, 3},
     {}},
};

TEST(CoverReductions, ReachTheKnownFixedPoint)
{
    for (const ReductionCase& row : reductionCases) {
        SCOPED_TRACE(row.name);
        const CoverCore core = coreFromMatrix(matrixOf(row.columns, row.rows, row.cost));
        ReductionState state = startReduction(core);
        WorkMeter meter = quietWorkMeter();
        reduceToFixedPoint(core, state, row.steps, meter);
        EXPECT_FALSE(state.infeasible);
        // The comparison is by order as well as content, so a change in the order in which
        // essentials are found fails here even if the set is the same.
        EXPECT_EQ(row.chosen, state.chosen);
        EXPECT_EQ(row.left, liveRows(core, state));
    }
}

TEST(CoverReductions, ADroppedLastColumnMakesTheStateInfeasible)
{
    // Column 0 is the only one of the first row, so dropping it leaves that row uncoverable,
    // although the second row still has column 1.
    const CoverCore core = coreFromMatrix(matrixOf(2, {{0}, {0, 1}}));
    ReductionState state = startReduction(core);
    dropColumn(core, state, 0);
    EXPECT_TRUE(state.infeasible);
}

TEST(CoverReductions, CopiesOfARowAndEmptyRowsLeaveTheCore)
{
    // Columns outside the matrix are dropped: the last row is a copy of {1}.
    const CoverCore core = coreFromMatrix(matrixOf(3, {{2, 0}, {}, {0, 2, 2}, {1}, {7, 1, -2}}));
    // Rows are compared after sorting and removing repeats: {2, 0} and {0, 2, 2} both become {0,
    // 2}. The first of equal rows gives the id, hence rows 0 and 3.
    EXPECT_EQ((std::vector<std::int32_t>{0, 2, 1}), core.rowColumns);
    EXPECT_EQ((std::vector<std::int32_t>{0, 3}), core.rowIds);
}

TEST(CoverBlocks, SplitWhereNoRowJoinsThem)
{
    // The columns of the two blocks interleave and some rows are written backwards, so the
    // expected ids also pin the order: ascending within a block, the block of column 0 first.
    const CoverCore core =
        coreFromMatrix(matrixOf(6, {{0, 3}, {3, 5}, {5, 0}, {1, 2}, {2, 4}, {4, 1}}));
    const std::vector<CoverCore> blocks = splitIntoBlocks(core);
    // An assertion that ends the test, since the lines below index both blocks.
    ASSERT_EQ(2u, blocks.size());
    EXPECT_EQ((std::vector<std::int32_t>{0, 3, 5}), blocks[0].columnIds);
    EXPECT_EQ((std::vector<std::int32_t>{0, 1, 2}), blocks[0].rowIds);
    EXPECT_EQ((std::vector<std::int32_t>{1, 2, 4}), blocks[1].columnIds);
    EXPECT_EQ(1u, splitIntoBlocks(coreFromMatrix(matrixOf(2, {{0, 1}}))).size());
}

TEST(CoverBounds, IndependentRowsAndLagrangianOnKnownMatrices)
{
    // Three rows pairwise sharing a column: one independent row, LP 1.5, so
    // the Lagrangian proves 2.
    const CoverCore triangle = coreFromMatrix(matrixOf(3, {{0, 1}, {1, 2}, {0, 2}}));
    EXPECT_EQ(1, independentRowsBound(triangle));
    WorkMeter meter = quietWorkMeter();
    SubgradientLimits limits;
    limits.iterations = 200;
    limits.target = 2;
    const LagrangianBound bound = lagrangianBound(triangle, {}, limits, meter);
    EXPECT_EQ(2, bound.proven);
    // The Lagrangian bound of a covering problem can't exceed its LP value, here 1.5 with half of
    // each column; the margin is for rounding. A number of columns is whole, so a value clearly
    // above 1 is enough to prove 2.
    EXPECT_LE(bound.value, 1.5 + 1e-9);
    // Disjoint rows: the independent rows are the answer.
    EXPECT_EQ(3, independentRowsBound(coreFromMatrix(matrixOf(6, {{0, 1}, {2, 3}, {4, 5}}))));
}

TEST(CoverBounds, RoundingNeverLiftsAValueJustBelowAnInteger)
{
    // The values ask for a ceiling with some slack: at least 1e-9, so that 2.0 + 1e-9 stays 2, and
    // less than 1e-3, so that 2.001 gives 3. Too low a bound costs only search time, while one too
    // high could pass off a cover as optimal.
    EXPECT_EQ(3, provenFromValue(3.0));
    EXPECT_EQ(3, provenFromValue(3.0 - 1e-12)); // a rounded form of 3
    EXPECT_EQ(3, provenFromValue(2.5));
    EXPECT_EQ(3, provenFromValue(2.0 + 1e-3));
    EXPECT_EQ(2, provenFromValue(2.0 + 1e-9)); // maybe 2 before rounding
}

TEST(CoverGreedy, CoversAndKeepsNoRedundantColumn)
{
    std::mt19937 random(7);
    for (std::int32_t round = 0; round < 50; ++round) {
        const CoverCore core = coreFromMatrix(randomMatrix(random, 12, 20, 0.25));
        const std::vector<std::int32_t> cover = greedyCover(core, {}, {});
        // Must hold first: if the full cover missed a row, each smaller one would miss it too and
        // the check below would pass for nothing.
        ASSERT_TRUE(coversEveryRow(core, cover));
        for (std::size_t k = 0; k < cover.size(); ++k) {
            // Greedy promises no minimum, only that no single column can be taken away.
            std::vector<std::int32_t> fewer = cover;
            fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(k));
            EXPECT_FALSE(coversEveryRow(core, fewer));
        }
    }
}

TEST(CoverSolver, MatchesBruteForceAndThePlainSearch)
{
    std::mt19937 random(2027);
    for (std::int32_t round = 0; round < 400; ++round) {
        // The three sizes run with different periods to mix shapes: round 17 has 2 columns, 30
        // rows and density 0.35. At most 16 columns keeps brute force to 65536 subsets.
        const std::int32_t columns = 1 + round % 16;
        const std::int32_t rows = 1 + (round * 7) % 30;
        const double density = 0.1 + 0.05 * (round % 6);
        const CoveringMatrix matrix = randomMatrix(random, columns, rows, density);
        SCOPED_TRACE("round " + std::to_string(round));
        const std::int32_t minimum = bruteForceMinimum(matrix);
        for (const bool integerSearch : searches) {
            SCOPED_TRACE(integerSearch ? "CBC" : "own search");
            const CoveringResult result = solveBy(matrix, integerSearch);
            ASSERT_EQ(CoveringStatus::optimal, result.status);
            ASSERT_TRUE(covers(matrix, result.chosen));
            EXPECT_EQ(minimum, static_cast<std::int32_t>(result.chosen.size()));
            // An optimal result must carry its proof, so the bound has to equal the size and not
            // merely stay below it.
            EXPECT_EQ(minimum, result.lowerBound);
        }
        const std::vector<std::int32_t> plain = plainMinimumCover(matrix);
        EXPECT_TRUE(covers(matrix, plain));
        EXPECT_EQ(minimum, static_cast<std::int32_t>(plain.size()));
    }
}

TEST(CoverSolver, LargerRandomMatricesAgreeWithThePlainSearch)
{
    std::mt19937 random(99);
    for (std::int32_t round = 0; round < 20; ++round) {
        // With 26 columns there are some 67 million subsets, too many for brute force, so the
        // plain search, checked against it on smaller matrices above, is the reference.
        const CoveringMatrix matrix = randomMatrix(random, 26, 40, 0.12);
        SCOPED_TRACE("round " + std::to_string(round));
        const std::size_t minimum = plainMinimumCover(matrix).size();
        for (const bool integerSearch : searches) {
            SCOPED_TRACE(integerSearch ? "CBC" : "own search");
            const CoveringResult result = solveBy(matrix, integerSearch);
            ASSERT_EQ(CoveringStatus::optimal, result.status);
            ASSERT_TRUE(covers(matrix, result.chosen));
            // Only sizes are compared, as a matrix may have several minimum covers.
            EXPECT_EQ(minimum, result.chosen.size());
        }
    }
}

TEST(CoverSolver, PrefersTheCheaperOfTwoMinimumCovers)
{
    // Columns 0 and 1 each cover everything; 1 is cheaper.
    const CoveringResult result = solve(matrixOf(3, {{0, 1}, {0, 1, 2}}, {5, 2, 1}));
    EXPECT_EQ((std::vector<std::int32_t>{1}), result.chosen);
}

TEST(CoverSolver, EmptyMatrixNeedsNoColumn)
{
    const CoveringResult result = solve(matrixOf(3, {}));
    EXPECT_EQ(CoveringStatus::optimal, result.status);
    EXPECT_TRUE(result.chosen.empty());
    EXPECT_EQ(0, result.lowerBound);
}

TEST(CoverSolver, APassedDeadlineStillGivesACoverAndAValidBound)
{
    std::mt19937 random(5);
    for (std::int32_t round = 0; round < 20; ++round) {
        const CoveringMatrix matrix = randomMatrix(random, 16, 50, 0.15);
        const std::int32_t minimum = bruteForceMinimum(matrix);
        const CoveringResult result =
            solve(matrix, std::chrono::steady_clock::now() - std::chrono::seconds(1));
        ASSERT_TRUE(covers(matrix, result.chosen));
        EXPECT_LE(result.lowerBound, minimum);
        // Even without time the reductions or a simple bound may close the gap, so both outcomes
        // are allowed, but the status must agree with the numbers: bound 5 with 5 columns is
        // optimal, bound 4 with 5 is bounded.
        const bool proven = result.lowerBound == static_cast<std::int64_t>(result.chosen.size());
        EXPECT_EQ(proven ? CoveringStatus::optimal : CoveringStatus::bounded, result.status);
    }
}

TEST(CoverSolver, ASetFlagCancels)
{
    std::mt19937 random(11);
    const CoveringMatrix matrix = randomMatrix(random, 10, 10, 0.3);
    // Set before the solver starts, so even a matrix this small must notice the flag and not
    // return a finished answer.
    const std::atomic<bool> cancel{true};
    WorkMeter meter = makeWorkMeter(&cancel, nullptr);
    const CoveringResult result = solveCovering(matrix, CoveringLimits{}, meter);
    EXPECT_EQ(CoveringStatus::cancelled, result.status);
}

// The name is the common stem of two input files, the .pla and the .primes.
struct FileCase {
    const char* name;
    std::int32_t minimum; // the published minimum cube count
};

const FileCase fileCases[] = {
    {"tlex-rd53", 31}, // noncyclic
    {"inc", 29},       // cyclic
    {"dist", 120},     // cyclic, many primes of the same count
};

TEST(CoverSolver, ReachesThePublishedMinimaOfBenchmarkFiles)
{
    for (const FileCase& row : fileCases) {
        SCOPED_TRACE(row.name);
        std::ifstream pla(std::string(COVER_DATA) + "/" + row.name + ".pla", std::ios::binary);
        std::ifstream primes(std::string(COVER_DATA) + "/" + row.name + ".primes",
                             std::ios::binary);
        const BenchMatrix bench = benchMatrixFrom(pla, primes);
        // Stops at a matrix that could not be built, so that a data problem isn't reported as a
        // wrong minimum.
        ASSERT_EQ("", bench.error);
        const CoveringResult result = solve(bench.matrix);
        EXPECT_EQ(CoveringStatus::optimal, result.status);
        EXPECT_TRUE(covers(bench.matrix, result.chosen));
        EXPECT_EQ(row.minimum, static_cast<std::int32_t>(result.chosen.size()));
        EXPECT_EQ(row.minimum, result.lowerBound);
    }
}

} // namespace

namespace
{

TEST(CoverSolver, AFlagSetDuringTheSearchStopsIt)
{
    // Far too hard to finish in a second: the search is running when the
    // flag is set, and must see it.
    std::mt19937 random(3);
    const CoveringMatrix matrix = randomMatrix(random, 300, 600, 0.02);
    for (const bool integerSearch : searches) {
        SCOPED_TRACE(integerSearch ? "CBC" : "own search");
        // A new flag for each search, as the last round left its own set. It is declared before
        // the thread that refers to it, so it outlives it.
        std::atomic<bool> cancel{false};
        std::thread setter([&cancel] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            cancel = true;
        });
        WorkMeter meter = makeWorkMeter(&cancel, nullptr);
        const CoveringResult result =
            solveCoveringBy(matrix, CoveringLimits{}, integerSearch, meter);
        // Needed before the scope ends: destroying a joinable std::thread terminates the program,
        // and the thread still writes to cancel if the solver came back early.
        setter.join();
        EXPECT_EQ(CoveringStatus::cancelled, result.status);
    }
}

TEST(CoverSolver, ADeadlineDuringTheSearchGivesACoverAndAValidBound)
{
    // Too hard to prove in a fifth of a second, by either search: both stop
    // with the best cover and a bound the other search does not beat, and
    // neither (nor CBC under it) prints a word.
    std::mt19937 random(3);
    const CoveringMatrix matrix = randomMatrix(random, 300, 600, 0.02);
    std::vector<CoveringResult> results;
    for (const bool integerSearch : searches) {
        SCOPED_TRACE(integerSearch ? "CBC" : "own search");
        // Capture works on the process's output descriptors, so it also catches what a linked
        // library prints past the C++ streams. Each capture must be ended by its GetCaptured call
        // before the next round starts another.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        // The deadline is computed inside the loop, so the second search gets its own 200
        // milliseconds.
        results.push_back(
            solveBy(matrix, integerSearch,
                    std::chrono::steady_clock::now() + std::chrono::milliseconds(200)));
        EXPECT_EQ("", testing::internal::GetCapturedStdout());
        EXPECT_EQ("", testing::internal::GetCapturedStderr());
        // Refers into the vector and would dangle after a further push_back, so it is used only
        // within this round.
        const CoveringResult& result = results.back();
        EXPECT_TRUE(covers(matrix, result.chosen));
        EXPECT_LE(result.lowerBound, static_cast<std::int64_t>(result.chosen.size()));
        EXPECT_EQ(result.lowerBound < static_cast<std::int64_t>(result.chosen.size())
                      ? CoveringStatus::bounded
                      : CoveringStatus::optimal,
                  result.status);
    }
    // The true minimum is unknown here, but it lies between any valid bound and any cover. A bound
    // of one search above the other's cover size would therefore prove one of them wrong.
    EXPECT_LE(results[0].lowerBound, static_cast<std::int64_t>(results[1].chosen.size()));
    EXPECT_LE(results[1].lowerBound, static_cast<std::int64_t>(results[0].chosen.size()));
}

} // namespace
