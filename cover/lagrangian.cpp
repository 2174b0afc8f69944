// The Lagrangian bound of a covering problem by subgradient steps.
//
// For multipliers u >= 0 (one per row), every cover x satisfies
//   |x| >= sum(u) + sum over columns of min(0, 1 - sum of u over the column's
//   rows),
// so the right side is a lower bound for any u: the subgradient only
// searches for a good u, and a poor one is still valid. The bound is at most
// the LP optimum, which equals its best value.

#include "coverCore.h"

#include <algorithm>
#include <cmath>

namespace
{

// The error of the bound's sums in floating point stays far below this (a
// few thousand terms of size <= 1, each rounded at 2^-53 relative), so a
// value this far below an integer cannot be a rounded form of it.
constexpr double ROUNDING_SLACK = 1e-6;

// The step factor halves after STALL_LIMIT steps without a better bound;
// the search ends when it falls under FACTOR_FLOOR.
constexpr double FACTOR_FLOOR = 0.0001;
constexpr std::int32_t STALL_LIMIT = 50;

// The share of the last direction in the next, and how far above the
// target the step aims.
constexpr double DEFLECTION = 0.5;
constexpr double STEP_TARGET = 1.02;

// Every COVER_INTERVAL steps the heuristic turns the multipliers into a
// cover: often enough to find good covers, rarely enough to cost little.
constexpr std::int32_t COVER_INTERVAL = 10;

struct Evaluation {
    double value = 0.0;
    std::vector<double> reducedCost;
    std::vector<std::uint8_t> taken; // columns of negative reduced cost
};

void evaluate(const CoverCore& core, const std::vector<double>& u, Evaluation& evaluation)
{
    const auto columns = static_cast<std::size_t>(columnCount(core));
    evaluation.reducedCost.assign(columns, 1.0);
    evaluation.taken.assign(columns, 0);
    double value = 0.0;
    for (const double multiplier : u) {
        value += multiplier;
    }
    for (std::size_t c = 0; c < columns; ++c) {
        double reduced = 1.0;
        for (std::int32_t k = core.columnStart[c]; k < core.columnStart[c + 1]; ++k) {
            reduced -= u[static_cast<std::size_t>(core.columnRows[static_cast<std::size_t>(k)])];
        }
        evaluation.reducedCost[c] = reduced;
        if (reduced < 0.0) {
            value += reduced;
            evaluation.taken[c] = 1;
        }
    }
    evaluation.value = value;
}

// A start for u: each row gets the least of 1 / (rows of a column) over its
// columns, so that no column's reduced cost goes below 0.
std::vector<double> startingMultipliers(const CoverCore& core)
{
    std::vector<double> u(static_cast<std::size_t>(rowCount(core)), 1.0);
    for (std::int32_t row = 0; row < rowCount(core); ++row) {
        for (std::int32_t k = core.rowStart[static_cast<std::size_t>(row)];
             k < core.rowStart[static_cast<std::size_t>(row) + 1]; ++k) {
            const auto column =
                static_cast<std::size_t>(core.rowColumns[static_cast<std::size_t>(k)]);
            const double share =
                1.0 / static_cast<double>(core.columnStart[column + 1] - core.columnStart[column]);
            u[static_cast<std::size_t>(row)] = std::min(u[static_cast<std::size_t>(row)], share);
        }
    }
    return u;
}

// The subgradient at the evaluation: 1 - (taken columns in the row) for each
// row, 0 where the multiplier is 0 and would only go below it. Returns the
// squared norm.
double subgradient(const CoverCore& core, const std::vector<double>& u,
                   const Evaluation& evaluation, std::vector<double>& gradient)
{
    // Only the taken columns lower a row's entry, and they are few.
    gradient.assign(u.size(), 1.0);
    for (std::size_t c = 0; c < evaluation.taken.size(); ++c) {
        if (evaluation.taken[c] == 0) {
            continue;
        }
        for (std::int32_t k = core.columnStart[c]; k < core.columnStart[c + 1]; ++k) {
            gradient[static_cast<std::size_t>(core.columnRows[static_cast<std::size_t>(k)])] -= 1.0;
        }
    }
    double norm = 0.0;
    for (std::size_t r = 0; r < u.size(); ++r) {
        if (gradient[r] < 0.0 && u[r] <= 0.0) {
            gradient[r] = 0.0;
        }
        norm += gradient[r] * gradient[r];
    }
    return norm;
}

// A cover from the evaluation: its columns of negative reduced cost, then
// greedily by reduced cost.
void tryCover(const CoverCore& core, const std::vector<double>& reducedCost, LagrangianBound& bound)
{
    std::vector<std::int32_t> first;
    for (std::size_t c = 0; c < reducedCost.size(); ++c) {
        if (reducedCost[c] < 0.0) {
            first.push_back(static_cast<std::int32_t>(c));
        }
    }
    std::vector<std::int32_t> cover = greedyCover(core, first, reducedCost);
    if (bound.cover.empty() || cover.size() < bound.cover.size()) {
        bound.cover = std::move(cover);
    }
}

} // namespace

std::int32_t provenFromValue(double value)
{
    // The ceiling without std::ceil, which would make the command load the
    // maths library at every start: truncation rounds towards 0, which is
    // the ceiling below 0 and one short of it above a fraction.
    const double slackened = value - ROUNDING_SLACK;
    const auto truncated = static_cast<std::int32_t>(slackened);
    return truncated + (static_cast<double>(truncated) < slackened ? 1 : 0);
}

LagrangianBound lagrangianBound(const CoverCore& core, const std::vector<double>& start,
                                const SubgradientLimits& limits, WorkMeter& meter)
{
    LagrangianBound bound;
    std::vector<double> u = start.size() == static_cast<std::size_t>(rowCount(core))
                                ? start
                                : startingMultipliers(core);
    const std::int64_t work = static_cast<std::int64_t>(core.rowColumns.size()) * 2 + 1;
    Evaluation evaluation;
    std::vector<double> gradient;
    std::vector<double> direction;
    double factor = limits.factor;
    std::int32_t stall = 0;
    bound.value = -1.0;
    for (std::int32_t step = 0; step < limits.iterations || step == 0; ++step) {
        tickMeter(meter, work);
        evaluate(core, u, evaluation);
        if (evaluation.value > bound.value) {
            bound.value = evaluation.value;
            bound.multipliers = u;
            bound.reducedCost = evaluation.reducedCost;
            stall = 0;
        } else if (++stall >= STALL_LIMIT) {
            factor /= 2.0;
            stall = 0;
        }
        if (limits.covers == SubgradientCovers::everyFewSteps && step % COVER_INTERVAL == 0) {
            tryCover(core, evaluation.reducedCost, bound);
        }
        const double target = bound.cover.empty()
                                  ? static_cast<double>(limits.target)
                                  : std::min(static_cast<double>(limits.target),
                                             static_cast<double>(bound.cover.size()));
        if (provenFromValue(bound.value) >= target || factor < FACTOR_FLOOR ||
            std::chrono::steady_clock::now() >= limits.deadline) {
            break;
        }
        if (subgradient(core, u, evaluation, gradient) <= 0.0) {
            break; // the relaxation's answer is a cover: the bound is the LP optimum
        }
        // The step follows the subgradient deflected by the last direction,
        // which damps the zigzag of plain steps.
        direction.resize(u.size(), 0.0);
        double norm = 0.0;
        for (std::size_t r = 0; r < u.size(); ++r) {
            direction[r] = gradient[r] + DEFLECTION * direction[r];
            norm += direction[r] * direction[r];
        }
        const double stepSize = factor * (STEP_TARGET * target - evaluation.value) / norm;
        for (std::size_t r = 0; r < u.size(); ++r) {
            u[r] = std::max(0.0, u[r] + stepSize * direction[r]);
        }
    }
    bound.proven = std::max(0, provenFromValue(bound.value));
    if (limits.covers == SubgradientCovers::atTheEnd && bound.proven < limits.target) {
        tryCover(core, bound.reducedCost, bound);
    }
    return bound;
}
