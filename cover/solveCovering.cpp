// The covering solver: the root's reductions and blocks, then for each block
// a greedy cover, the bounds and a depth-first branch and bound on its
// cyclic core.

#include "cbcSearch.h"
#include "coverCore.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace
{

// The blocks, small ones first (by entries, ties in their order), so that
// each gets an equal share of the time left: the small ones end at once and
// leave their share to the large ones. std::sort takes no buffer, where
// std::stable_sort falls back silently when memory is short.
std::vector<CoverCore> smallBlocksFirst(std::vector<CoverCore> blocks)
{
    std::vector<std::size_t> order(blocks.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
        order[k] = k;
    }
    std::sort(order.begin(), order.end(), [&blocks](std::size_t a, std::size_t b) {
        const std::size_t sizeA = blocks[a].rowColumns.size();
        const std::size_t sizeB = blocks[b].rowColumns.size();
        return sizeA != sizeB ? sizeA < sizeB : a < b;
    });
    std::vector<CoverCore> sorted;
    sorted.reserve(blocks.size());
    for (const std::size_t k : order) {
        sorted.push_back(std::move(blocks[k]));
    }
    return sorted;
}

// Subgradient steps at the root of a block, and at every other node (which
// starts from its parent's multipliers, so needs fewer, and smaller steps).
constexpr std::int32_t ROOT_STEPS = 5000;
constexpr std::int32_t NODE_STEPS = 250;
constexpr double NODE_FACTOR = 0.5;

// Below the root the second cost gives way: a column whose rows another
// column holds leaves whatever it costs, so that fewer columns are left to
// branch on. (The count stays minimal; the cost is a heuristic anyway.)
constexpr ReductionSteps NODE_STEPS_OF_REDUCTION{true, true, false};

// The dive before the passes stops after DIVE_NODES nodes or
// 1 / DIVE_SHARE of the time left, whichever comes first.
constexpr std::int64_t DIVE_NODES = 2000;
constexpr std::int32_t DIVE_SHARE = 4;
// Before CBC the dive has a smaller share: CBC finds covers too, and
// proves with them far sooner.
constexpr std::int32_t DIVE_SHARE_BEFORE_CBC = 10;

// A search that the incumbent alone limits.
constexpr std::int32_t NO_PASS_LIMIT = std::numeric_limits<std::int32_t>::max();

// No child's bound yet.
constexpr std::int32_t NO_COVER = std::numeric_limits<std::int32_t>::max();

struct BlockSearch {
    const CoverCore& block;                // the root of the search
    std::vector<std::int32_t> blockColumn; // the block's column of each caller's column, or -1
    const CoveringLimits& limits;
    WorkMeter& meter;
    std::vector<std::int32_t> best; // the caller's columns of the best cover of the block
    std::int64_t bestCost = 0;
    bool stopped = false;       // the deadline passed during the search
    std::int32_t passLimit = 0; // this pass looks only for covers of fewer columns
    std::int64_t nodes = 0;
    std::int64_t nodeLimit = 0;                    // the dive stops after so many nodes
    std::chrono::steady_clock::time_point diveEnd; // or at this time
    bool paused = false;                           // the dive reached either
};

// Whether the search is to stop here (and say so for the callers up the
// tree): the deadline passed, or the dive has used its share.
bool searchMustStop(BlockSearch& search)
{
    if (search.stopped || search.paused) {
        return true;
    }
    const auto now = std::chrono::steady_clock::now();
    search.stopped = now >= search.limits.deadline;
    search.paused = search.nodes >= search.nodeLimit || now >= search.diveEnd;
    return search.stopped || search.paused;
}

// Nodes with a bound at or above this need no search: the incumbent or the
// pass's limit, whichever is lower.
std::int32_t searchLimit(const BlockSearch& search)
{
    return std::min(search.passLimit, static_cast<std::int32_t>(search.best.size()));
}

std::int64_t costOf(const CoverCore& core, const std::vector<std::int32_t>& columns)
{
    std::int64_t cost = 0;
    for (const std::int32_t column : columns) {
        cost += core.columnCost[static_cast<std::size_t>(column)];
    }
    return cost;
}

bool pastDeadline(const CoveringLimits& limits)
{
    return std::chrono::steady_clock::now() >= limits.deadline;
}

// Offers taken plus columns of core (the core's numbering) as a cover.
void offerCover(BlockSearch& search, const CoverCore& core, const std::vector<std::int32_t>& taken,
                const std::vector<std::int32_t>& columns, std::int64_t takenCost)
{
    const std::size_t size = taken.size() + columns.size();
    const std::int64_t cost = takenCost + costOf(core, columns);
    if (size > search.best.size() || (size == search.best.size() && cost >= search.bestCost)) {
        return;
    }
    // In the block's numbering, improved by local swaps, then back.
    std::vector<std::int32_t> cover;
    for (const std::int32_t column : taken) {
        cover.push_back(search.blockColumn[static_cast<std::size_t>(column)]);
    }
    for (const std::int32_t column : columns) {
        cover.push_back(search.blockColumn[static_cast<std::size_t>(
            core.columnIds[static_cast<std::size_t>(column)])]);
    }
    replaceTwoByOne(search.block, cover);
    search.best.clear();
    for (const std::int32_t column : cover) {
        search.best.push_back(search.block.columnIds[static_cast<std::size_t>(column)]);
    }
    search.bestCost = costOf(search.block, cover);
}

// CBC's share of a block's time when a deadline limits it; the own search
// has the rest to raise the bound, which it often does better.
constexpr std::int32_t INTEGER_SHARE_NUMERATOR = 3;
constexpr std::int32_t INTEGER_SHARE_DENOMINATOR = 4;

// CBC on core from incumbent, for its share of the time to the deadline of
// limits.
IntegerSearchAnswer runIntegerSearch(const CoverCore& core,
                                     const std::vector<std::int32_t>& incumbent,
                                     const CoveringLimits& limits, WorkMeter& meter)
{
    CoveringLimits own = limits;
    if (limits.deadline != std::chrono::steady_clock::time_point::max()) {
        const auto now = std::chrono::steady_clock::now();
        own.deadline =
            now + (limits.deadline - now) * INTEGER_SHARE_NUMERATOR / INTEGER_SHARE_DENOMINATOR;
    }
    return integerSearch(core, incumbent, own, meter);
}

// The best cover in the block's numbering.
std::vector<std::int32_t> blockCover(const BlockSearch& search)
{
    std::vector<std::int32_t> cover;
    for (const std::int32_t column : search.best) {
        cover.push_back(search.blockColumn[static_cast<std::size_t>(column)]);
    }
    return cover;
}

// The multipliers of child's rows, from those of its parent's rows (rowIds
// ascend in both, and the child's are among the parent's).
std::vector<double> inheritedMultipliers(const CoverCore& parent, const CoverCore& child,
                                         const std::vector<double>& u)
{
    std::vector<double> inherited(static_cast<std::size_t>(rowCount(child)), 0.0);
    if (u.size() != parent.rowIds.size()) {
        return {};
    }
    std::size_t p = 0;
    for (std::size_t r = 0; r < inherited.size(); ++r) {
        while (p < parent.rowIds.size() && parent.rowIds[p] < child.rowIds[r]) {
            ++p;
        }
        inherited[r] = p < u.size() ? u[p] : 0.0;
    }
    return inherited;
}

// A row with the fewest columns, the branching row.
std::int32_t hardestRow(const CoverCore& core)
{
    std::int32_t best = 0;
    for (std::int32_t row = 1; row < rowCount(core); ++row) {
        if (core.rowStart[static_cast<std::size_t>(row) + 1] -
                core.rowStart[static_cast<std::size_t>(row)] <
            core.rowStart[static_cast<std::size_t>(best) + 1] -
                core.rowStart[static_cast<std::size_t>(best)]) {
            best = row;
        }
    }
    return best;
}

// Columns that no cover better than the incumbent can hold leave; columns
// that every such cover holds are taken. Returns whether any changed.
bool fixByReducedCost(const CoverCore& core, const LagrangianBound& bound, std::int32_t limit,
                      ReductionState& state)
{
    bool changed = false;
    for (std::int32_t c = 0; c < columnCount(core); ++c) {
        const double reduced = bound.reducedCost[static_cast<std::size_t>(c)];
        if (state.columnAlive[static_cast<std::size_t>(c)] == 0) {
            continue;
        }
        if (reduced > 0.0 && provenFromValue(bound.value + reduced) >= limit) {
            dropColumn(core, state, c);
            changed = true;
        } else if (reduced < 0.0 && provenFromValue(bound.value - reduced) >= limit) {
            chooseColumn(core, state, c);
            changed = true;
        }
    }
    return changed;
}

struct Node {
    CoverCore core;
    std::vector<std::int32_t> taken; // the caller's columns taken on the way here
    std::int64_t takenCost = 0;
    std::vector<double> start; // multipliers to start from, per row of core
};

std::int32_t searchNode(BlockSearch& search, Node& node);

// Adds the columns state chose (the core's numbering) to node's taken ones.
void takeChosen(Node& node, const CoverCore& core, const ReductionState& state)
{
    for (const std::int32_t column : state.chosen) {
        node.taken.push_back(core.columnIds[static_cast<std::size_t>(column)]);
        node.takenCost += core.columnCost[static_cast<std::size_t>(column)];
    }
}

// Branches on the columns of the hardest row, in order of reduced cost: the
// k-th child takes the k-th column and drops the ones before it. Returns
// the least bound of the children.
std::int32_t branch(BlockSearch& search, const Node& node, const LagrangianBound& bound,
                    std::int32_t nodeBound)
{
    const CoverCore& core = node.core;
    const std::int32_t row = hardestRow(core);
    std::vector<std::int32_t> columns(
        core.rowColumns.begin() + core.rowStart[static_cast<std::size_t>(row)],
        core.rowColumns.begin() + core.rowStart[static_cast<std::size_t>(row) + 1]);
    // Ties by column, as the row lists them ascending: std::sort takes no
    // buffer, where std::stable_sort falls back silently when memory is short.
    std::sort(columns.begin(), columns.end(), [&](std::int32_t a, std::int32_t b) {
        const double ra = bound.reducedCost[static_cast<std::size_t>(a)];
        const double rb = bound.reducedCost[static_cast<std::size_t>(b)];
        const std::int32_t ca = core.columnCost[static_cast<std::size_t>(a)];
        const std::int32_t cb = core.columnCost[static_cast<std::size_t>(b)];
        return ra != rb ? ra < rb : (ca != cb ? ca < cb : a < b);
    });
    std::int32_t least = NO_COVER;
    for (std::size_t k = 0; k < columns.size(); ++k) {
        if (searchMustStop(search)) {
            return std::min(least, nodeBound);
        }
        ReductionState state = startReduction(core);
        for (std::size_t before = 0; before < k; ++before) {
            dropColumn(core, state, columns[before]);
        }
        chooseColumn(core, state, columns[k]);
        reduceToFixedPoint(core, state, NODE_STEPS_OF_REDUCTION, search.meter);
        if (state.infeasible) {
            continue;
        }
        Node child{compactCore(core, state), node.taken, node.takenCost, {}};
        takeChosen(child, core, state);
        child.start = inheritedMultipliers(core, child.core, bound.multipliers);
        least = std::min(least, searchNode(search, child));
    }
    // Children that could not be made hold no cover below the limit, which
    // is all a fixed column ever said.
    return least == NO_COVER ? searchLimit(search) : least;
}

// The least size of a cover in node's subtree, or a lower bound for it when
// the subtree was pruned or the deadline cut it short.
std::int32_t searchNode(BlockSearch& search, Node& node)
{
    tickMeter(search.meter, static_cast<std::int64_t>(node.core.rowColumns.size()) + 1);
    noteBudgetUsed(search.meter, search.limits);
    for (;;) {
        const auto taken = static_cast<std::int32_t>(node.taken.size());
        if (rowCount(node.core) == 0) {
            offerCover(search, node.core, node.taken, {}, node.takenCost);
            return taken;
        }
        ++search.nodes;
        SubgradientLimits steps;
        steps.iterations = NODE_STEPS;
        steps.target = searchLimit(search) - taken;
        steps.covers = SubgradientCovers::atTheEnd;
        steps.factor = node.start.empty() ? 2.0 : NODE_FACTOR;
        steps.deadline = search.limits.deadline;
        const LagrangianBound bound = lagrangianBound(node.core, node.start, steps, search.meter);
        if (!bound.cover.empty()) {
            offerCover(search, node.core, node.taken, bound.cover, node.takenCost);
        }
        const std::int32_t nodeBound =
            taken + std::max(bound.proven, independentRowsBound(node.core));
        const std::int32_t limit = searchLimit(search) - taken;
        if (nodeBound >= searchLimit(search)) {
            return nodeBound;
        }
        ReductionState state = startReduction(node.core);
        if (fixByReducedCost(node.core, bound, limit, state)) {
            reduceToFixedPoint(node.core, state, NODE_STEPS_OF_REDUCTION, search.meter);
            if (state.infeasible) {
                return searchLimit(search); // no cover below the limit here
            }
            Node next{compactCore(node.core, state), node.taken, node.takenCost, {}};
            takeChosen(next, node.core, state);
            next.start = inheritedMultipliers(node.core, next.core, bound.multipliers);
            node = std::move(next);
            continue;
        }
        if (searchMustStop(search)) {
            return nodeBound;
        }
        return branch(search, node, bound, nodeBound);
    }
}

struct BlockAnswer {
    std::vector<std::int32_t> cover; // the caller's columns
    std::int32_t bound = 0;
    bool stopped = false;
};

// Solves one block, a reduced core of at least one row.
BlockAnswer solveBlock(const CoverCore& core, const CoveringLimits& limits, bool integerSearch,
                       WorkMeter& meter)
{
    BlockSearch search{core, {}, limits, meter, {}, 0, false, 0, 0, 0, {}, false};
    const std::int32_t maxId = *std::max_element(core.columnIds.begin(), core.columnIds.end());
    search.blockColumn.assign(static_cast<std::size_t>(maxId) + 1, -1);
    for (std::int32_t c = 0; c < columnCount(core); ++c) {
        search.blockColumn[static_cast<std::size_t>(core.columnIds[static_cast<std::size_t>(c)])] =
            c;
    }
    std::vector<std::int32_t> greedy = greedyCover(core, {}, {});
    replaceTwoByOne(core, greedy);
    for (const std::int32_t column : greedy) {
        search.best.push_back(core.columnIds[static_cast<std::size_t>(column)]);
    }
    search.bestCost = costOf(core, greedy);
    std::int32_t bound = independentRowsBound(core);
    if (bound < static_cast<std::int32_t>(search.best.size()) && !pastDeadline(limits)) {
        SubgradientLimits steps;
        steps.iterations = ROOT_STEPS;
        steps.target = static_cast<std::int32_t>(search.best.size());
        steps.covers = SubgradientCovers::everyFewSteps;
        steps.deadline = limits.deadline;
        const LagrangianBound root = lagrangianBound(core, {}, steps, meter);
        offerCover(search, core, {}, root.cover, 0);
        bound = std::max(bound, root.proven);
        // First a dive: the search for better covers, pruned only by the
        // incumbent, for a share of the time. It proves the answer when it
        // ends on its own.
        const auto now = std::chrono::steady_clock::now();
        search.passLimit = NO_PASS_LIMIT;
        search.nodeLimit = DIVE_NODES;
        search.diveEnd = limits.deadline == std::chrono::steady_clock::time_point::max()
                             ? limits.deadline
                             : now + (limits.deadline - now) /
                                         (integerSearch ? DIVE_SHARE_BEFORE_CBC : DIVE_SHARE);
        Node dive{core, {}, 0, root.multipliers};
        bound = std::max(bound, searchNode(search, dive));
        search.paused = false;
        search.nodeLimit = std::numeric_limits<std::int64_t>::max();
        search.diveEnd = std::chrono::steady_clock::time_point::max();
        // Then CBC, from the dive's cover.
        if (integerSearch && bound < static_cast<std::int32_t>(search.best.size()) &&
            !pastDeadline(limits)) {
            const IntegerSearchAnswer found =
                runIntegerSearch(core, blockCover(search), limits, meter);
            if (!found.cover.empty()) {
                offerCover(search, core, {}, found.cover, 0);
            }
            bound = std::max(bound, found.bound);
            const auto size = static_cast<std::int32_t>(search.best.size());
            if (found.proven || bound >= size || pastDeadline(limits)) {
                return {search.best, std::min(bound, size), bound < size};
            }
            // Otherwise the own search goes on from CBC's cover: its passes
            // often prove a higher bound in the time left.
        }
        // Then passes (the own search's, or the rest of the time after CBC's):
        // each proves that no cover has bound columns, or finds
        // one; passes with a low limit prune hard and are quick, and the bound
        // rises pass by pass until it meets the incumbent.
        while (bound < static_cast<std::int32_t>(search.best.size()) && !search.stopped &&
               !pastDeadline(limits)) {
            search.passLimit = bound + 1;
            Node node{core, {}, 0, root.multipliers};
            bound = std::max(bound, searchNode(search, node));
        }
    }
    const auto size = static_cast<std::int32_t>(search.best.size());
    return {search.best, std::min(bound, size), bound < size};
}

// Swaps a column of cover for a cheaper one that covers every row only it
// covers, while one exists: the count stays, the cost falls.
void lowerCost(const CoverCore& core, std::vector<std::int32_t>& cover)
{
    std::vector<std::int32_t> coveredBy(static_cast<std::size_t>(rowCount(core)), 0);
    std::vector<std::uint8_t> inCover(static_cast<std::size_t>(columnCount(core)), 0);
    for (const std::int32_t column : cover) {
        inCover[static_cast<std::size_t>(column)] = 1;
        for (std::int32_t k = core.columnStart[static_cast<std::size_t>(column)];
             k < core.columnStart[static_cast<std::size_t>(column) + 1]; ++k) {
            ++coveredBy[static_cast<std::size_t>(core.columnRows[static_cast<std::size_t>(k)])];
        }
    }
    std::vector<std::int32_t> own;
    for (std::int32_t& column : cover) {
        own.clear();
        for (std::int32_t k = core.columnStart[static_cast<std::size_t>(column)];
             k < core.columnStart[static_cast<std::size_t>(column) + 1]; ++k) {
            const std::int32_t row = core.columnRows[static_cast<std::size_t>(k)];
            if (coveredBy[static_cast<std::size_t>(row)] == 1) {
                own.push_back(row);
            }
        }
        if (own.empty()) {
            continue;
        }
        std::int32_t better = -1;
        const std::int32_t first = own.front();
        for (std::int32_t k = core.rowStart[static_cast<std::size_t>(first)];
             k < core.rowStart[static_cast<std::size_t>(first) + 1]; ++k) {
            const std::int32_t other = core.rowColumns[static_cast<std::size_t>(k)];
            const auto cost = core.columnCost[static_cast<std::size_t>(other)];
            if (inCover[static_cast<std::size_t>(other)] != 0 ||
                cost >= core.columnCost[static_cast<std::size_t>(column)] ||
                (better >= 0 && cost >= core.columnCost[static_cast<std::size_t>(better)])) {
                continue;
            }
            const auto* begin =
                core.columnRows.data() + core.columnStart[static_cast<std::size_t>(other)];
            const auto* end =
                core.columnRows.data() + core.columnStart[static_cast<std::size_t>(other) + 1];
            if (std::all_of(own.begin(), own.end(), [&](std::int32_t row) {
                    return std::binary_search(begin, end, row);
                })) {
                better = other;
            }
        }
        if (better < 0) {
            continue;
        }
        for (std::int32_t k = core.columnStart[static_cast<std::size_t>(column)];
             k < core.columnStart[static_cast<std::size_t>(column) + 1]; ++k) {
            --coveredBy[static_cast<std::size_t>(core.columnRows[static_cast<std::size_t>(k)])];
        }
        for (std::int32_t k = core.columnStart[static_cast<std::size_t>(better)];
             k < core.columnStart[static_cast<std::size_t>(better) + 1]; ++k) {
            ++coveredBy[static_cast<std::size_t>(core.columnRows[static_cast<std::size_t>(k)])];
        }
        inCover[static_cast<std::size_t>(column)] = 0;
        inCover[static_cast<std::size_t>(better)] = 1;
        column = better;
    }
}

CoveringResult solveReduced(const CoverCore& root, const CoveringLimits& limits, bool integerSearch,
                            WorkMeter& meter)
{
    CoveringResult result;
    ReductionState state = startReduction(root);
    reduceToFixedPoint(root, state, ReductionSteps{}, meter);
    for (const std::int32_t column : state.chosen) {
        result.chosen.push_back(root.columnIds[static_cast<std::size_t>(column)]);
    }
    result.lowerBound = static_cast<std::int64_t>(result.chosen.size());
    bool stopped = false;
    std::vector<CoverCore> blocks = smallBlocksFirst(splitIntoBlocks(compactCore(root, state)));
    for (std::size_t k = 0; k < blocks.size(); ++k) {
        setPhaseDone(meter, static_cast<double>(k) / static_cast<double>(blocks.size()));
        noteBudgetUsed(meter, limits);
        const CoverCore& block = blocks[k];
        if (rowCount(block) == 0) {
            continue;
        }
        CoveringLimits share = limits;
        const auto now = std::chrono::steady_clock::now();
        if (limits.deadline != std::chrono::steady_clock::time_point::max() &&
            now < limits.deadline) {
            share.deadline =
                now + (limits.deadline - now) / static_cast<std::int64_t>(blocks.size() - k);
        }
        const BlockAnswer answer = solveBlock(block, share, integerSearch, meter);
        result.chosen.insert(result.chosen.end(), answer.cover.begin(), answer.cover.end());
        result.lowerBound += answer.bound;
        stopped = stopped || answer.stopped;
    }
    lowerCost(root, result.chosen);
    std::sort(result.chosen.begin(), result.chosen.end());
    result.status = stopped ? CoveringStatus::bounded : CoveringStatus::optimal;
    return result;
}

} // namespace

void noteBudgetUsed(WorkMeter& meter, const CoveringLimits& limits)
{
    if (meter.progress == nullptr ||
        limits.budgetEnd == std::chrono::steady_clock::time_point::max() ||
        limits.budgetEnd <= limits.budgetStart) {
        return;
    }
    const std::chrono::duration<double> used =
        std::chrono::steady_clock::now() - limits.budgetStart;
    const std::chrono::duration<double> budget = limits.budgetEnd - limits.budgetStart;
    setPhaseDone(meter, used.count() / budget.count());
}

CoveringResult solveCovering(const CoveringMatrix& matrix, const CoveringLimits& limits,
                             WorkMeter& meter)
{
    return solveCoveringBy(matrix, limits, integerSearchAvailable(), meter);
}

CoveringResult solveCoveringBy(const CoveringMatrix& matrix, const CoveringLimits& limits,
                               bool integerSearch, WorkMeter& meter)
{
    try {
        checkWorkMeter(meter);
        return solveReduced(coreFromMatrix(matrix), limits,
                            integerSearch && integerSearchAvailable(), meter);
    } catch (const GenerationCancelled&) {
        CoveringResult cancelled;
        cancelled.status = CoveringStatus::cancelled;
        return cancelled;
    }
}
